// The four-generation family group screen and sheet on a full-size family,
// for the person with the most descendants in four generations. The screen
// is the in-memory one, so terminal output is left out; the sheet goes into
// a file on disk, as the disk-file choice sends it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/generated_program.h"
#include "display/display.h"
#include "display/family_group.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "print/family_group_sheets.h"
#include "store/descendant_walk.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

constexpr const char* kFamily = "GROUPFAM";
constexpr int16_t kFourGenerationOption = 13;

test::TestProgram& Family() { return bench::GeneratedFamilyProgram(kFamily, kFourGenerationOption); }

// The root whose four-generation walk shows the most descendants (child
// lines), with the number of lines the walk draws.
struct Root {
  int id = 0, descendants = 0, lines = 0;
};
const Root& BiggestFamily() {
  static const Root root = [] {
    Store& s = Family().prog.store;
    ReadCounts(s);
    Root best;
    PersonRecord p;
    WalkStep step;
    for (int id = 1; id <= s.Counts.PersonCount; ++id) {
      ReadPerson(s, id, p);
      if (p.FirstChild() == 0) continue;
      DescendantWalk walk;
      walk.Start(s, id, p.FirstChild());
      Root r{id, 0, 0};
      while (walk.Next(s, step)) {
        if (step.IsChild()) ++r.descendants;
        ++r.lines;
      }
      if (r.descendants > best.descendants) best = r;
    }
    return best;
  }();
  return root;
}

void Describe(benchmark::State& state, const Root& root) {
  state.counters["root"] = root.id;
  state.counters["descendants"] = root.descendants;
  state.counters["lines"] = root.lines;
}

// Runs the screen for the root with `pageDowns` PgDn keys, then Esc.
void RunScreen(test::TestProgram& t, const Root& root, int pageDowns) {
  for (int i = 0; i < pageDowns; ++i) t.keys.Press(key::PgDn);
  t.keys.Press(key::Esc);
  FamilyGroup4Screen(t.prog, ScreenEntry::Start, root.id);
}

// The heading, the root line and the first page.
void BM_FamilyGroup4Draw(benchmark::State& state) {
  test::TestProgram& t = Family();
  const Root& root = BiggestFamily();
  for (auto _ : state) RunScreen(t, root, 0);
  Describe(state, root);
}
BENCHMARK(BM_FamilyGroup4Draw)->Unit(benchmark::kMillisecond);

// The first page and every page after it by PgDn; "per_page" is the time
// of one page, the first included.
void BM_FamilyGroup4EveryPage(benchmark::State& state) {
  test::TestProgram& t = Family();
  const Root& root = BiggestFamily();
  // A page repeats the last line of the one before: 15 new lines a page.
  const int pageDowns = (root.lines + 14) / 15;
  for (auto _ : state) RunScreen(t, root, pageDowns);
  Describe(state, root);
  state.counters["pages"] = pageDowns + 1;
  state.counters["per_page"] = benchmark::Counter(pageDowns + 1, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_FamilyGroup4EveryPage)->Unit(benchmark::kMillisecond);

// The whole sheet into a file, opened afresh for each run.
void BM_FamilyGroup4SheetToFile(benchmark::State& state) {
  test::TestProgram& t = Family();
  const Root& root = BiggestFamily();
  FileSystem& fs = t.prog.platform.files;
  const std::string name = t.dir.File("GROUP4.TXT");
  int64_t bytes = 0;
  for (auto _ : state) {
    int handle = -1;
    if (fs.Open(name, handle) != 0) {
      state.SkipWithError("cannot open the sheet's file");
      break;
    }
    t.prog.printing.StartFileOutput(std::make_unique<FilePrinter>(fs, handle, 0));
    PrintFamilyGroup4(t.prog, root.id);
    state.PauseTiming();
    bytes = static_cast<int64_t>(t.dir.Read("GROUP4.TXT").size());
    static_cast<void>(fs.Remove(name));
    state.ResumeTiming();
  }
  Describe(state, root);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FamilyGroup4SheetToFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kithly
