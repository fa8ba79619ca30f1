// Index build and maintenance on a family of 32,765 persons.
//
// Targets: the build of both indexes within three times the baseline (the
// same reads and index-sized writes with no work in between); an append and
// a reposition each under 5 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/family_generator.h"
#include "platform/file_system.h"
#include "platform/record_file.h"
#include "store/child_index.h"
#include "store/person_index.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly::bench {
namespace {

struct BigFamily {
  BigFamily() : fs(dir.Path()), s(fs, errors) {
    GenerateFamily(dir.Path(), "BIGFAM");
    s.FamilyName = "BIGFAM";
    OpenFamilyFiles(s);
    ReadCounts(s);
    persons = s.Counts.PersonCount;
    index.resize(static_cast<size_t>(persons) * PersonIndexEntry::Length);
    s.files->IXP.ReadRange(1, persons, index.data());
  }
  // Puts the persons index back as the generator built it.
  void RestoreIndex() {
    s.files->IXP.WriteRange(1, persons, index.data());
    s.Counts.PersonCount = static_cast<int16_t>(persons);
  }
  PersonKey IndexRecord(int n) const {
    PersonKey k;
    std::copy_n(index.begin() + static_cast<std::ptrdiff_t>(n - 1) * PersonIndexEntry::Length, k.size(), k.begin());
    return k;
  }

  test::TempDir dir;
  PosixFileSystem fs;
  AbortingErrorSink errors;
  Store s;
  int persons = 0;
  std::vector<uint8_t> index;
};

BigFamily& Family() {
  static BigFamily family;
  return family;
}

void BM_BuildBothIndexes(benchmark::State& state) {
  BigFamily& f = Family();
  // The family already holds the result of a build, so every iteration
  // starts from the same files and rewrites them with the same bytes.
  for (auto _ : state) {
    BuildPersonIndex(f.s);
    BuildChildIndex(f.s);
  }
  state.counters["child_entries"] = f.s.Counts.ChildEntries();
}
BENCHMARK(BM_BuildBothIndexes)->Unit(benchmark::kMillisecond);

void BM_BuildPersonIndex(benchmark::State& state) {
  BigFamily& f = Family();
  for (auto _ : state) BuildPersonIndex(f.s);
}
BENCHMARK(BM_BuildPersonIndex)->Unit(benchmark::kMillisecond);

void BM_BuildChildIndex(benchmark::State& state) {
  BigFamily& f = Family();
  for (auto _ : state) BuildChildIndex(f.s);
}
BENCHMARK(BM_BuildChildIndex)->Unit(benchmark::kMillisecond);

// The children index built after every FirstChildEntry was cleared, so that
// the whole persons file has to be written back (a rebuild after a
// relationship change rewrites the persons from the change on).
void BM_BuildChildIndexRewritingPersons(benchmark::State& state) {
  BigFamily& f = Family();
  RecordFile& per = f.s.files->PER;
  std::vector<uint8_t> built(static_cast<size_t>(f.persons) * PersonRecord::Length);
  per.ReadRange(1, f.persons, built.data());
  std::vector<uint8_t> cleared = built;
  for (int i = 0; i < f.persons; ++i) {
    PersonRecord p = Decode<PersonRecord>(cleared.data() + static_cast<size_t>(i) * PersonRecord::Length);
    p.SetFirstChild(0);
    auto b = Encode(p);
    std::copy(b.begin(), b.end(), cleared.begin() + static_cast<std::ptrdiff_t>(i) * PersonRecord::Length);
  }
  for (auto _ : state) {
    state.PauseTiming();
    per.WriteRange(1, f.persons, cleared.data());
    state.ResumeTiming();
    BuildChildIndex(f.s);
  }
}
BENCHMARK(BM_BuildChildIndexRewritingPersons)->Unit(benchmark::kMillisecond);

// The least a build has to do: read the persons, marriages and divorces and
// write two files of the indexes' sizes, in the same bulk transfers.
void BM_BuildBaselineIo(benchmark::State& state) {
  BigFamily& f = Family();
  FamilyFiles& files = *f.s.files;
  ReadCounts(f.s);
  const int persons = f.s.Counts.PersonCount, marriages = f.s.Counts.MarriageCount, divorces = f.s.Counts.DivorceCount;
  const int childEntries = f.s.Counts.ChildEntries();
  RecordFile ixp(f.fs, f.errors, "BASELINE.IXP", PersonIndexEntry::Length);
  RecordFile ixc(f.fs, f.errors, "BASELINE.IXC", ChildIndexEntry::Length);
  std::vector<uint8_t> per(static_cast<size_t>(persons) * PersonRecord::Length);
  std::vector<uint8_t> mar(static_cast<size_t>(marriages) * MarriageRecord::Length);
  std::vector<uint8_t> div(static_cast<size_t>(divorces) * DivorceRecord::Length);
  std::vector<uint8_t> ixpBytes(static_cast<size_t>(persons) * PersonIndexEntry::Length);
  std::vector<uint8_t> ixcBytes(static_cast<size_t>(childEntries) * ChildIndexEntry::Length);
  for (auto _ : state) {
    files.PER.ReadRange(1, persons, per.data());
    files.MAR.ReadRange(1, marriages, mar.data());
    files.DIV.ReadRange(1, divorces, div.data());
    benchmark::DoNotOptimize(per.data());
    ixp.Remove();
    ixp.Open();
    ixp.WriteRange(1, persons, ixpBytes.data());
    ixc.Remove();
    ixc.Open();
    ixc.WriteRange(1, childEntries, ixcBytes.data());
  }
  ixp.Remove();
  ixc.Remove();
}
BENCHMARK(BM_BuildBaselineIo)->Unit(benchmark::kMillisecond);

// A person added whose entry is the smallest: every entry moves one place.
void BM_AppendSmallestEntry(benchmark::State& state) {
  BigFamily& f = Family();
  PersonIndexEntry smallest;
  smallest.Surname = Fit("AAAA", 15);
  smallest.PersonId = static_cast<int16_t>(f.persons);
  for (auto _ : state) {
    state.PauseTiming();
    f.RestoreIndex();
    f.s.IndexEntry = smallest;
    state.ResumeTiming();
    AppendPersonIndexEntry(f.s);
  }
  f.RestoreIndex();
}
BENCHMARK(BM_AppendSmallestEntry)->Unit(benchmark::kMicrosecond);

// The first entry renamed so that it belongs at the end.
void BM_RepositionFirstToLast(benchmark::State& state) {
  BigFamily& f = Family();
  PersonKey first = f.IndexRecord(1);
  PersonKey renamed = first;
  std::fill_n(renamed.begin(), 15, 'Z');
  for (auto _ : state) {
    state.PauseTiming();
    f.RestoreIndex();
    f.s.OldKey = first;
    f.s.NewKey = renamed;
    state.ResumeTiming();
    RepositionPersonIndexEntry(f.s);
  }
  f.RestoreIndex();
}
BENCHMARK(BM_RepositionFirstToLast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kithly::bench
