// PDFs of printed output and charts: option Z's listing of a full children
// index (65,535 entries) drawn as a PDF, and a six-generation pedigree of
// the generated family's person with the most ancestors.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/family_generator.h"
#include "bench/generated_program.h"
#include "platform/file_system.h"
#include "print/child_index_listing.h"
#include "render/chart.h"
#include "render/page_pdf.h"
#include "render/printer_stream.h"
#include "render/read_only_family.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

void BM_ChildIndexListingAsPdf(benchmark::State& state) {
  // The static makes the listing print once, on the first call; the library may call this function
  // again while it settles the iteration count, and those calls reuse the bytes. Printing
  // therefore stays out of the measured loop.
  static const std::string stream = [] {
    test::TestProgram t(test::Disk::Real);
    bench::GenerateFamily(t.dir.Path(), "ZFAM", bench::kCutFamily);
    t.OpenFamily("ZFAM");
    t.prog.shell.PageLinesInUse = 56;
    PrintChildIndexListing(t.prog);
    return t.printer.Bytes();
  }();
  size_t bytes = 0, sheets = 0;
  for (auto _ : state) {
    const std::vector<PrintedPage> pages = ReadPrinterStream(stream);
    const std::string pdf = RenderPdf(pages, PaperA4);
    bytes = pdf.size();
    // Reset in each pass so that the counter gives the sheets of one PDF and not a sum over the
    // iterations.
    sheets = 0;
    for (const PrintedPage& page : pages) sheets += static_cast<size_t>(SheetsOf(page));
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["sheets"] = static_cast<double>(sheets);
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ChildIndexListingAsPdf)->Unit(benchmark::kMillisecond);

// The person with the most known ancestors within six generations.
int MostAncestors(const FamilyView& view) {
  const int n = view.Counts().PersonCount;
  // One slot more than there are persons, so that an id indexes directly and slot 0 can stand for
  // an unknown parent.
  std::vector<int> father(static_cast<size_t>(n) + 1), mother(static_cast<size_t>(n) + 1);
  PersonRecord p;
  for (int id = 1; id <= n; ++id) {
    view.ReadPerson(id, p);
    // A parent id outside 1 to n becomes 0, which keeps the lookups in count within the vectors.
    father[static_cast<size_t>(id)] = p.FatherId >= 1 && p.FatherId <= n ? p.FatherId : 0;
    mother[static_cast<size_t>(id)] = p.MotherId >= 1 && p.MotherId <= n ? p.MotherId : 0;
  }
  // Counts the person and the known ancestors above, one generation per level of left. With both
  // parents and one grandparent known, left = 6 gives 1 + 2 + 1 = 4. An ancestor reached by two
  // lines counts twice, and left ends the recursion even if the links form a loop.
  const std::function<int(int, int)> count = [&](int id, int left) {
    if (id == 0 || left == 0) return 0;
    return 1 + count(father[static_cast<size_t>(id)], left - 1) + count(mother[static_cast<size_t>(id)], left - 1);
  };
  // An empty family gives person 1; on a tie the strict comparison below keeps the lowest id.
  int best = 1, most = 0;
  for (int id = 1; id <= n; ++id)
    if (const int c = count(id, AncestorGenerationsPerPage); c > most) {
      most = c;
      best = id;
    }
  return best;
}

void BM_SixGenerationPedigreeAsPdf(benchmark::State& state) {
  test::TestProgram& t = bench::GeneratedFamilyProgram("CHART", 0);
  PosixFileSystem fs(t.dir.Path());
  // The search reads every person, so it runs once, before the loop, and its family is closed
  // again when the lambda returns.
  static const int person = [&] {
    ReadOnlyFamily family(fs, "CHART");
    return MostAncestors(family.View());
  }();
  size_t boxes = 0;
  for (auto _ : state) {
    // Opened anew in each pass, so the time covers opening the family as well as laying out and
    // writing the chart.
    ReadOnlyFamily family(fs, "CHART");
    const ChartFamily people(family.View());
    const Chart chart = AncestorChart(people, person, AncestorGenerationsPerPage, PaperA4);
    const std::string pdf = ChartPdf(chart);
    boxes = chart.pages[0].boxes.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["person"] = person;
  state.counters["boxes"] = static_cast<double>(boxes);
}
BENCHMARK(BM_SixGenerationPedigreeAsPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kithly
