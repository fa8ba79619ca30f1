// Families in a folder that other programs use at the same time, or that
// someone has prepared: the picker takes a family only when no other
// program has it open and all its files are plain files, and the family
// list loses no name to another program's change.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/family.h"
#include "app/shell.h"
#include "store/family_lock.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Disk;
using test::TempDir;
using test::TestFolder;
using test::TestProgram;

std::string Names(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& n : names) bytes += Fit(n, 15);
  return bytes;
}

// A second program in the folder of a first, as a second terminal gives.
struct SecondProgram {
  explicit SecondProgram(const TestFolder& dir) : posix(dir.Path()), prog(Platform{screen, keys, clock, posix, printer, terminator}) {}
  MemoryScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock{"12-20-2026", "10:30:00"};
  PosixFileSystem posix;
  CapturedPrinter printer;
  TestTerminator terminator;
  Program prog;
};

const std::string kSmithInUse = "Family SMITH is in use by another KITHLY - press a key";

TEST(SharedFamily, AFamilyOpenElsewhereIsRefusedAndTheOtherFamiliesStayOpenToChoose) {
  TestProgram first{Disk::Real};  // a second program opens the folder by its path
  first.dir.Write("KITHLY.NAM", Names({"SMITH", "JONES"}));
  first.keys.Press(key::Enter);
  PickFamily(first.prog);
  OpenFamily(first.prog);
  first.prog.store.Counts.PersonCount = 3;
  WriteCounts(first.prog.store);
  const std::string counts = first.dir.Read("SMITH.CNT");
  const std::string settings = first.dir.Read("SMITH.FIG");

  SecondProgram second(first.dir);
  second.keys.Press(key::Enter);  // SMITH, the top name
  EXPECT_TRUE(test::RunsOutOfKeys([&] { PickFamily(second.prog); }));
  EXPECT_EQ(second.screen.RowText(22).substr(2, kSmithInUse.size()), kSmithInUse);
  EXPECT_TRUE(second.screen.CellAt(22, 3).blink);
  EXPECT_FALSE(second.prog.shell.FamilyLock.Held());

  // After the key the picker is back with its legend; JONES can be taken.
  SecondProgram again(first.dir);
  again.keys.Press(key::Enter);
  again.keys.Press('x');
  again.keys.Press(key::Down);
  again.keys.Press(key::Enter);
  PickFamily(again.prog);
  EXPECT_EQ(again.prog.store.FamilyName, "JONES");
  EXPECT_TRUE(again.prog.shell.FamilyLock.Held());
  EXPECT_EQ(again.screen.RowText(22).substr(14, 5), "ENTER");
  EXPECT_EQ(again.screen.RowText(23).substr(2, 10), "ESC = Quit");
  EXPECT_EQ(first.dir.Read("SMITH.CNT"), counts);
  EXPECT_EQ(first.dir.Read("SMITH.FIG"), settings);
  EXPECT_EQ(first.dir.Read("KITHLY.NAM"), Names({"JONES", "SMITH"}));

  // Once the first program has left SMITH, it can be taken.
  CloseFamily(first.prog);
  EXPECT_FALSE(first.prog.shell.FamilyLock.Held());
  SecondProgram later(first.dir);
  later.keys.Press(key::Down);
  later.keys.Press(key::Enter);
  PickFamily(later.prog);
  EXPECT_EQ(later.prog.store.FamilyName, "SMITH");
  EXPECT_TRUE(later.prog.shell.FamilyLock.Held());
}

// The command-line import and any other writer take the same lock.
TEST(SharedFamily, TheLockIsTheOneOtherWritersTake) {
  TestProgram t{Disk::Real};  // another writer locks the folder by its path
  PosixFileSystem theirs(t.dir.Path());
  FileLock importing;
  ASSERT_EQ(LockFamily(theirs, "SMITH", importing), 0);
  t.keys.Type("SMITH");
  t.keys.Press(key::Enter);
  EXPECT_TRUE(test::RunsOutOfKeys([&] { PickFamily(t.prog); }));
  EXPECT_EQ(t.Row(22).substr(2, kSmithInUse.size()), kSmithInUse);
  EXPECT_EQ(t.dir.Read("KITHLY.NAM"), "");
  EXPECT_FALSE(t.dir.Exists("SMITH.CNT"));
  FileLock again;
  EXPECT_EQ(LockFamily(theirs, "SMITH", again), EWOULDBLOCK);
}

// A family whose file is not a plain file is not opened: the user is told
// which file, nothing of the family is written, and the picker stays.
TEST(PreparedFamily, AFileThatIsNotAPlainFileIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    void (*make)(const TestFolder& dir, const TempDir& elsewhere);
    std::string row22;
  };
  const Case cases[] = {
      {"settings linked elsewhere",
       [](const TestFolder& d, const TempDir& e) { ASSERT_EQ(::symlink(e.File("target").c_str(), d.File("SMITH.FIG").c_str()), 0); },
       "Family SMITH cannot be opened: SMITH.FIG is a symbolic link"},
      {"persons a folder", [](const TestFolder& d, const TempDir&) { ASSERT_EQ(::mkdir(d.File("SMITH.PER").c_str(), 0755), 0); },
       "Family SMITH cannot be opened: SMITH.PER is a folder"},
      {"counts a FIFO", [](const TestFolder& d, const TempDir&) { ASSERT_EQ(::mkfifo(d.File("SMITH.CNT").c_str(), 0644), 0); },
       "Family SMITH cannot be opened: SMITH.CNT is a FIFO"},
      {"lock file a link",
       [](const TestFolder& d, const TempDir& e) { ASSERT_EQ(::symlink(e.File("target").c_str(), d.File("SMITH.LCK").c_str()), 0); },
       "Family SMITH cannot be opened: SMITH.LCK is a symbolic link"},
  };
  const std::string row23 = "KITHLY opens only plain files - press a key";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t{Disk::Real};  // links, folders and FIFOs made by the system
    TempDir elsewhere;
    elsewhere.Write("target", "someone else's file");
    t.dir.Write("SMITH.SRT", "sort");
    t.dir.Write("KITHLY.NAM", Names({"SMITH", "JONES"}));
    c.make(t.dir, elsewhere);
    t.keys.Press(key::Enter);
    EXPECT_TRUE(test::RunsOutOfKeys([&] { PickFamily(t.prog); }));
    EXPECT_EQ(t.Row(22).substr(2, c.row22.size()), c.row22);
    EXPECT_EQ(t.Row(23).substr(2, row23.size()), row23);
    EXPECT_EQ(elsewhere.Read("target"), "someone else's file");
    EXPECT_EQ(t.dir.Read("SMITH.SRT"), "sort");
    EXPECT_EQ(t.dir.Read("KITHLY.NAM"), Names({"SMITH", "JONES"}));
    EXPECT_FALSE(t.prog.shell.FamilyLock.Held());
  }
}

TEST(PreparedFamily, AfterTheRefusalAnotherFamilyIsChosen) {
  TestProgram t{Disk::Real};  // a link made by the system
  TempDir elsewhere;
  elsewhere.Write("target", "kept");
  ASSERT_EQ(::symlink(elsewhere.File("target").c_str(), t.dir.File("SMITH.FIG").c_str()), 0);
  t.dir.Write("KITHLY.NAM", Names({"SMITH", "JONES"}));
  t.keys.Press(key::Enter);
  t.keys.Press('x');
  t.keys.Press(key::Down);
  t.keys.Press(key::Enter);
  PickFamily(t.prog);
  EXPECT_EQ(t.prog.store.FamilyName, "JONES");
  OpenFamily(t.prog);
  CloseFamily(t.prog);
  EXPECT_EQ(elsewhere.Read("target"), "kept");
  EXPECT_TRUE(t.dir.Exists("JONES.FIG"));
}

TEST(PreparedFamily, AFamilyListThatIsALinkIsNeitherReadNorWritten) {
  TestProgram t{Disk::Real};  // a link made by the system
  TempDir elsewhere;
  elsewhere.Write("target", Names({"ELSEWHERE"}));
  ASSERT_EQ(::symlink(elsewhere.File("target").c_str(), t.dir.File("KITHLY.NAM").c_str()), 0);
  for (int i = 0; i < 3; ++i) t.keys.Press('x');  // title, refusal, exit screen
  RunProgram(t.prog);
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(elsewhere.Read("target"), Names({"ELSEWHERE"}));
  EXPECT_FALSE(t.dir.Exists("ELSEWHER.CNT"));
}

// Between the picker's listing and the user's Enter another program adds a
// name: the choice is made on the list as it is then, so neither name is lost.
class AddsANameBeforeEnter : public Keyboard {
 public:
  explicit AddsANameBeforeEnter(const TempDir& dir) : dir_(dir) {}
  KeyCode WaitKey() override {
    if (!added_) {
      added_ = true;
      dir_.Write("KITHLY.NAM", dir_.Read("KITHLY.NAM") + Fit("JONES", 15));
    }
    return keys.WaitKey();
  }
  std::optional<KeyCode> PollKey() override { return keys.PollKey(); }
  ScriptedKeyboard keys;

 private:
  const TempDir& dir_;
  bool added_ = false;
};

TEST(SharedFamilyList, ANameAddedMeanwhileByAnotherProgramIsKept) {
  TempDir dir;
  dir.Write("KITHLY.NAM", Names({"SMITH"}));
  MemoryScreen screen;
  AddsANameBeforeEnter keyboard(dir);
  FixedClock clock{"12-20-2026", "10:30:00"};
  PosixFileSystem posix(dir.Path());
  CapturedPrinter printer;
  TestTerminator terminator;
  Program prog(Platform{screen, keyboard, clock, posix, printer, terminator});
  keyboard.keys.Type("BROWN");
  keyboard.keys.Press(key::Enter);
  PickFamily(prog);
  EXPECT_EQ(prog.store.FamilyName, "BROWN");
  EXPECT_EQ(dir.Read("KITHLY.NAM"), Names({"BROWN", "JONES", "SMITH"}));
}

}  // namespace
}  // namespace kithly
