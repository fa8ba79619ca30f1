#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "print/report_run.h"
#include "store/store.h"
#include "tests/support/descendants.h"
#include "tests/support/family_fixture.h"
#include "tests/support/printed_lines.h"

namespace kithly {
namespace {

using test::Append;
using test::Cols;
using test::FamilyFixture;
using test::PrintedLines;
using test::TestProgram;
using Lines = std::vector<std::string>;

const std::string kFormFeed = "\x0c";

// A labelled line: the label at column 15, the value after it.
std::string L(const std::string& label, const std::string& value) { return Cols({{15, label + value}}); }

Lines Title(const std::string& title) { return {"\x1b" "E" + title, "\x1b" "F"}; }
const Lines kWideRule = {"", std::string(71, '-'), ""};
const Lines kNarrowRule = {"", L("", std::string(50, '-')), ""};

Lines Place(const std::string& label, const std::string& date, const std::string& city = "",
            const std::string& county = "", const std::string& state = "") {
  return {"", L(label, date), L("         City: ", Fit(city, 10)), L("       County: ", Fit(county, 10)),
          L("State/Country: ", Fit(state, 10))};
}

// The Personal Information lines of report P, up to the parents.
Lines Personal(const std::string& id, const std::string& surname, const std::string& given, const std::string& sex) {
  Lines lines = kWideRule;
  Append(lines, Title("Personal Information"));
  Append(lines, {L("           Id: ", id), L("      Surname: ", Fit(surname, 15)),
                 L("  Given Names: ", Fit(given, 15)), L("          Sex: ", sex), L("         Code: ", " "),
                 L("       Status: ", " ")});
  return lines;
}

// The parts of a report body one after the other.
Lines Join(std::initializer_list<Lines> parts) {
  Lines lines;
  for (const Lines& part : parts) Append(lines, part);
  return lines;
}

// An empty line, an emphasized section title and the section's lines.
Lines Section(const std::string& title, const Lines& lines) { return Join({{""}, Title(title), lines}); }

// The whole report P body of JOHN ADAMS (1).
Lines JohnPersonal() {
  return Join({Personal("(1)", "ADAMS", "JOHN", "M"),
               {"", L("       Father: ", "(4) ADAMS, OLD"), "", L("       Mother: ", "(5) CLARK, EVE")},
               Place("   Birth Date: ", "01/02/1850", "YORK", "", "PA"), Place("   Death Date: ", "03/04/1920", "DOVER"),
               Place("  Burial Date: ", "05/06/1921", "LEEDS")});
}

// The heading of a report by id with no limits, for the family TEST.
Lines Heading(int page, const std::string& title) {
  return {Cols({{1, "KITHLY from Brackenhill Software"}, {43, "TEST Family"}, {70, "Page " + std::to_string(page) + " "}}),
          "",
          Cols({{15, "Date: 12-20-2026"}, {43, "Time: 10:30:00"}}),
          "",
          L("By Id: ", ""),
          "",
          title,
          ""};
}

// The Adams family with JOHN buried in 1921 (death record 1).
void AdamsBuried(FamilyFixture& f) {
  test::AdamsFamily(f);
  f.Burial(1, 1921);
}

// Note lines 1, 2, ... written as records 1, 2, ... with the given links.
void Notes(TestProgram& t, int owner, const std::vector<int16_t>& next) {
  Store& s = t.prog.store;
  for (size_t i = 0; i < next.size(); ++i) {
    NoteRecord n;
    n.OwnerId = static_cast<int16_t>(owner);
    n.LineNumber = static_cast<int16_t>(i + 1);
    n.NoteText = Fit("LINE " + std::to_string(i + 1), 73);
    n.NextNote = next[i];
    WriteNote(s, static_cast<int>(i + 1), n);
  }
  s.Counts.NoteCount = static_cast<int16_t>(next.size());
}

std::string NoteLine(int n) { return "   " + std::to_string(n) + ") " + Fit("LINE " + std::to_string(n), 73); }

// A run of one report over the given persons, with no page heading; the
// printed lines without the closing form feed.
Lines Body(TestProgram& t, const std::string& letter, std::initializer_list<int> ids, int pageLines = 0,
           int reportLines = 0) {
  t.prog.selection.ReportLetter = letter[0];
  t.prog.shell.PageLinesInUse = static_cast<int16_t>(pageLines);
  t.printer.Clear();
  Lines lines;
  {
    ReportRun run(t.prog);
    run.ReportLines = reportLines;
    for (int id : ids) {
      run.WalkPosition = id;
      NamedPerson n;
      ReadNamedPerson(t.prog.store, id, n);
      PrintPersonBody(run, n);
    }
    run.job.Finish();
  }
  lines = PrintedLines(t.printer.Bytes());
  EXPECT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), kFormFeed);
  if (!lines.empty()) lines.pop_back();
  return lines;
}

TEST(PersonReport, PrintsParentsDeathAndBurialWhenKnown) {
  TestProgram t;
  FamilyFixture f(t);
  AdamsBuried(f);
  f.Save();
  EXPECT_EQ(Body(t, "P", {1}), JohnPersonal());
}

// MARY has no parents and no death record; ANN, printed after JOHN, has no
// father, and her mother stands above the person count.
TEST(PersonReport, LeavesOutWhatIsNotKnownAndNothingCarriesOver) {
  TestProgram t;
  FamilyFixture f(t);
  AdamsBuried(f);
  f.Rec(3).FatherId = 0;
  f.Save();
  f.Rec(3).MotherId = 9;
  WritePerson(t.prog.store, f.Rec(3));
  Lines mary = Personal("(2)", "BAKER", "MARY", "F");
  Append(mary, Place("   Birth Date: ", "01/02/1855"));
  EXPECT_EQ(Body(t, "P", {2}), mary);

  const Lines both = Body(t, "P", {1, 3});
  Lines ann = Personal("(3)", "ADAMS", "ANN", "F");
  Append(ann, {"", L("       Mother: ", "(9) ")});
  Append(ann, Place("   Birth Date: ", "01/02/1880"));
  ASSERT_GE(both.size(), ann.size());
  EXPECT_EQ(Lines(both.end() - static_cast<long>(ann.size()), both.end()), ann);
}

TEST(DeathReport, PrintsTheDeathAndBurialOfTheCountedDeathRecord) {
  TestProgram t;
  FamilyFixture f(t);
  AdamsBuried(f);
  f.Save();
  Lines expected = kNarrowRule;
  Append(expected, Title("Death Information"));
  Append(expected, {L("Record Number: ", "(1)"), L("           Of: ", "(1) ADAMS, JOHN")});
  Append(expected, Place("   Death Date: ", "03/04/1920", "DOVER"));
  Append(expected, Place("  Burial Date: ", "05/06/1921", "LEEDS"));
  EXPECT_EQ(Body(t, "Q", {1}), expected);
}

TEST(DeathReport, PrintsNothingWithoutAUsableDeathRecordOrADeathYear) {
  struct Case {
    const char* name;
    int16_t deathRecord;  // person 2's DeathRecordNumber
  };
  // Death record 1 is JOHN's; record 2 holds a burial only.
  for (const Case& c : {Case{"no death record", 0}, Case{"a death year of 0", 2}, Case{"above the death count", 3},
                        Case{"negative", -1}}) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    FamilyFixture f(t);
    AdamsBuried(f);
    f.Burial(2, 1900);
    f.Save();
    f.Rec(2).DeathRecordNumber = c.deathRecord;
    WritePerson(t.prog.store, f.Rec(2));
    DeathRecord beyond;  // in the file, but not counted
    beyond.DeathYear = 1950;
    WriteDeath(t.prog.store, 3, beyond);
    EXPECT_EQ(Body(t, "Q", {2}), Lines{});
  }
}

TEST(DeathReport, BurialBlockOnlyWhenItsYearIsKnown) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850, 0, 0, 1920);
  f.Save();
  Lines expected = kNarrowRule;
  Append(expected, Title("Death Information"));
  Append(expected, {L("Record Number: ", "(1)"), L("           Of: ", "(1) ADAMS, JOHN")});
  Append(expected, Place("   Death Date: ", "03/04/1920", "DOVER"));
  EXPECT_EQ(Body(t, "Q", {1}), expected);
}

// The section of report S for ANN (3), with the parent printed first.
Lines AnnSection(const std::string& first, const std::string& second) {
  Lines lines = kNarrowRule;
  Append(lines, Title("Children Information"));
  Append(lines, {first, ""});
  if (!second.empty()) Append(lines, {second, ""});
  Append(lines, {L("     Child Id: ", "(3)"), L("         Name: ", "ADAMS, ANN")});
  Append(lines, Place("   Birth Date: ", "01/02/1880"));
  return lines;
}

TEST(ChildrenReport, LabelsEachParentByItsSex) {
  const std::string father = "       Father: ", mother = "       Mother: ";
  struct Case {
    const char* sex;
    const std::string& label;
  };
  for (const Case& c : {Case{"M", father}, Case{"F", mother}, Case{" ", mother}}) {
    SCOPED_TRACE(std::string("sex '") + c.sex + "'");
    TestProgram t;
    FamilyFixture f(t);
    AdamsBuried(f);
    f.Rec(1).Sex = c.sex;
    f.Save();
    EXPECT_EQ(Body(t, "S", {1}), AnnSection(L(c.label, "(1) ADAMS, JOHN"), L(mother, "(2) BAKER, MARY")));
    EXPECT_EQ(Body(t, "S", {2}), AnnSection(L(mother, "(2) BAKER, MARY"), L(c.label, "(1) ADAMS, JOHN")));
  }
}

TEST(ChildrenReport, AChildWithOneParentHasNoLineForTheOther) {
  TestProgram t;
  FamilyFixture f(t);
  AdamsBuried(f);
  f.Rec(3).MotherId = 0;
  f.Save();
  EXPECT_EQ(Body(t, "S", {1}), AnnSection(L("       Father: ", "(1) ADAMS, JOHN"), ""));
  EXPECT_EQ(Body(t, "S", {2, 3}), Lines{});  // no children
}

TEST(NotesReport, FollowsTheChainAndEndsAtALoopOrALinkPastTheCount) {
  struct Case {
    const char* name;
    std::vector<int16_t> next;  // NextNote of records 1, 2, ...
    std::vector<int> printed;   // line numbers printed
  };
  for (const Case& c : {Case{"a chain of three", {2, 3, 0}, {1, 2, 3}}, Case{"a loop back to the first", {2, 1}, {1, 2}},
                        Case{"a link past the note count", {3, 1}, {1}}}) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    FamilyFixture f(t);
    AdamsBuried(f);
    f.Rec(1).FirstNote = 1;
    f.Save();
    Notes(t, 1, c.next);
    Lines expected = kNarrowRule;
    Append(expected, Title("Note Information"));
    Append(expected, {L("Notes of: ", "(1) ADAMS, JOHN"), ""});
    for (int n : c.printed) expected.push_back(NoteLine(n));
    EXPECT_EQ(Body(t, "U", {1}), expected);
  }
}

TEST(NotesReport, PrintsNothingForAPersonWithoutNotes) {
  TestProgram t;
  FamilyFixture f(t);
  AdamsBuried(f);
  f.Save();
  Notes(t, 1, {0});
  EXPECT_EQ(Body(t, "U", {1, 2}), Lines{});
}

// JOHN's whole V body: his personal lines, his entries in index order and
// his notes; MARY's entries that follow in the index are not his.
TEST(PersonFamilyReport, PrintsTheEntriesInIndexOrderThenTheNotes) {
  TestProgram t;
  FamilyFixture f(t);
  AdamsBuried(f);
  f.Rec(1).FirstNote = 1;
  f.marriages[0].MarriageCity = Fit("HULL", 10);
  f.Save();
  Notes(t, 1, {0});
  const Lines expected = Join(
      {JohnPersonal(),
       Section("Marriage Information", Join({{L("Record Number: ", "(1)"), L("           To: ", "(2) BAKER, MARY")},
                                             Place("Marriage Date: ", "06/07/1879", "HULL")})),
       Section("Child Information", Join({{L("        Child: ", "(3) ADAMS, ANN")}, Place("   Birth Date: ", "01/02/1880")})),
       Section("Divorce Information", Join({{L("Record Number: ", "(1)"), L("         From: ", "(2) BAKER, MARY")},
                                            Place(" Divorce Date: ", "08/09/1885")})),
       Section("Note Information", {NoteLine(1)})});
  EXPECT_EQ(Body(t, "V", {1}), expected);
}

TEST(PersonFamilyReport, NotesArePrintedAlsoWithoutIndexEntries) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "OLD", 1820);
  f.Rec(1).FirstNote = 1;
  f.Save();
  Notes(t, 1, {0});
  const Lines expected = Join({Personal("(1)", "ADAMS", "OLD", " "), Place("   Birth Date: ", "01/02/1820"),
                               Section("Note Information", {NoteLine(1)})});
  EXPECT_EQ(Body(t, "V", {1}), expected);
}

// Entries that name records past the counts print their numbers with blank
// fields, and a spouse Id 0 prints no To line.
TEST(PersonFamilyReport, EntriesPastTheCountsReadNothing) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "OLD", 1820);
  f.Save();
  Store& s = t.prog.store;
  auto entry = [&](int n, int16_t kind, int16_t record, int16_t spouse) {
    ChildIndexEntry e;
    e.PId1 = 1;
    e.FileKind = kind;
    e.RecordNumber = record;
    e.PId2 = spouse;
    WriteRecord(s.files->IXC, n, e);
  };
  entry(1, 1, 7, 0);
  entry(2, 2, 8, 0);
  entry(3, 3, 9, 12);
  f.Rec(1).SetFirstChild(1);
  WritePerson(s, f.Rec(1));
  s.Counts.SetChildEntries(3);
  MarriageRecord m;  // in the file, but not counted
  m.MarriageYear = 1900;
  WriteMarriage(s, 7, m);
  const std::string unknown = "  /  /    ";
  const Lines expected = Join(
      {Personal("(1)", "ADAMS", "OLD", " "), Place("   Birth Date: ", "01/02/1820"),
       Section("Marriage Information", Join({{L("Record Number: ", "(7)")}, Place("Marriage Date: ", unknown)})),
       Section("Child Information", Join({{L("        Child: ", "(8) ")}, Place("   Birth Date: ", unknown)})),
       Section("Divorce Information", Join({{L("Record Number: ", "(9)"), L("         From: ", "(12) ")},
                                            Place(" Divorce Date: ", unknown)}))});
  EXPECT_EQ(Body(t, "V", {1}), expected);
}

TEST(PersonIndexReport, PrintsTheDeathColumnOnlyForAKnownDeathYear) {
  TestProgram t;
  FamilyFixture f(t);
  AdamsBuried(f);
  f.Save();
  const std::string john = "     1     1 " + Fit("ADAMS", 15) + Fit("JOHN", 15) + "M  01/02/1850  03/04/1920";
  const std::string mary = "     2     2 " + Fit("BAKER", 15) + Fit("MARY", 15) + "F  01/02/1855  ";
  EXPECT_EQ(Body(t, "W", {1, 2}), (Lines{john, mary}));
  // By driver the count is the entry number: the record number less 8.
  t.prog.selection.SortKey = SortOrder::Driver;
  t.prog.selection.ReportLetter = 'W';
  t.printer.Clear();
  {
    ReportRun run(t.prog);
    run.WalkPosition = 11;
    NamedPerson n;
    ReadNamedPerson(t.prog.store, 2, n);
    PrintPersonBody(run, n);
    run.job.Finish();
  }
  EXPECT_EQ(PrintedLines(t.printer.Bytes()), (Lines{"     3" + mary.substr(6), kFormFeed}));
}

TEST(MarriageIndexReport, ListsEachMarriageOfAPersonAndNothingWithoutOne) {
  TestProgram t;
  FamilyFixture f(t);
  AdamsBuried(f);
  f.Person("ADAMS", "SECONDWIFENAME", 1860);  // 6
  f.Marriage(1, 6, 1890);
  f.Save();
  const std::string second = Cols({{1, "     2"}, {9, "(1)"}, {16, "ADAMS          "}, {31, "JOHN        "},
                                   {44, "(6)"}, {51, "ADAMS          "}, {66, "SECONDWIFENA"}});
  const std::string first = Cols({{1, "     1"}, {9, "(1)"}, {16, "ADAMS          "}, {31, "JOHN        "},
                                  {44, "(2)"}, {51, "BAKER          "}, {66, "MARY        "}});
  EXPECT_EQ(Body(t, "Y", {1, 3, 4}), (Lines{first, second}));
}

TEST(MarriageIndexReport, APartyWithIdZeroLeavesItsColumnsEmpty) {
  TestProgram t;
  FamilyFixture f(t);
  AdamsBuried(f);
  f.Save();
  NamedPerson john, none, beyond;
  ReadNamedPerson(t.prog.store, 1, john);
  ReadNamedPerson(t.prog.store, 99, beyond);
  t.printer.Clear();
  {
    ReportRun run(t.prog);
    PrintMarriageLine(run, 4, john, none);
    PrintMarriageLine(run, 5, none, john);
    PrintMarriageLine(run, 6, beyond, none);
    run.job.Finish();
  }
  const std::string johnFirst = Cols({{1, "     4"}, {9, "(1)"}, {16, "ADAMS          "}, {31, "JOHN        "}});
  const std::string johnSecond = Cols({{1, "     5"}, {44, "(1)"}, {51, "ADAMS          "}, {66, "JOHN        "}});
  const std::string unread = Cols({{1, "     6"}, {9, "(99)"}, {16, std::string(27, ' ')}});
  EXPECT_EQ(PrintedLines(t.printer.Bytes()), (Lines{johnFirst, johnSecond, unread, kFormFeed}));
}

// The line made in place against the same line made of the print job's
// pieces, over parties known and not, read and not, ids of every size and
// names shorter and longer than their columns, and marriage numbers too
// wide for their picture.
TEST(MarriageIndexReport, TheLineMadeInPlaceIsTheLineOfThePrintJobsPieces) {
  TestProgram t;
  t.OpenFamily();
  std::mt19937 rng(5);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto text = [&] {
    std::string s(static_cast<size_t>(pick(0, 20)), ' ');
    for (char& c : s) c = static_cast<char>(pick(' ', 'Z'));
    return s;
  };
  auto party = [&] {
    NamedPerson p;
    p.id = pick(0, 3) == 0 ? pick(-3, 1) : pick(-2000000000, 2000000000) / (1 << pick(0, 30));
    p.read = pick(0, 1) == 1;
    p.person.Id = static_cast<int16_t>(pick(-32768, 32767));
    p.person.Surname = text();
    p.person.GivenNames = text();
    return p;
  };
  ReportRun run(t.prog);
  for (int i = 0; i < 3000; ++i) {
    const int number = pick(0, 9) == 0 ? pick(-9999999, 9999999) : pick(-32768, 32767);
    const NamedPerson first = party(), spouse = party();
    PrintMarriageLine(run, number, first, spouse);
    run.job.AddPicture(6, number);
    for (const auto& [p, columns] : {std::pair{&first, std::array{9, 16, 31}}, std::pair{&spouse, std::array{44, 51, 66}}}) {
      if (!p->Known()) continue;
      run.job.At(columns[0], "(").AddNumber(p->ShownId()).Add(")");
      run.job.At(columns[1], {}).AddFit(p->person.Surname, 15).At(columns[2], {}).AddFit(p->person.GivenNames, 12);
    }
    run.job.EndLine();
  }
  run.job.Finish();
  const Lines lines = PrintedLines(t.printer.Bytes());
  ASSERT_EQ(lines.size(), 2 * 3000 + 1);
  for (size_t i = 0; i + 1 < lines.size(); i += 2) ASSERT_EQ(lines[i], lines[i + 1]) << i;
}

// With 56 lines to the page, a P section needs more than 28 lines used to
// start a new page, a Q section more than 42.
TEST(ReportBodyPages, ASectionStartsANewPageInTheLowerPartOfAPage) {
  struct Case {
    const char* letter;
    int linesUsed;
    bool newPage;
  };
  for (const Case& c : {Case{"P", 28, false}, Case{"P", 29, true}, Case{"Q", 42, false}, Case{"Q", 43, true}}) {
    SCOPED_TRACE(std::string(c.letter) + " after " + std::to_string(c.linesUsed) + " lines");
    TestProgram t;
    FamilyFixture f(t);
    AdamsBuried(f);
    f.Save();
    const Lines lines = Body(t, c.letter, {1}, 56, c.linesUsed);
    Lines start = c.newPage ? Lines{kFormFeed} : Lines{};
    if (c.newPage)
      Append(start, Heading(1, c.letter[0] == 'P' ? "(Print Option P) ------ Persons" : "(Print Option Q) ------ Deaths"));
    Append(start, c.letter[0] == 'P' ? kWideRule : kNarrowRule);
    ASSERT_GE(lines.size(), start.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(start.size())), start);
  }
}

// Page breaks inside a body come from CountLine after each block: JOHN's
// P body counts 13 + 2 + 2 + 5 + 5 + 6 lines (33): with 30 lines to the
// page the death block ends at 27 and the burial block is followed by a new
// page.
TEST(ReportBodyPages, BlocksAreCountedAsTheyArePrinted) {
  TestProgram t;
  FamilyFixture f(t);
  AdamsBuried(f);
  f.Save();
  const Lines lines = Body(t, "P", {1}, 30, 0);
  Lines end = {"", L("  Burial Date: ", "05/06/1921"), L("         City: ", Fit("LEEDS", 10)),
               L("       County: ", Fit("", 10)), L("State/Country: ", Fit("", 10)), kFormFeed};
  Append(end, Heading(1, "(Print Option P) ------ Persons"));
  ASSERT_GE(lines.size(), end.size());
  EXPECT_EQ(Lines(lines.end() - static_cast<long>(end.size()), lines.end()), end);
}

}  // namespace
}  // namespace kithly
