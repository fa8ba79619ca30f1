/*
 * Checks on real files what opening and closing a family leave behind. Closing goes by the
 * children index flag held in memory: at 1 the index file stays as it is, at 0 it is rebuilt and
 * the flag and entry count are stored. The tests therefore set that flag just before they close,
 * then read the files' bytes and the screen.
 */
#include <gtest/gtest.h>

#include "app/family.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Int16At;
using test::TestProgram;

// A child of persons 1 and 2, so the children index has two entries.
void WriteSmallFamily(TestProgram& t) {
  Store& s = t.prog.store;
  for (int id = 1; id <= 3; ++id) {
    PersonRecord p;
    p.Id = static_cast<int16_t>(id);
    p.Surname = "DOE";
    if (id == 3) {
      p.FatherId = 1;
      p.MotherId = 2;
    }
    WritePerson(s, p);
  }
  s.Counts.PersonCount = 3;
  WriteCounts(s);
}

TEST(CloseFamily, CurrentChildrenIndexIsLeftAlone) {
  TestProgram t;
  t.OpenFamily();
  WriteSmallFamily(t);
  // Nine bytes, where a rebuild would write 28, so a needless rebuild can't go unnoticed.
  t.dir.Write("TEST.IXC", "untouched");
  t.prog.store.Sort.ChildIndexCurrent = 1;
  CloseFamily(t.prog);
  EXPECT_EQ(t.dir.Read("TEST.IXC"), "untouched");
  EXPECT_EQ(t.Row(5).find("Making Children Index"), std::string::npos);
  // The screen is cleared on grey and framed all the same.
  EXPECT_EQ(t.screen.CharAt(1, 1), 201);
  EXPECT_EQ(t.screen.CellAt(12, 40).bg, 15 % 8);
  EXPECT_EQ(t.screen.CharAt(12, 40), ' ');
  EXPECT_FALSE(t.prog.store.files);
}

TEST(CloseFamily, OutOfDateChildrenIndexIsRebuiltAndMarkedCurrent) {
  TestProgram t;
  t.OpenFamily();
  WriteSmallFamily(t);
  t.prog.store.Sort.ChildIndexCurrent = 0;
  CloseFamily(t.prog);
  EXPECT_EQ(t.Row(5).substr(8, 26), " Making Children Index  #2");
  // Person 3 gives one 14-byte entry under father 1 and one under mother 2; persons 1 and 2 have
  // no parents and add none.
  EXPECT_EQ(t.dir.Read("TEST.IXC").size(), 2u * 14u);
  std::string srt = t.dir.Read("TEST.SRT");
  EXPECT_EQ(Int16At(srt, 0), 1);
  EXPECT_EQ(Int16At(t.dir.Read("TEST.CNT"), 2), 2);
  EXPECT_FALSE(t.prog.store.files);
}

TEST(CloseFamily, RebuildKeepsOtherFlagsAsTheFileHasThem) {
  // A deletion clears PersonIndexCurrent only in memory; the update on
  // closing reads record 1 from the file first.
  TestProgram t;
  t.OpenFamily();
  WriteSmallFamily(t);
  t.prog.store.Sort = SortRecord{0, 0, 1, 0};
  WriteSort(t.prog.store);
  // Memory now holds 0 where the file holds 1, so storing the memory record as it stands would
  // leave 0 at offset 4.
  t.prog.store.Sort.PersonIndexCurrent = 0;
  CloseFamily(t.prog);
  std::string srt = t.dir.Read("TEST.SRT");
  EXPECT_EQ(Int16At(srt, 0), 1);
  EXPECT_EQ(Int16At(srt, 4), 1);
}

TEST(OpenFamily, SettingsHeaderIsRewrittenAndPageLinesCopied) {
  TestProgram t;
  std::string fig(512, '\0');
  fig.replace(0, 12, "XXXXXXXXXXXX");
  fig[12] = 56;
  fig.replace(15, 5, "A.TXT");
  t.dir.Write("TEST.FIG", fig);
  t.OpenFamily();
  // Closing only the files keeps an index rebuild out of the test.
  CloseFamilyFiles(t.prog.store);
  std::string after = t.dir.Read("TEST.FIG");
  EXPECT_EQ(after.substr(0, 12), std::string(12, ' '));
  EXPECT_EQ(after.substr(12), fig.substr(12));
  EXPECT_EQ(t.prog.shell.PageLinesInUse, 56);
}

}  // namespace
}  // namespace kithly
