#include "print/reports.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "print/report_run.h"
#include "print/report_selection.h"
#include "store/record_codec.h"
#include "tests/support/family_fixture.h"
#include "tests/support/printed_lines.h"
#include "tests/support/test_program.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

using test::Cells;
using test::FamilyFixture;
using test::Append;
using test::Cols;
using test::PrintedLines;
using test::TestProgram;
using Lines = std::vector<std::string>;

const std::string kFormFeed = "\x0c";


// The page heading up to the sort line.
Lines Top(int page) {
  return {Cols({{1, "KITHLY from Brackenhill Software"}, {43, "TEST Family"}, {70, "Page " + std::to_string(page) + " "}}),
          "", Cols({{15, "Date: 12-20-2026"}, {43, "Time: 10:30:00"}}), ""};
}

const Lines kPersonsTitle = {"(Print Option W) ------ INDEX of Persons", "",
                             " Count    Id Surname        Given Names   Sex Birth Date  Death Date", ""};

// A heading of report W by id with the id limits as stored.
Lines ByIdHeading(int page, const std::string& from, const std::string& to) {
  Lines l = Top(page);
  Append(l, {Cols({{15, "By Id: "}}), "", Cols({{15, "From Id: " + from}, {43, "To: " + to}}), ""});
  Append(l, kPersonsTitle);
  return l;
}

// One line of report W for a fixture person without a death.
std::string WLine(int count, int id, const std::string& surname, const std::string& given, const std::string& birth) {
  return Picture("######", count) + Picture("######", id) + " " + Fit(surname, 15) + Fit(given, 15) + " " + "  " +
         birth + "  ";
}

struct ReportsTest : ::testing::Test {
  ReportsTest() {
    t.OpenFamily();
    for (int i = 1; i <= 14; ++i) f.Person("DOE", "SON" + std::to_string(i), static_cast<int16_t>(1900 + i));
  }
  std::string Given(int id) { return "SON" + std::to_string(id); }
  std::string Birth(int id) { return "01/02/" + std::to_string(1900 + id); }
  std::string Line(int count, int id) { return WLine(count, id, "DOE", Given(id), Birth(id)); }
  // The selection keys for report W in the order `sort`, then the limits
  // typed (each followed by Enter) and the printer; the next selection is
  // left with Esc.
  void Report(const std::string& sort, std::initializer_list<std::string> limits = {}) {
    t.keys.Type("W" + sort);
    for (const std::string& l : limits) {
      t.keys.Type(l);
      t.keys.Press(key::Enter);
    }
    t.keys.Press(key::CtrlEnd);
    t.keys.Type("P");
    t.keys.Pause();
    t.keys.Press(key::Esc);
  }
  Lines Run() {
    RunReports(t.prog);
    return PrintedLines(t.printer.Bytes());
  }
  TestProgram t;
  FamilyFixture f{t};
};

TEST_F(ReportsTest, AnIdRangePrintsOnlyThePersonsInIt) {
  f.Save();
  Report("I", {"10", "12"});
  Lines want = ByIdHeading(1, "10   ", "12   ");
  Append(want, {Line(10, 10), Line(11, 11), Line(12, 12), kFormFeed});
  EXPECT_EQ(Run(), want);
}

// The walk by id stops at the upper limit: a damaged record past it whose
// Id field falls within the limits is not read into the report.
TEST_F(ReportsTest, TheWalkByIdEndsAtTheUpperLimit) {
  f.Save();
  PersonRecord stray = f.Rec(13);
  stray.Id = 11;
  WriteRecord(t.prog.store.files->PER, 13, stray);
  Report("I", {"10", "12"});
  Lines want = ByIdHeading(1, "10   ", "12   ");
  Append(want, {Line(10, 10), Line(11, 11), Line(12, 12), kFormFeed});
  EXPECT_EQ(Run(), want);
}

// A negative lower id is refused where it is typed, so no walk starts from
// it (one from -5 would read record -5); the limit typed after it is the
// one the walk starts from.
TEST_F(ReportsTest, AWalkFromANegativeIdIsRefusedAtTheSelection) {
  f.Save();
  const int beeps = t.screen.Beeps();
  Report("I", {"-5", "\b\b12", "13"});
  Lines want = ByIdHeading(1, "12   ", "13   ");
  Append(want, {Line(12, 12), Line(13, 13), kFormFeed});
  EXPECT_EQ(Run(), want);
  EXPECT_EQ(t.screen.Beeps(), beeps + 1);
}

TEST_F(ReportsTest, BlankIdLimitsPrintEveryPersonAndTheHeadingShowsTheBounds) {
  f.Save();
  Report("I");
  Lines want = ByIdHeading(1, "1", " 14");
  for (int id = 1; id <= 14; ++id) want.push_back(Line(id, id));
  want.push_back(kFormFeed);
  EXPECT_EQ(Run(), want);
  EXPECT_EQ(IdLimitText(t.prog.selection.FromId), "1");
  EXPECT_EQ(IdLimitText(t.prog.selection.ToId), " 14");
}

// A typed 0 is no limit, as a blank one: both are filled in by the run.
TEST_F(ReportsTest, TypedZeroIdLimitsAreFilledInAsBlankOnesAre) {
  f.Save();
  Report("I", {"0", "0"});
  Lines want = ByIdHeading(1, "1", " 14");
  for (int id = 1; id <= 14; ++id) want.push_back(Line(id, id));
  want.push_back(kFormFeed);
  EXPECT_EQ(Run(), want);
}

TEST_F(ReportsTest, TheDefaultUpperIdLimitKeepsEveryDigitOfAFiveDigitCount) {
  f.Save();
  // Only the count matters here: the walk stops at the file's persons.
  t.prog.store.Counts.PersonCount = 12345;
  t.keys.Type("WI");
  t.keys.Press(key::CtrlEnd);
  t.keys.Type("P");
  t.keys.Press(key::Esc);  // the first poll: the report stops at once
  t.keys.Pause();
  t.keys.Press(key::Esc);
  RunReports(t.prog);
  EXPECT_EQ(IdLimitText(t.prog.selection.ToId), "12345");
}

// The heading's id line prints each limit's own text, a blank one as five
// blanks, and is left out only when both limits are blank (0 is not).
TEST_F(ReportsTest, TheHeadingPrintsEachIdLimitInItsOwnForm) {
  const struct {
    IdLimit from, to;
    Lines idLines;
  } cases[] = {
      {IdLimit{}, IdLimit{}, {}},
      {IdLimit::Typed("     "), IdLimit{}, {}},
      {IdLimit{}, IdLimit::Typed("0    "), {std::string(14, ' ') + "From Id:      " + std::string(14, ' ') + "To: 0    ", ""}},
      {IdLimit::Typed("007  "), IdLimit{}, {std::string(14, ' ') + "From Id: 007  " + std::string(14, ' ') + "To:      ", ""}},
      {IdLimit::FirstId(), IdLimit::Count(12345), {std::string(14, ' ') + "From Id: 1" + std::string(18, ' ') + "To: 12345", ""}},
  };
  for (const auto& c : cases) {
    t.prog.selection.ReportLetter = 'W';
    t.prog.selection.SortKey = SortOrder::Id;
    t.prog.selection.FromId = c.from;
    t.prog.selection.ToId = c.to;
    t.printer.Clear();
    {
      ReportRun run(t.prog);
      run.PrintPageHeading();
      run.job.Finish();
    }
    Lines want = Top(1);
    Append(want, {Cols({{15, "By Id: "}}), ""});
    Append(want, c.idLines);
    Append(want, kPersonsTitle);
    want.push_back(kFormFeed);
    EXPECT_EQ(PrintedLines(t.printer.Bytes()), want) << IdLimitText(c.from) << "|" << IdLimitText(c.to);
  }
}

TEST_F(ReportsTest, PersonsPassTheLimitsInTheirOrder) {
  f.Save();
  ReportSelection sel;
  sel.FromId = IdLimit::Typed("2");
  sel.ToId = IdLimit::Typed("5");
  PersonRecord p;
  p.Id = 3;
  p.Surname = Fit("MILLER", 15);
  p.BirthYear = 1900;
  p.BirthMonth = 6;
  p.BirthDay = 15;
  DeathRecord d;
  const struct {
    const char* what;
    void (*limit)(ReportSelection&);
    int birthYear, deathYear;
    bool passes;
  } cases[] = {
      {"no limit", [](ReportSelection&) {}, 1900, 0, true},
      {"id above", [](ReportSelection& s) { s.ToId = IdLimit::Typed("2"); }, 1900, 0, false},
      {"id below", [](ReportSelection& s) { s.FromId = IdLimit::Typed("4"); }, 1900, 0, false},
      {"surname before", [](ReportSelection& s) { s.FromSurname = Fit("MILLERS", 15); }, 1900, 0, false},
      {"surname from its start", [](ReportSelection& s) { s.FromSurname = Fit("MIL", 15); }, 1900, 0, true},
      {"surname after", [](ReportSelection& s) { s.ToSurname = Fit("MIL", 15); }, 1900, 0, false},
      {"surname up to itself", [](ReportSelection& s) { s.ToSurname = Fit("MILLER", 15); }, 1900, 0, true},
      {"lower birth, same day", [](ReportSelection& s) { s.FromBirth = {6, 15, 1900}; }, 1900, 0, true},
      {"lower birth, a day later", [](ReportSelection& s) { s.FromBirth = {6, 16, 1900}; }, 1900, 0, false},
      {"lower birth drops year 0", [](ReportSelection& s) { s.FromBirth = {1, 1, 1800}; }, 0, 0, false},
      {"upper birth keeps year 0", [](ReportSelection& s) { s.ToBirth = {1, 1, 1800}; }, 0, 0, true},
      {"upper birth, a month earlier", [](ReportSelection& s) { s.ToBirth = {5, 30, 1900}; }, 1900, 0, false},
      {"lower death drops year 0", [](ReportSelection& s) { s.FromDeath = {1, 1, 1800}; }, 1900, 0, false},
      {"lower death", [](ReportSelection& s) { s.FromDeath = {1, 1, 1950}; }, 1900, 1950, true},
      {"upper death keeps year 0", [](ReportSelection& s) { s.ToDeath = {1, 1, 1800}; }, 1900, 0, true},
      {"upper death", [](ReportSelection& s) { s.ToDeath = {12, 31, 1949}; }, 1900, 1950, false},
  };
  for (const auto& c : cases) {
    ReportSelection s = sel;
    c.limit(s);
    p.BirthYear = static_cast<int16_t>(c.birthYear);
    d.DeathYear = static_cast<int16_t>(c.deathYear);
    d.DeathMonth = d.DeathYear ? 1 : 0;
    d.DeathDay = d.DeathYear ? 1 : 0;
    EXPECT_EQ(PassesLimits(s, p, d), c.passes) << c.what;
  }
}

TEST_F(ReportsTest, TheSurnameWalkEndsAfterTheFirstSurnamePastTheUpperLimit) {
  // A persons index out of order: the walk trusts its order and ends at
  // the first surname past the limit.
  f.Save();
  Store& s = t.prog.store;
  const char* surnames[] = {"ADAMS", "BROWN", "CLARK", "BAKER"};
  for (int i = 0; i < 4; ++i) {
    PersonRecord& p = f.Rec(i + 1);
    p.Surname = Fit(surnames[i], 15);
    WritePerson(s, p);
    PersonIndexEntry e;
    e.Surname = p.Surname;
    e.GivenNames = p.GivenNames;
    e.PersonId = p.Id;
    WriteRecord(s.files->IXP, i + 1, e);
  }
  Report("N", {"", "", "B", "BZ"});
  Lines want = Top(1);
  Append(want, {Cols({{15, "By Surname: "}}), "", Cols({{15, "From Id: 1"}, {43, "To:  14"}}), "",
                Cols({{15, "From Surname: " + Fit("B", 15)}, {57, "To: " + Fit("BZ", 15)}}), ""});
  Append(want, kPersonsTitle);
  Append(want, {WLine(2, 2, "BROWN", Given(2), Birth(2)), kFormFeed});
  EXPECT_EQ(Run(), want);
}

TEST_F(ReportsTest, ADriverStartsAPageAtPAndEndsAtE) {
  f.Save();
  t.dir.Write("TEST.DRI", Fit("KIN", 8));
  const std::string purpose = Fit("the three of them", 40);
  t.dir.Write("KIN.DRI", purpose + "3    " + "     " + "99   " + "P    " + "1    " + "E    " + "2    ");
  auto heading = [&](int page) {
    Lines l = Top(page);
    Append(l, {Cols({{15, "By Printer Driver: KIN     "}}), "", Cols({{15, "Purpose: " + purpose}}), ""});
    Append(l, kPersonsTitle);
    return l;
  };
  Lines want = heading(1);
  want.push_back(Line(1, 3));  // the entry number counts
  want.push_back(kFormFeed);   // "P"
  Append(want, heading(2));
  want.push_back(Line(5, 1));
  want.push_back(kFormFeed);  // the end of the report at "E"
  t.keys.Type("WD");
  t.keys.Press(key::Enter);  // KIN, the list's first name
  t.keys.Type("P");
  t.keys.Pause();
  t.keys.Press(key::Esc);
  EXPECT_EQ(Run(), want);
  EXPECT_EQ(t.prog.selection.Purpose, purpose);
}

TEST_F(ReportsTest, ADriverWithoutItsFileIsToldAndNothingIsPrintedOrCreated) {
  f.Save();
  for (const std::string& bytes : {std::string(), std::string("short")}) {
    t.dir.Write("TEST.DRI", Fit("KIN", 8));
    if (!bytes.empty()) t.dir.Write("KIN.DRI", bytes);
    t.keys.Type("WD");
    t.keys.Press(key::Enter);
    t.keys.Type("D");
    t.keys.Type("out.txt");
    t.keys.Press(key::Enter);
    t.keys.Pause();
    t.keys.Press('x');  // the message's key
    t.keys.Press(key::Esc);
    RunReports(t.prog);
    EXPECT_TRUE(t.printer.Bytes().empty());
    EXPECT_EQ(t.dir.Exists("KIN.DRI"), !bytes.empty());
    EXPECT_EQ(t.dir.Read("out.txt"), "");
    // The redirection ended with the report: the next job goes to the printer.
    EXPECT_FALSE(t.prog.printing.ToFile());
  }
}

// A driver file that is no plain file is told of as the family picker
// tells of a family's, not as a missing one, and the program goes on.
TEST_F(ReportsTest, ADriverFileThatIsNoPlainFileIsToldOfAndNothingIsPrinted) {
  f.Save();
  t.dir.Write("ELSE.DRI", Fit("KEPT", 40));
  const struct {
    const char* name;
    FileKind kind;
    const char* text;
  } cases[] = {{"LINK", FileKind::Link, "a symbolic link"},
               {"FOLDER", FileKind::Folder, "a folder"},
               {"FIFO", FileKind::Fifo, "a FIFO"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file = std::string(c.name) + ".DRI";
    MemoryFileSystem& fs = t.dir.Memory();
    if (c.kind == FileKind::Link) {
      fs.MakeLink(file, "ELSE.DRI");
    } else if (c.kind == FileKind::Folder) {
      fs.MakeFolder(file);
    } else {
      fs.MakeNode(file, c.kind);
    }
    t.dir.Write("TEST.DRI", Fit(c.name, 8));
    t.keys.Type("WD");
    t.keys.Press(key::Enter);
    t.keys.Type("P");
    t.keys.Pause();
    EXPECT_TRUE(test::RunsOutOfKeys([&] { RunReports(t.prog); }));  // at the message
    const std::string message = file + " is " + c.text + " - KITHLY opens only plain files";
    EXPECT_EQ(t.Row(22).substr(2, message.size() + 1), message + " ");
    EXPECT_EQ(t.terminator.terminations, 0);
    EXPECT_TRUE(t.printer.Bytes().empty());
    EXPECT_EQ(t.dir.Read("ELSE.DRI"), Fit("KEPT", 40));
  }
}

TEST_F(ReportsTest, ABlankDriverNamePrintsNothingAndEndsTheDiskFileOutput) {
  f.Save();
  t.keys.Type("WD");
  t.keys.Press(key::Enter);  // an empty list and a blank name: no driver
  t.keys.Type("D");
  t.keys.Type("out.txt");
  t.keys.Press(key::Enter);
  t.keys.Pause();
  t.keys.Press(key::Esc);
  RunReports(t.prog);
  EXPECT_TRUE(t.printer.Bytes().empty());
  EXPECT_EQ(t.dir.Read("out.txt"), "");
  EXPECT_FALSE(t.prog.printing.ToFile());
  EXPECT_EQ(t.dir.Read("TEST.DRI"), "");
}

TEST_F(ReportsTest, PageBreaksComeOnlyWhenPagesAreCounted) {
  for (int i = 15; i <= 60; ++i) f.Person("DOE", "SON" + std::to_string(i), static_cast<int16_t>(1900 + i));
  f.Save();
  // No page lines: one heading however long the report.
  Report("I");
  Lines want = ByIdHeading(1, "1", " 60");
  for (int id = 1; id <= 60; ++id) want.push_back(Line(id, id));
  want.push_back(kFormFeed);
  EXPECT_EQ(Run(), want);

  // 56 lines: the line that makes 57 is followed by the next page.
  t.printer.Clear();
  t.prog.shell.PageLinesInUse = 56;
  Report("I");
  want = ByIdHeading(1, "1", " 60");
  for (int id = 1; id <= 45; ++id) want.push_back(Line(id, id));
  want.push_back(kFormFeed);
  Append(want, ByIdHeading(2, "1", " 60"));
  for (int id = 46; id <= 60; ++id) want.push_back(Line(id, id));
  want.push_back(kFormFeed);
  EXPECT_EQ(Run(), want);
}

TEST_F(ReportsTest, AKeyDuringTheReportEndsItAndTheSelectionComesBack) {
  f.Save();
  t.keys.Type("WI");
  t.keys.Press(key::CtrlEnd);
  t.keys.Type("P");
  t.keys.Press(key::Down);  // the stop key, taken whole
  t.keys.Pause();
  t.keys.Press(key::Esc);
  Lines want = ByIdHeading(1, "1", " 14");
  want.push_back(kFormFeed);
  EXPECT_EQ(Run(), want);
  EXPECT_EQ(Cells(t, 18, 8, 13), "Select Report");
  EXPECT_EQ(t.keys.Pending(), 0u);
}

TEST_F(ReportsTest, ReportYByIdListsEveryMarriageOnceUpToTheMarriageCount) {
  const int a = f.Person("ADAMS", "JOHN"), b = f.Person("BROWN", "MARY");
  f.Marriage(static_cast<int16_t>(a), static_cast<int16_t>(b), 1920);
  f.Marriage(0, static_cast<int16_t>(b), 1925);
  f.Save();
  // More marriages than persons: the blank upper limit still lists them all.
  t.prog.store.Counts.PersonCount = 1;
  MarriageRecord m;
  m.MarriageNumber = 3;
  WriteMarriage(t.prog.store, 3, m);
  t.prog.store.Counts.MarriageCount = 3;
  t.keys.Type("YI");
  t.keys.Press(key::CtrlEnd);
  t.keys.Type("P");
  t.keys.Pause();
  t.keys.Press(key::Esc);
  const Lines got = Run();
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(IdLimitText(t.prog.selection.ToId), " 3");
  // Every marriage number appears once, in order.
  Lines numbers;
  for (const std::string& l : got)
    if (l.size() >= 6 && l.substr(0, 6) != "KITHLY" && l.substr(0, 6) == Picture("######", RoundedLeadingNumber(l.substr(0, 6))) &&
        RoundedLeadingNumber(l.substr(0, 6)) > 0)
      numbers.push_back(l.substr(0, 6));
  EXPECT_EQ(numbers, (Lines{"     1", "     2", "     3"}));
}

}  // namespace
}  // namespace kithly
