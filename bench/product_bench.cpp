// Every printed product over the whole full-size family (32,765 persons,
// 12,000 marriages, 3,000 divorces), printed into a disk file as the
// disk-file choice leaves it, and the GEDCOM export into a file, each timed
// against its floor in the same iterations.
//
// The floor of a product reads each family file the product needs once,
// whole, in one transfer, and writes as many bytes as the product wrote into
// a fresh file, in the pieces a print job sends; nothing else. Each iteration
// runs the product (timed) and then its floor (untimed); floor_ms is the
// floor's time per iteration and x_floor the product's time over the floor's.
//
// Medians of 5 repetitions, two runs each, on this shared machine
// (`TMPDIR=/tmp build/kithly_bench --benchmark_filter=BM_Floor
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true`),
// x_floor when every record was read on its own and every field was made a
// string, and now that the reports read through one chunked reader, look
// ahead of a walk by surname and write their fields into the line:
//
//   report Y by surname   118x, 133x  ->  9.9x, 11x
//   report Y by id         27x,  28x  ->  5.8x, 5.9x
//   report W by surname    20x,  24x  ->  6.6x, 6.8x   (by id now 4.8x, 5.0x)
//   report S by id         24x,  28x  ->  5.5x, 5.1x
//   report S by surname    28x,  30x  ->  6.6x, 6.5x
//   report U by id         17x,  18x  ->  4.9x, 5.0x
//   report V by id        6.7x, 6.9x  ->  3.8x, 4.3x
//   report P by id        9.5x, 9.5x  ->  4.6x, 5.1x
//   option Z               12x,  14x  ->  6.8x, 7.0x
//   GEDCOM export          21x,  24x  ->   22x,  25x  (unchanged)
//
// What is left over the floor: the floor reads and writes in order, while a
// walk by surname takes the persons, and every walk the persons its entries
// name, in no order, each a miss of the processor's caches that looking
// ahead hides only in part; and the making of each line (option Z takes
// about 350 ns a line in all).
//
// Then each file's chunks read into one buffer for the whole file, the look
// ahead brought to every cache line of a record and only to what a step
// needs, reports S and Y skipping persons without entries before decoding
// them, and the lines of option Z and report Y made in place; x_floor of
// the build before and after, run by turns, two runs each, with the machine
// loaded by other builds (ratios moved by up to a quarter between runs):
//
//   report Y by surname   11x, 12x    ->  7.6x, 8.2x
//   report Y by id        6.7x, 5.8x  ->  4.3x, 3.5x
//   report S by id        6.4x, 6.0x  ->  5.4x, 5.5x
//   report S by surname   6.7x, 6.0x  ->  5.9x, 6.2x
//   option Z              7.6x, 7.3x  ->  5.3x, 5.5x
//   reports W, U, V, P and the export as before, within the runs' spread.
//
// The export's floor also syncs its file and folder, as the export does
// when it replaces its file. With the export reading the family's bytes and
// decoding each record when it needs it, and writing each line straight
// into its text, by turns, in three sessions (the export took 72-143 ms
// before and 26-52 ms after, as the machine's load moved):
//
//   GEDCOM export                    6.6x-7.4x  ->  2.4x-3.0x
//   against a floor without syncs    14x-15x    ->  5.6x-6.2x
//
// Then reports W and Y reading no places, a walk by surname reading each
// file whole and each index entry once, the print job writing each line
// into its own buffer with inline copies, the page headings' fixed texts
// made once, and the look ahead bringing all of a person's first entries
// near; medians of x_floor, the build before and after, run by turns, two
// runs each:
//
//   report Y by surname   7.6x, 8.4x  ->  4.6x, 5.1x   (15-17 ms -> 10 ms)
//   report W by surname   5.4x, 6.2x  ->  4.0x, 4.1x
//   report S by surname   5.4x, 5.9x  ->  4.3x, 4.3x
//   report S by id        4.9x, 5.4x  ->  3.9x, 4.1x
//   report Y by id        3.8x, 3.9x  ->  2.4x, 2.8x
//   report W by id        4.2x, 5.5x  ->  3.6x, 3.7x
//   report U by id        4.7x, 5.3x  ->  3.6x, 3.4x
//   reports V and P and option Z as before, within the spread.
//
// Report Y by surname now runs at a high rate of instructions (about 46
// million a report, counted by callgrind), so what is left is the work of
// each line rather than waits: its floor of about 2 ms makes its ratio the
// one most moved by the machine's load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "bench/generated_program.h"
#include "gedcom/export.h"
#include "print/child_index_listing.h"
#include "print/report_selection.h"
#include "print/reports.h"
#include "store/family_save.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly::bench {
namespace {

constexpr const char* kFamily = "PRODFAM";
constexpr const char* kOutput = "PRODUCT.TXT";
constexpr const char* kFloorOutput = "FLOOR.TXT";
// What a print job sends at a time.
constexpr size_t kPiece = 64 * 1024;

test::TestProgram& Family() { return GeneratedFamilyProgram(kFamily, 16); }

using FamilyFile = RecordFile FamilyFiles::*;

double MillisecondsOf(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The least a product has to do: the files it reads, each read once whole,
// and its bytes written into a fresh file.
class Floor {
 public:
  // A product that replaces its file safely syncs it and its folder: its
  // floor does the same (`syncs`).
  Floor(test::TestProgram& t, std::initializer_list<FamilyFile> files, bool syncs = false)
      : t_(t), files_(files), syncs_(syncs) {}
  ~Floor() { static_cast<void>(t_.files.Remove(kFloorOutput)); }

  void Run(size_t bytes) {
    FamilyFiles& family = *t_.prog.store.files;
    for (FamilyFile member : files_) {
      RecordFile& f = family.*member;
      const int records = static_cast<int>(f.Records());
      buffer_.resize(static_cast<size_t>(records) * static_cast<size_t>(f.RecordLength()));
      f.ReadRange(1, records, buffer_.data());
      benchmark::DoNotOptimize(buffer_.data());
    }
    output_.resize(std::max(output_.size(), bytes), 'x');
    static_cast<void>(t_.files.Remove(kFloorOutput));
    int handle = -1;
    if (t_.files.Open(kFloorOutput, handle) != 0) std::abort();
    for (size_t at = 0; at < bytes; at += kPiece) {
      const size_t n = std::min(kPiece, bytes - at);
      if (t_.files.WriteAt(handle, static_cast<int64_t>(at), output_.data() + at, n) != 0) std::abort();
    }
    if (syncs_ && t_.files.Sync(handle) != 0) std::abort();
    if (t_.files.Close(handle) != 0) std::abort();
    if (syncs_ && t_.files.SyncFolder() != 0) std::abort();
  }

 private:
  test::TestProgram& t_;
  std::vector<FamilyFile> files_;
  bool syncs_;
  std::vector<uint8_t> buffer_;
  std::vector<uint8_t> output_;
};

// Runs `product` (which leaves `bytes` written) and then the floor in each
// iteration; only the product is timed.
void OverFloor(benchmark::State& state, Floor& floor, const std::function<size_t()>& product) {
  double productMs = 0, floorMs = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    productMs += MillisecondsOf([&] { bytes = product(); });
    state.PauseTiming();
    floorMs += MillisecondsOf([&] { floor.Run(bytes); });
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["floor_ms"] = benchmark::Counter(floorMs, benchmark::Counter::kAvgIterations);
  state.counters["x_floor"] = floorMs > 0 ? productMs / floorMs : 0;
}

// The length of the product's file, without reading it back.
size_t OutputLength(test::TestProgram& t) {
  int64_t length = 0;
  int handle = -1;
  if (t.files.OpenExisting(kOutput, handle) != 0 || t.files.Length(handle, length) != 0) std::abort();
  static_cast<void>(t.files.Close(handle));
  return static_cast<size_t>(length);
}

// A report over every person (no limits, pages of 56 lines) into a fresh
// disk file.
void Report(benchmark::State& state, char letter, SortOrder sort, std::initializer_list<FamilyFile> files) {
  test::TestProgram& t = Family();
  Floor floor(t, files);
  OverFloor(state, floor, [&] {
    t.prog.selection = ReportSelection{};
    t.prog.selection.ReportLetter = letter;
    t.prog.selection.SortKey = sort;
    t.prog.shell.PageLinesInUse = 56;
    PrintIntoFile(t, kOutput);
    PrintReport(t.prog);
    return OutputLength(t);
  });
}

// The files each product needs: the persons index for a walk by surname,
// the persons for every report, the deaths for the dates, the children
// index for each person's entries, and the records those entries name.
constexpr FamilyFile kIXP = &FamilyFiles::IXP, kPER = &FamilyFiles::PER, kDET = &FamilyFiles::DET,
                     kIXC = &FamilyFiles::IXC, kMAR = &FamilyFiles::MAR, kDIV = &FamilyFiles::DIV,
                     kNOT = &FamilyFiles::NOT;

void BM_FloorReportYBySurname(benchmark::State& state) { Report(state, 'Y', SortOrder::Surname, {kIXP, kPER, kIXC}); }
BENCHMARK(BM_FloorReportYBySurname)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorReportYById(benchmark::State& state) { Report(state, 'Y', SortOrder::Id, {kMAR, kPER}); }
BENCHMARK(BM_FloorReportYById)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorReportWBySurname(benchmark::State& state) { Report(state, 'W', SortOrder::Surname, {kIXP, kPER, kDET}); }
BENCHMARK(BM_FloorReportWBySurname)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorReportWById(benchmark::State& state) { Report(state, 'W', SortOrder::Id, {kPER, kDET}); }
BENCHMARK(BM_FloorReportWById)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorReportSById(benchmark::State& state) { Report(state, 'S', SortOrder::Id, {kPER, kDET, kIXC}); }
BENCHMARK(BM_FloorReportSById)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorReportSBySurname(benchmark::State& state) {
  Report(state, 'S', SortOrder::Surname, {kIXP, kPER, kDET, kIXC});
}
BENCHMARK(BM_FloorReportSBySurname)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorReportUById(benchmark::State& state) { Report(state, 'U', SortOrder::Id, {kPER, kNOT}); }
BENCHMARK(BM_FloorReportUById)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorReportVById(benchmark::State& state) {
  Report(state, 'V', SortOrder::Id, {kPER, kDET, kIXC, kMAR, kDIV, kNOT});
}
BENCHMARK(BM_FloorReportVById)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorReportPById(benchmark::State& state) { Report(state, 'P', SortOrder::Id, {kPER, kDET}); }
BENCHMARK(BM_FloorReportPById)->Unit(benchmark::kMillisecond)->UseRealTime();

// Option Z: every entry of the children index.
void BM_FloorChildIndexListing(benchmark::State& state) {
  test::TestProgram& t = Family();
  Floor floor(t, {kIXC});
  OverFloor(state, floor, [&] {
    t.prog.shell.PageLinesInUse = 56;
    PrintIntoFile(t, kOutput);
    PrintChildIndexListing(t.prog);
    return OutputLength(t);
  });
}
BENCHMARK(BM_FloorChildIndexListing)->Unit(benchmark::kMillisecond)->UseRealTime();

// The GEDCOM export as the export command does it: the family loaded, the
// text made and written into a file, which is synced, and its folder, as
// it replaces the file.
void BM_FloorGedcomExport(benchmark::State& state) {
  test::TestProgram& t = Family();
  Floor floor(t, {&FamilyFiles::CNT, kPER, kDET, kNOT, kMAR, kDIV}, true);
  const std::string file = t.dir.File("EXPORT.GED");
  PosixFileSystem fs(t.dir.Path());
  OverFloor(state, floor, [&] {
    FamilyBytes f;
    if (!LoadFamilyBytes(fs, kFamily, f)) std::abort();
    gedcom::ExportSummary sum;
    const std::string text = gedcom::ExportGedcom(f, {"3.0", "12-20-2026", "10:30:00"}, sum);
    if (fs.WriteNamedFile(file, text) != 0) std::abort();
    return text.size();
  });
}
BENCHMARK(BM_FloorGedcomExport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kithly::bench
