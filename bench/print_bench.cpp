// The children-index listing of a family whose index is full (65,535
// entries), printed into a disk file as the disk-file choice leaves it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/family_generator.h"
#include "bench/generated_program.h"
#include "print/child_index_listing.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

test::TestProgram& CutFamily() {
  static std::unique_ptr<test::TestProgram> t;
  if (!t) {
    t = std::make_unique<test::TestProgram>(test::Disk::Real);  // measured on the disk, syncs and all
    bench::GenerateFamily(t->dir.Path(), "ZFAM", bench::kCutFamily);
    t->OpenFamily("ZFAM");
  }
  return *t;
}

void BM_ChildIndexListingToFile(benchmark::State& state) {
  test::TestProgram& t = CutFamily();
  t.prog.shell.PageLinesInUse = 56;
  for (auto _ : state) {
    bench::PrintIntoFile(t, "LISTING.TXT");
    PrintChildIndexListing(t.prog);
  }
  state.counters["entries"] = t.prog.store.Counts.ChildEntries();
  state.counters["bytes"] = static_cast<double>(t.dir.Read("LISTING.TXT").size());
}
BENCHMARK(BM_ChildIndexListingToFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kithly
