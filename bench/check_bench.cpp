// The family check on the full-size generated family (32,765 persons,
// 12,000 marriages, 3,000 divorces, both indexes current, so both are
// compared with a rebuild in memory), and the same reads alone.
//
// Target: the whole check under 50 ms (38.7 ms, against 0.6 ms for the
// reads alone: the time goes to decoding the records, making the keys of
// the persons index and sorting the children index made in memory).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/generated_program.h"
#include "platform/file_system.h"
#include "store/family_check.h"
#include "store/file_names.h"
#include "store/store.h"

namespace kithly::bench {
namespace {

void BM_CheckFullFamily(benchmark::State& state) {
  PosixFileSystem fs(GeneratedFamilyProgram("BIGFAM", 0).dir.Path());
  for (auto _ : state) {
    const FamilyCheck check = CheckFamily(fs, "BIGFAM");
    if (check.errors > 0) state.SkipWithError("the generated family has errors");
    benchmark::DoNotOptimize(check.findings.data());
  }
}
BENCHMARK(BM_CheckFullFamily)->Unit(benchmark::kMillisecond);

// Each of the ten files read whole, as the check reads them, and nothing
// else done.
void BM_CheckBaselineReads(benchmark::State& state) {
  PosixFileSystem fs(GeneratedFamilyProgram("BIGFAM", 0).dir.Path());
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    for (const char* ext : FamilyFileExtensions) {
      int handle = -1;
      int64_t length = 0;
      size_t got = 0;
      if (fs.OpenExisting(FamilyFileName("BIGFAM", ext), handle) || fs.Length(handle, length)) std::abort();
      bytes.resize(static_cast<size_t>(length));
      if (fs.ReadAt(handle, 0, bytes.data(), bytes.size(), got) || fs.Close(handle)) std::abort();
      benchmark::DoNotOptimize(bytes.data());
    }
  }
}
BENCHMARK(BM_CheckBaselineReads)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kithly::bench
