// The family tree on a full-size family: the screen drawn, and the printed
// tree sent into a disk file as the disk-file choice leaves it. The root is
// the person with the most known ancestors, so every box and row that can
// be filled is.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/generated_program.h"
#include "display/family_tree.h"
#include "platform/keys.h"
#include "print/family_tree_print.h"
#include "store/ancestor_slots.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

constexpr const char* kFamily = "TREEFAM";

test::TestProgram& Family() { return bench::GeneratedFamilyProgram(kFamily, 12); }

int KnownSlots(const AncestorTable& table) {
  int known = 0;
  for (int k = 1; k <= AncestorTable::Slots; ++k) known += table[k].read;
  return known;
}

// The person with the fullest tree (the first such one), found once.
int FullestRoot(test::TestProgram& t) {
  static int root = 0;
  static int known = 0;
  if (root == 0) {
    for (int id = 1; id <= t.prog.store.Counts.PersonCount && known < AncestorTable::Slots; ++id) {
      const int n = KnownSlots(PlaceAncestors(t.prog.store, id));
      if (n > known) root = id, known = n;
    }
  }
  return root;
}

void BM_FamilyTreePrintToFile(benchmark::State& state) {
  test::TestProgram& t = Family();
  const int root = FullestRoot(t);
  for (auto _ : state) {
    bench::PrintIntoFile(t, "TREE.TXT");
    PrintFamilyTree(t.prog, root);
  }
  state.counters["root"] = root;
  state.counters["ancestors"] = KnownSlots(PlaceAncestors(t.prog.store, root));
  state.counters["bytes"] = static_cast<double>(t.dir.Read("TREE.TXT").size());
}
BENCHMARK(BM_FamilyTreePrintToFile)->Unit(benchmark::kMillisecond);

// The screen from its heading, then left with Esc.
void BM_FamilyTreeScreenDraw(benchmark::State& state) {
  test::TestProgram& t = Family();
  const long root = FullestRoot(t);
  for (auto _ : state) {
    t.keys.Press(key::Esc);
    FamilyTreeScreen(t.prog, ScreenEntry::Start, root);
  }
}
BENCHMARK(BM_FamilyTreeScreenDraw)->Unit(benchmark::kMillisecond);

// The screen, then F and M: the rows redrawn for the father and the mother.
void BM_FamilyTreeScreenToParents(benchmark::State& state) {
  test::TestProgram& t = Family();
  const long root = FullestRoot(t);
  for (auto _ : state) {
    for (KeyCode k : {KeyCode('F'), key::Home, KeyCode('M'), key::Esc}) t.keys.Press(k);
    FamilyTreeScreen(t.prog, ScreenEntry::Start, root);
  }
}
BENCHMARK(BM_FamilyTreeScreenToParents)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kithly
