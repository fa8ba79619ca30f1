// The person list, the marriage list and the person browser on a full-size
// family. Each run draws the screen, acts on the scripted keys and leaves
// with Esc; the screen is the in-memory one, so terminal output is left out.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/family_generator.h"
#include "display/display.h"
#include "display/lists.h"
#include "platform/keys.h"
#include "store/store.h"
#include "bench/generated_program.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

constexpr const char* kFamily = "DISPFAM";

test::TestProgram& Family() { return bench::GeneratedFamilyProgram(kFamily, 11); }

// The person list opened in the middle of the family, after `keys`.
void RunPersonList(benchmark::State& state, std::initializer_list<KeyCode> keys) {
  test::TestProgram& t = Family();
  for (auto _ : state) {
    t.prog.display.PersonListTop = 16000;
    for (KeyCode k : keys) t.keys.Press(k);
    t.keys.Press(key::Esc);
    PersonList(t.prog);
  }
  state.counters["persons"] = t.prog.store.Counts.PersonCount;
}

void BM_PersonListDraw(benchmark::State& state) { RunPersonList(state, {}); }
BENCHMARK(BM_PersonListDraw)->Unit(benchmark::kMillisecond);

void BM_PersonListPgDn(benchmark::State& state) { RunPersonList(state, {key::PgDn}); }
BENCHMARK(BM_PersonListPgDn)->Unit(benchmark::kMillisecond);

// Every initial is searched for, each as its own benchmark named after the
// letter (BM_PersonListLetterSearch/C and so on). The letters without
// surnames in the generated family (I, O, Q, U, V, X, Z) find none. A
// search that stepped back over its letter's group, or walked the index
// from the first entry, would be slowest for C in the person list (the
// largest group, 4,055 entries) and for the letters late in the alphabet or
// missing in the marriage list; with halving searches every letter costs
// about the same, mostly the two drawings of the list.
void RegisterLetterSearches(const char* name, void (*run)(benchmark::State&, KeyCode)) {
  for (char c = 'A'; c <= 'Z'; ++c)
    benchmark::RegisterBenchmark((std::string(name) + "/" + c).c_str(), run, static_cast<KeyCode>(c))
        ->Unit(benchmark::kMillisecond);
}

void PersonListLetterSearch(benchmark::State& state, KeyCode letter) { RunPersonList(state, {letter}); }

// The marriage list opened in the middle of the family, searching for a
// letter.
void MarriageListLetterSearch(benchmark::State& state, KeyCode letter) {
  test::TestProgram& t = Family();
  for (auto _ : state) {
    t.prog.display.MarriageListTop = 16000;
    t.keys.Press(letter);
    t.keys.Press(key::Esc);
    MarriageList(t.prog);
  }
}

const bool kLetterSearchesRegistered = [] {
  RegisterLetterSearches("BM_PersonListLetterSearch", PersonListLetterSearch);
  RegisterLetterSearches("BM_MarriageListLetterSearch", MarriageListLetterSearch);
  return true;
}();

void BM_MarriageListPgDn(benchmark::State& state) {
  test::TestProgram& t = Family();
  for (auto _ : state) {
    t.prog.display.MarriageListTop = 16000;
    t.keys.Press(key::PgDn);
    t.keys.Press(key::Esc);
    MarriageList(t.prog);
  }
}
BENCHMARK(BM_MarriageListPgDn)->Unit(benchmark::kMillisecond);

// The browser for a person with parents and children, scrolled once.
void BM_BrowsePerson(benchmark::State& state) {
  test::TestProgram& t = Family();
  int id = 1000;
  for (auto _ : state) {
    t.keys.Press(key::Down);
    t.keys.Press(key::Esc);
    BrowsePerson(t.prog, id);
    id = id % t.prog.store.Counts.PersonCount + 1;
  }
}
BENCHMARK(BM_BrowsePerson)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kithly
