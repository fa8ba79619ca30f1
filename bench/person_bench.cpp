// The person entry screen on a full-size family: loading a person, and
// saving one, with and without a move of its index entry. The screen is the
// in-memory one, so terminal output is left out. The saves are timed by the
// wall clock, so that the syncs of the files they wrote count: run them from
// a folder on a real disk (TMPDIR), not from memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/family_generator.h"
#include "entry/person_entry.h"
#include "platform/keys.h"
#include "store/store.h"
#include "bench/generated_program.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

constexpr const char* kFamily = "BIGFAM";

test::TestProgram& Family() { return bench::GeneratedFamilyProgram(kFamily, 6); }

// Runs the screen for person `id` with the scripted keys, then leaves it.
void RunScreen(test::TestProgram& t, int id) {
  PersonEntryScreen(t.prog, RecordStart::Number(id));
}

void BM_LoadPersonIntoEntryScreen(benchmark::State& state) {
  test::TestProgram& t = Family();
  int id = 1;
  for (auto _ : state) {
    // No keys: the screen stops in its first field once the person is shown.
    try {
      PersonEntryScreen(t.prog, RecordStart::Number(id));
    } catch (const KeysExhausted&) {
    }
    id = id % t.prog.store.Counts.PersonCount + 1;
  }
}
BENCHMARK(BM_LoadPersonIntoEntryScreen)->Unit(benchmark::kMillisecond);

void Rename(test::TestProgram& t, int id, const std::string& surname) {
  t.keys.Type(surname);
  t.keys.Press(key::Esc);  // finish: save
  t.keys.Press(key::Esc);  // leave the command prompt
  RunScreen(t, id);
}

// Saves person id under surname `moved` in each iteration; outside the
// timing, checks that its entry is at index position `expectedAt` and puts
// the original surname back.
void SaveMovingEntry(benchmark::State& state, test::TestProgram& t, int id, const std::string& moved,
                     const std::string& original, int expectedAt) {
  for (auto _ : state) {
    Rename(t, id, moved);
    state.PauseTiming();
    PersonIndexEntry now;
    ReadIndexEntry(t.prog.store, expectedAt, now);
    if (now.PersonId != id) {
      state.SkipWithError("the entry did not move to its place");
      break;
    }
    Rename(t, id, original);
    state.ResumeTiming();
  }
}

// Saving the person first in the index under a surname that sorts last: the
// whole persons index moves one place.
void BM_SaveSurnameFirstToLast(benchmark::State& state) {
  test::TestProgram& t = Family();
  Store& s = t.prog.store;
  PersonIndexEntry first;
  ReadIndexEntry(s, 1, first);
  SaveMovingEntry(state, t, first.PersonId, "ZZZZZZZZZZZZZZZ", first.Surname, s.Counts.PersonCount);
}
BENCHMARK(BM_SaveSurnameFirstToLast)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saving a person in the middle of the index, three entries before the end
// of its surname's group, whose surname gains a letter: the entry moves past
// the three after it.
void BM_SaveSmallIndexMove(benchmark::State& state) {
  test::TestProgram& t = Family();
  Store& s = t.prog.store;
  PersonIndexEntry e, next;
  int at = s.Counts.PersonCount / 2;
  ReadIndexEntry(s, at, e);
  for (ReadIndexEntry(s, at + 1, next); next.Surname == e.Surname; ReadIndexEntry(s, at + 1, next)) ++at;
  ReadIndexEntry(s, at - 3, e);
  SaveMovingEntry(state, t, e.PersonId, TrimRight(e.Surname) + "A", e.Surname, at);
}
BENCHMARK(BM_SaveSmallIndexMove)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saving a person whose surname is typed again as it was: the person and
// death records are written, the index entry stays.
void BM_SaveWithoutIndexMove(benchmark::State& state) {
  test::TestProgram& t = Family();
  Store& s = t.prog.store;
  PersonIndexEntry e;
  ReadIndexEntry(s, s.Counts.PersonCount / 2, e);
  for (auto _ : state) Rename(t, e.PersonId, e.Surname);
}
BENCHMARK(BM_SaveWithoutIndexMove)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kithly
