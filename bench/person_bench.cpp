// The person entry screen on a full-size family: loading a person, and
// saving one whose new surname moves its index entry from the first place to
// the last. The screen is the in-memory one, so terminal output is left out.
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
  t.prog.ui.EditValue = std::to_string(id);
  PersonEntryScreen(t.prog);
}

void BM_LoadPersonIntoEntryScreen(benchmark::State& state) {
  test::TestProgram& t = Family();
  int id = 1;
  for (auto _ : state) {
    // No keys: the screen stops in its first field once the person is shown.
    t.prog.ui.EditValue = std::to_string(id);
    try {
      PersonEntryScreen(t.prog);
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

// Saving the person first in the index under a surname that sorts last; the
// entry's place is checked, and the old name put back, outside the timing.
void BM_SaveSurnameFirstToLast(benchmark::State& state) {
  test::TestProgram& t = Family();
  Store& s = t.prog.store;
  PersonIndexEntry first;
  ReadIndexEntry(s, 1, first);
  const int id = first.PersonId;
  const std::string original = first.Surname;
  for (auto _ : state) {
    Rename(t, id, "ZZZZZZZZZZZZZZZ");
    state.PauseTiming();
    PersonIndexEntry last;
    ReadIndexEntry(s, s.Counts.PersonCount, last);
    if (last.PersonId != id) {
      state.SkipWithError("the entry did not move to the last place");
      break;
    }
    Rename(t, id, original);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SaveSurnameFirstToLast)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kithly
