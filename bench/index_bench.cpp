// Index build and maintenance on the full-size family (32,765 persons,
// 12,000 marriages, 3,000 divorces, a children index of about 56,000
// entries), and one build on the family whose children index is cut at
// 65,535 entries.
//
// Targets: option S on a freshly opened family within three times the
// baseline; an append and a reposition each under 5 ms.
//
// Two baselines: BM_BuildBaselineIo does the same reads and index-sized
// writes with no work in between and syncs nothing; BM_BuildDurableBaselineIo
// does the I/O that a rebuild surviving a crash needs (the sort record written
// and synced before and after, each index written under a temporary name,
// synced and renamed over the old one with the folder synced, the counts
// record synced). Option S reports its time over each, measured in the same
// iterations: x_baseline and x_durable_baseline.
//
// Option S is within three times the durable baseline (8.3 ms against
// 4.4 ms, 1.9x), not within three times the plain one (5.9x; 6.4 ms of its
// 8.3 ms is CPU). Where its time goes, by `perf record --call-graph dwarf` on
// BM_OptionSOnAFreshlyOpenedFamily before the syncs were added: 27% in the
// file system (reads 14%, writes 9%, removing the old index files 3%), the
// part the plain baseline also pays; 37% in the children index's own work
// (making, grouping and sorting its entries, 5% of it decoding fields); 31%
// in the persons index's own work (the name table 10%, the sorts of names and
// tails 8%, filling the output blocks 6%); 5% in touching fresh working
// memory. The syncs and renames added for crash safety cost about 2-3 ms of
// wall time on this machine's disk. Three times the plain baseline needs the
// builds' own work cut by more than half.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/family.h"
#include "app/shell.h"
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
  explicit BigFamily(const FamilyShape& shape) : fs(dir.Path()), s(fs, errors) {
    GenerateFamily(dir.Path(), "BIGFAM", shape);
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
  static BigFamily family(kFullFamily);
  return family;
}

BigFamily& CutFamily() {
  static BigFamily family(kCutFamily);
  return family;
}

// The family already holds the result of a build, so every iteration
// starts from the same files and rewrites them with the same bytes.
void BuildBoth(benchmark::State& state, BigFamily& f) {
  for (auto _ : state) {
    BuildPersonIndex(f.s);
    BuildChildIndex(f.s);
  }
  state.counters["child_entries"] = f.s.Counts.ChildEntries();
  state.counters["cut"] = f.s.ChildIndexCut;
}

void BM_BuildBothIndexes(benchmark::State& state) { BuildBoth(state, Family()); }
BENCHMARK(BM_BuildBothIndexes)->Unit(benchmark::kMillisecond);

// The children index would need about 98,000 entries: the build stops at
// 65,535.
void BM_BuildBothIndexesCutFamily(benchmark::State& state) { BuildBoth(state, CutFamily()); }
BENCHMARK(BM_BuildBothIndexesCutFamily)->Unit(benchmark::kMillisecond);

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
class BaselineIo {
 public:
  explicit BaselineIo(BigFamily& f)
      : f_(f),
        ixp_(f.fs, f.errors, "BASELINE.IXP", PersonIndexEntry::Length),
        ixc_(f.fs, f.errors, "BASELINE.IXC", ChildIndexEntry::Length) {
    ReadCounts(f.s);
    persons_ = f.s.Counts.PersonCount;
    marriages_ = f.s.Counts.MarriageCount;
    divorces_ = f.s.Counts.DivorceCount;
    childEntries_ = f.s.Counts.ChildEntries();
    per_.resize(static_cast<size_t>(persons_) * PersonRecord::Length);
    mar_.resize(static_cast<size_t>(marriages_) * MarriageRecord::Length);
    div_.resize(static_cast<size_t>(divorces_) * DivorceRecord::Length);
    ixpBytes_.resize(static_cast<size_t>(persons_) * PersonIndexEntry::Length);
    ixcBytes_.resize(static_cast<size_t>(childEntries_) * ChildIndexEntry::Length);
  }
  ~BaselineIo() {
    ixp_.Remove();
    ixc_.Remove();
  }
  void ReadInputs() {
    FamilyFiles& files = *f_.s.files;
    files.PER.ReadRange(1, persons_, per_.data());
    files.MAR.ReadRange(1, marriages_, mar_.data());
    files.DIV.ReadRange(1, divorces_, div_.data());
    benchmark::DoNotOptimize(per_.data());
  }
  void Run() {
    ReadInputs();
    ixp_.Remove();
    ixp_.Open();
    ixp_.WriteRange(1, persons_, ixpBytes_.data());
    ixc_.Remove();
    ixc_.Open();
    ixc_.WriteRange(1, childEntries_, ixcBytes_.data());
  }

 private:
  BigFamily& f_;
  RecordFile ixp_, ixc_;
  int persons_ = 0, marriages_ = 0, divorces_ = 0, childEntries_ = 0;
  std::vector<uint8_t> per_, mar_, div_, ixpBytes_, ixcBytes_;
};

void BM_BuildBaselineIo(benchmark::State& state) {
  BaselineIo baseline(Family());
  for (auto _ : state) baseline.Run();
}
BENCHMARK(BM_BuildBaselineIo)->Unit(benchmark::kMillisecond);

// The least a rebuild that survives a crash has to do: the same reads, the
// sort record written and synced before and after, each index written under
// a temporary name, synced and renamed into place with the folder synced,
// and the counts record written and synced. No work in between.
class DurableBaselineIo {
 public:
  explicit DurableBaselineIo(BigFamily& f)
      : f_(f),
        reads_(f),
        srt_(f.fs, f.errors, "DURABLE.SRT", SortRecord::Length),
        cnt_(f.fs, f.errors, "DURABLE.CNT", CountsRecord::Length),
        ixp_(f.fs, f.errors, "DURABLE.IXP.NEW", PersonIndexEntry::Length),
        ixc_(f.fs, f.errors, "DURABLE.IXC.NEW", ChildIndexEntry::Length) {
    ReadCounts(f.s);
    persons_ = f.s.Counts.PersonCount;
    childEntries_ = f.s.Counts.ChildEntries();
    ixpBytes_.resize(static_cast<size_t>(persons_) * PersonIndexEntry::Length);
    ixcBytes_.resize(static_cast<size_t>(childEntries_) * ChildIndexEntry::Length);
  }
  ~DurableBaselineIo() {
    for (const char* name : {"DURABLE.SRT", "DURABLE.CNT", "DURABLE.IXP", "DURABLE.IXC"})
      static_cast<void>(f_.fs.Remove(name));
  }
  void Run() {
    WriteRecordSynced(srt_);
    reads_.ReadInputs();
    Replace(ixp_, persons_, ixpBytes_, "DURABLE.IXP");
    Replace(ixc_, childEntries_, ixcBytes_, "DURABLE.IXC");
    WriteRecordSynced(cnt_);
    WriteRecordSynced(srt_);
  }

 private:
  void WriteRecordSynced(RecordFile& f) {
    std::vector<uint8_t> record(static_cast<size_t>(f.RecordLength()));
    f.Open();
    f.WriteRange(1, 1, record.data());
    f.Close();
  }
  void Replace(RecordFile& f, int records, const std::vector<uint8_t>& bytes, const char* name) {
    f.Remove();
    f.Open();
    f.WriteRange(1, records, bytes.data());
    f.Close();
    WithRetry(f_.errors, [&] { return f_.fs.Rename(f.Name(), name); });
    WithRetry(f_.errors, [&] { return f_.fs.SyncFolder(); });
  }

  BigFamily& f_;
  BaselineIo reads_;
  RecordFile srt_, cnt_, ixp_, ixc_;
  int persons_ = 0, childEntries_ = 0;
  std::vector<uint8_t> ixpBytes_, ixcBytes_;
};

void BM_BuildDurableBaselineIo(benchmark::State& state) {
  DurableBaselineIo baseline(Family());
  for (auto _ : state) baseline.Run();
}
BENCHMARK(BM_BuildDurableBaselineIo)->Unit(benchmark::kMillisecond)->UseRealTime();

double MillisecondsOf(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Option S as the user meets it: the family just opened by a program of
// its own, whose first rebuild meets memory it has not touched yet. Each
// iteration copies the family into a fresh folder and opens it there
// untimed. The baseline is run after each rebuild, untimed; x_baseline is
// the rebuild's time over the baseline's.
void BM_OptionSOnAFreshlyOpenedFamily(benchmark::State& state) {
  BigFamily& f = Family();
  BaselineIo baseline(f);
  DurableBaselineIo durable(f);
  double rebuildMs = 0, baselineMs = 0, durableMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto t = std::make_unique<test::TestProgram>(test::Disk::Real);  // measured on the disk, syncs and all
    for (const auto& e : std::filesystem::directory_iterator(f.dir.Path()))
      if (e.path().filename().string().starts_with("BIGFAM."))
        std::filesystem::copy_file(e.path(), t->dir.File(e.path().filename().string()));
    t->OpenFamily("BIGFAM");
    state.ResumeTiming();
    rebuildMs += MillisecondsOf([&] { CreateTwoFiles(t->prog); });
    state.PauseTiming();
    baselineMs += MillisecondsOf([&] { baseline.Run(); });
    durableMs += MillisecondsOf([&] { durable.Run(); });
    if (t->prog.store.ChildIndexCut) state.SkipWithError("the children index was cut");
    t.reset();
    state.ResumeTiming();
  }
  state.counters["baseline_ms"] = benchmark::Counter(baselineMs, benchmark::Counter::kAvgIterations);
  state.counters["x_baseline"] = baselineMs > 0 ? rebuildMs / baselineMs : 0;
  state.counters["durable_baseline_ms"] = benchmark::Counter(durableMs, benchmark::Counter::kAvgIterations);
  state.counters["x_durable_baseline"] = durableMs > 0 ? rebuildMs / durableMs : 0;
}
BENCHMARK(BM_OptionSOnAFreshlyOpenedFamily)->Unit(benchmark::kMillisecond)->UseRealTime();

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
