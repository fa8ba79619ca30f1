// Family files of any length and content must never crash the program, end
// it with an error, or make it loop without end: a walk through the menu
// options on damaged files ends when the scripted keys run out.
#include <gtest/gtest.h>

#include <random>

#include "app/shell.h"
#include "tests/support/menu_walk.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TestProgram;

std::string RandomBytes(std::mt19937& rng, size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// Small counts, some negative, some beyond the files, so the screens reach
// real records as well as the ends of the files.
std::string RandomCounts(std::mt19937& rng) {
  std::string s = RandomBytes(rng, 32);
  for (int i = 0; i < 6; ++i) {
    int v = static_cast<int>(rng() % 60) - 10;
    if (rng() % 8 == 0) v = static_cast<int>(rng() % 65536) - 32768;
    s[2 * i] = static_cast<char>(v & 0xFF);
    s[2 * i + 1] = static_cast<char>((v >> 8) & 0xFF);
  }
  return s;
}

// Records whose links are mostly small numbers (so chains are followed),
// with some of every other value.
std::string RandomRecords(std::mt19937& rng, int recordLength) {
  int records = static_cast<int>(rng() % 40);
  std::string s = RandomBytes(rng, static_cast<size_t>(records * recordLength + rng() % recordLength));
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    if (rng() % 3 != 0) {
      int v = static_cast<int>(rng() % 45) - 3;
      s[i] = static_cast<char>(v & 0xFF);
      s[i + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
  }
  return s;
}

TEST(DamagedFamilyFiles, MenuWalkEndsWithoutCrashOrFatalError) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    TestProgram t;
    t.dir.Write("BAD.CNT", RandomCounts(rng));
    t.dir.Write("BAD.SRT", RandomBytes(rng, rng() % 9));
    t.dir.Write("BAD.PER", RandomRecords(rng, 93));
    t.dir.Write("BAD.NOT", RandomRecords(rng, 81));
    t.dir.Write("BAD.MAR", RandomRecords(rng, 46));
    t.dir.Write("BAD.DIV", RandomRecords(rng, 42));
    t.dir.Write("BAD.DET", RandomRecords(rng, 74));
    t.dir.Write("BAD.IXP", RandomRecords(rng, 38));
    t.dir.Write("BAD.IXC", RandomRecords(rng, 14));
    t.dir.Write("BAD.FIG", RandomBytes(rng, rng() % 600));
    // A driver list and a driver that the walk's driver screen and report
    // find damaged.
    t.dir.Write("BAD.DRI", RandomBytes(rng, rng() % 30));
    t.dir.Write("KIN.DRI", RandomRecords(rng, 5));
    t.OpenFamily("BAD");
    test::ScriptMenuWalk(t.keys);
    try {
      MainMenuLoop(t.prog);
    } catch (const KeysExhausted&) {
      // The walk went another way on these files; running out is fine.
    } catch (const ProgramTerminated& e) {
      ADD_FAILURE() << "program ended: " << e.what();
    }
  }
}

}  // namespace
}  // namespace kithly
