// Export, import and export again, over the fixture family and over random
// families: the two files are the same apart from the header's date, and
// the imported records keep the Ids, names, dates, places, notes, codes and
// statuses.
#include <gtest/gtest.h>

#include <random>

#include "gedcom/export.h"
#include "gedcom/import.h"
#include "gedcom/text.h"
#include "tests/gedcom/gedcom_fixture.h"
#include "tests/support/test_program.h"

namespace kithly::gedcom {
namespace {

// Takes out the date and time lines so that two exports made with different headers can be
// compared line by line.
std::string WithoutDate(std::string text) {
  for (const char* line : {"1 DATE ", "2 TIME "}) {
    // The line break in front ties the match to the start of a line, and just the first match
    // goes. That break stays and the line's own break is erased: with breaks at 10 and 30,
    // erase(11, 20) removes 11 to 30.
    size_t at = text.find(std::string("\n") + line);
    if (at != std::string::npos) text.erase(at + 1, text.find('\n', at + 1) - at);
  }
  return text;
}

// The first line where two files differ, or "" when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t pa = 0, pb = 0;
  for (int line = 1; pa < a.size() || pb < b.size(); ++line) {
    // A last line without a line break gives npos, which min turns into the end of the text.
    size_t ea = std::min(a.find('\n', pa), a.size()), eb = std::min(b.find('\n', pb), b.size());
    if (a.compare(pa, ea - pa, b, pb, eb - pb) != 0)
      return "line " + std::to_string(line) + ": " + a.substr(pa, ea - pa) + " | " + b.substr(pb, eb - pb);
    pa = ea + 1, pb = eb + 1;
  }
  return "";
}

// Text of code page 437 bytes that GEDCOM keeps as it is: no blanks at its
// ends, no slash in a name and no comma in a place part.
std::string RandomText(std::mt19937& rng, size_t most, const std::string& barred) {
  std::string s;
  size_t n = rng() % (most + 1);
  for (size_t k = 0; k < n; ++k) {
    char c;
    do {
      // Three characters in four are small letters. The rest are bytes from 1 to 255, so control
      // characters, line ends and bytes from 0x80 up are drawn as well, but never NUL.
      c = static_cast<char>(rng() % 4 ? 'a' + rng() % 26 : 1 + rng() % 255);
    } while (barred.find(c) != std::string::npos);
    s += c;
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// One part in five is 0, and one in twenty of the others lies between -100 and 99 whatever lo and
// hi are. The remaining ones run from lo to hi, both included. Parts are drawn apart from each
// other, so a day can come without a month, or with one that has no such day.
int16_t RandomDatePart(std::mt19937& rng, int lo, int hi) {
  if (rng() % 5 == 0) return 0;
  if (rng() % 20 == 0) return static_cast<int16_t>(static_cast<int>(rng() % 200) - 100);
  return static_cast<int16_t>(lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)));
}

void RandomPlace(std::mt19937& rng, std::string& city, std::string& county, std::string& state) {
  city = Fit(RandomText(rng, 10, ","), 10);
  county = Fit(RandomText(rng, 10, ","), 10);
  state = Fit(RandomText(rng, 10, ","), 10);
}

// Builds records linked by number, where number n is the element at n - 1. A deleted person
// therefore still takes up a place, or the Ids after it would no longer match their positions.
FamilyRecords RandomFamily(std::mt19937& rng, int persons) {
  FamilyRecords f;
  const char* sexes[] = {"M", "F", " "};
  for (int id = 1; id <= persons; ++id) {
    PersonRecord p;
    p.Id = static_cast<int16_t>(id);
    if (rng() % 15 == 0) {  // deleted
      // Just the Id is set. DeathRecordNumber stays 0, which is how ExpectSamePersons tells this
      // person from one in use whose surname was drawn empty.
      f.persons.push_back(p);
      continue;
    }
    p.Surname = Fit(UpperSurname(RandomText(rng, 15, "/")), 15);
    p.GivenNames = Fit(RandomText(rng, 15, "/"), 15);
    p.Sex = sexes[rng() % 3];
    // Two in three are blank. The others run from 33 to 232, above the blank at 32, so a code that
    // is set can't be mistaken for none.
    p.Code = rng() % 3 ? " " : std::string(1, static_cast<char>(33 + rng() % 200));
    p.Status = rng() % 3 ? " " : std::string(1, static_cast<char>(33 + rng() % 200));
    p.BirthMonth = RandomDatePart(rng, 1, 12), p.BirthDay = RandomDatePart(rng, 1, 31),
    p.BirthYear = RandomDatePart(rng, 1600, 2020);
    RandomPlace(rng, p.BirthCity, p.BirthCounty, p.BirthState);
    // Parents come from the Ids before this one, so nobody becomes their own ancestor. The test
    // for id > 1 also keeps the remainder from dividing by zero for the first person.
    if (id > 1 && rng() % 4) p.FatherId = static_cast<int16_t>(1 + rng() % (id - 1));
    if (id > 1 && rng() % 4) p.MotherId = static_cast<int16_t>(1 + rng() % (id - 1));
    DeathRecord d;
    d.PersonId = p.Id;
    d.DeathMonth = RandomDatePart(rng, 1, 12), d.DeathDay = RandomDatePart(rng, 1, 31),
    d.DeathYear = RandomDatePart(rng, 1600, 2020);
    RandomPlace(rng, d.DeathCity, d.DeathCounty, d.DeathState);
    d.BurialYear = RandomDatePart(rng, 1600, 2020);
    RandomPlace(rng, d.BurialCity, d.BurialCounty, d.BurialState);
    f.deaths.push_back(d);
    p.DeathRecordNumber = static_cast<int16_t>(f.deaths.size());
    int lines = rng() % 3 ? 0 : 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < lines; ++k) {
      NoteRecord n;
      n.OwnerId = p.Id;
      n.LineNumber = static_cast<int16_t>(k + 1);
      // RandomText strips blanks from both ends, so an indent has to be added afterwards. Three
      // blanks and at most 70 characters just fill the 73 of the field.
      std::string text = (rng() % 4 ? "" : "   ") + RandomText(rng, 70, "");
      n.NoteText = Fit(text, 73);
      // The number the new note will have once it is added. With five notes already there, a
      // person's two lines become 6 and 7: FirstNote is 6, note 7 has PrevNote 6 and note 6 has
      // NextNote 7.
      int at = static_cast<int>(f.notes.size()) + 1;
      if (k == 0) {
        p.FirstNote = static_cast<int16_t>(at);
      } else {
        n.PrevNote = static_cast<int16_t>(at - 1);
        // This has to come before the push_back below, while back() is still the line before this
        // one.
        f.notes.back().NextNote = static_cast<int16_t>(at);
      }
      f.notes.push_back(n);
    }
    f.persons.push_back(p);
  }
  for (int k = 0; k < persons / 2; ++k) {
    MarriageRecord m;
    m.MarriageNumber = static_cast<int16_t>(k + 1);
    m.HusbandId = static_cast<int16_t>(1 + rng() % persons);
    m.WifeId = static_cast<int16_t>(1 + rng() % persons);
    // A blank surname means a deleted person or one whose surname was drawn empty, and neither is
    // kept as a spouse. If both go, the loop below makes the first person with a surname the
    // husband.
    if (f.persons[static_cast<size_t>(m.HusbandId - 1)].Surname == std::string(15, ' ')) m.HusbandId = 0;
    if (f.persons[static_cast<size_t>(m.WifeId - 1)].Surname == std::string(15, ' ')) m.WifeId = 0;
    // A marriage of nobody is not imported: it has no spouse to keep it.
    for (int id = 1; m.HusbandId == 0 && m.WifeId == 0 && id <= persons; ++id)
      if (f.persons[static_cast<size_t>(id - 1)].Surname != std::string(15, ' '))
        m.HusbandId = static_cast<int16_t>(id);
    m.MarriageMonth = RandomDatePart(rng, 1, 12), m.MarriageYear = RandomDatePart(rng, 1600, 2020);
    RandomPlace(rng, m.MarriageCity, m.MarriageCounty, m.MarriageState);
    if (rng() % 4 == 0) {
      DivorceRecord d;
      d.DivorceNumber = static_cast<int16_t>(f.divorces.size() + 1);
      // The divorce repeats the spouses as they stand after the changes above, so it names the
      // same couple as its marriage.
      d.HusbandId = m.HusbandId, d.WifeId = m.WifeId;
      d.DivorceDay = RandomDatePart(rng, 1, 31), d.DivorceYear = RandomDatePart(rng, 1600, 2020);
      RandomPlace(rng, d.DivorceCity, d.DivorceCounty, d.DivorceState);
      f.divorces.push_back(d);
      m.DivorceNumber = d.DivorceNumber;
    }
    f.marriages.push_back(m);
  }
  return f;
}

// Follows the chain from FirstNote until a number of 0, so two families compare equal by text and
// order even where their notes are numbered differently.
std::vector<std::string> NoteTexts(const FamilyRecords& f, const PersonRecord& p) {
  std::vector<std::string> lines;
  for (int n = p.FirstNote; n > 0; n = f.notes[static_cast<size_t>(n - 1)].NextNote)
    lines.push_back(f.notes[static_cast<size_t>(n - 1)].NoteText);
  return lines;
}

// PersonId is cleared so that a person without a death record compares equal to one whose record
// holds nothing.
DeathRecord DeathOf(const FamilyRecords& f, const PersonRecord& p) {
  DeathRecord d = p.DeathRecordNumber > 0 ? f.deaths[static_cast<size_t>(p.DeathRecordNumber - 1)] : DeathRecord{};
  d.PersonId = 0;
  return d;
}

// A failed ASSERT leaves this function but not the test that called it.
void ExpectSamePersons(const FamilyRecords& a, const FamilyRecords& b) {
  // Deleted persons after the last one in use are not made again.
  ASSERT_LE(b.persons.size(), a.persons.size());
  for (size_t i = 0; i < a.persons.size(); ++i) {
    const PersonRecord& p = a.persons[i];
    if (p.Surname == std::string(15, ' ') && p.DeathRecordNumber == 0) continue;  // deleted
    ASSERT_LT(i, b.persons.size());
    const PersonRecord& q = b.persons[i];
    ASSERT_EQ(Encode(p).size(), Encode(q).size());
    EXPECT_EQ(q.Id, p.Id);
    EXPECT_EQ(q.Surname, p.Surname) << p.Id;
    EXPECT_EQ(q.GivenNames, p.GivenNames) << p.Id;
    EXPECT_EQ(q.Sex, p.Sex) << p.Id;
    EXPECT_EQ(q.Code, p.Code) << p.Id;
    EXPECT_EQ(q.Status, p.Status) << p.Id;
    EXPECT_EQ(q.BirthMonth, p.BirthMonth) << p.Id;
    EXPECT_EQ(q.BirthDay, p.BirthDay) << p.Id;
    EXPECT_EQ(q.BirthYear, p.BirthYear) << p.Id;
    EXPECT_EQ(q.BirthCity, p.BirthCity) << p.Id;
    EXPECT_EQ(q.BirthCounty, p.BirthCounty) << p.Id;
    EXPECT_EQ(q.BirthState, p.BirthState) << p.Id;
    EXPECT_EQ(Encode(DeathOf(b, q)), Encode(DeathOf(a, p))) << p.Id;
    EXPECT_EQ(NoteTexts(b, q), NoteTexts(a, p)) << p.Id;
  }
}

const ExportHeader kFirst{"3.0", "12-20-2026", "10:30:00"};
// Date and time both differ from kFirst and the version does not, so the exports should differ in
// those two lines alone.
const ExportHeader kLater{"3.0", "01-02-2027", "23:59:59"};

TEST(GedcomRoundTrip, RandomFamiliesComeBackAsTheyWereAndExportToTheSameFile) {
  std::mt19937 rng(5);
  for (int round = 0; round < 20; ++round) {
    // The seed is fixed, so each run draws the same families, from 60 persons in the first round
    // to 250 in the last.
    FamilyRecords original = RandomFamily(rng, 60 + round * 10);
    ExportSummary s1, s2;
    std::string first = ExportGedcom(original, kFirst, s1);
    FamilyRecords imported;
    ImportReport report;
    GedcomError error;
    ASSERT_TRUE(ImportGedcom(first, imported, report, error)) << error.line << ": " << error.message;
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(report.changes.empty()) << report.changes.front();
    EXPECT_TRUE(report.leftOut.empty());
    // An exported family holds nothing its fields cannot: no note is added.
    EXPECT_TRUE(report.keptAsNotes.empty());
    EXPECT_EQ(report.evidenceNoteLines, 0);
    ExpectSamePersons(original, imported);
    // Marriages of nobody are left out, and counted.
    std::vector<MarriageRecord> kept;
    size_t divorces = 0;
    for (const MarriageRecord& m : original.marriages) {
      if (m.HusbandId == 0 && m.WifeId == 0) continue;
      kept.push_back(m);
      divorces += m.DivorceNumber > 0;
    }
    EXPECT_EQ(s1.emptyMarriages, static_cast<int>(original.marriages.size() - kept.size()));
    ASSERT_EQ(imported.marriages.size(), kept.size());
    // Matched by position: the import has to keep the marriages in their order.
    for (size_t m = 0; m < kept.size(); ++m) {
      EXPECT_EQ(imported.marriages[m].MarriageYear, kept[m].MarriageYear);
      EXPECT_EQ(imported.marriages[m].MarriageCity, kept[m].MarriageCity);
    }
    EXPECT_EQ(imported.divorces.size(), divorces);
    std::string second = ExportGedcom(imported, kLater, s2);
    ASSERT_EQ(FirstDifference(WithoutDate(second), WithoutDate(first)), "");
    // Shows that the header given was really written, which the comparison without dates can't.
    EXPECT_NE(second, first);
  }
}

TEST(GedcomRoundTrip, TheFixtureFamilyComesBackThroughItsFiles) {
  kithly::test::TempDir dir;
  PosixFileSystem fs(dir.Path());
  class Aborting : public ErrorSink {
    // FAIL marks the test as failed but returns only from this handler.
    void HandleRuntimeError(int code) override { FAIL() << "file error " << code; }
  } errors;
  FamilyRecords original = test::MullerFamily();
  ExportSummary sum;
  std::string first = ExportGedcom(original, kFirst, sum);
  FamilyRecords imported, loaded;
  ImportReport report;
  GedcomError error;
  ASSERT_TRUE(ImportGedcom(first, imported, report, error));
  // Starts as true so that the check below proves SaveFamily has set it.
  bool cut = true;
  SaveFamily(fs, errors, dir.Path(), "MULLER", "MULLER", imported, cut);
  EXPECT_FALSE(cut);
  ASSERT_TRUE(LoadFamily(dir.Path(), "MULLER", loaded));
  // Compares what was read back from disk, not the records in memory, with the first export.
  EXPECT_EQ(FirstDifference(WithoutDate(ExportGedcom(loaded, kLater, sum)), WithoutDate(first)), "");
  // Both indexes are current, as a rebuild of both leaves them.
  EXPECT_EQ(dir.Read("MULLER.SRT"), std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8));
  EXPECT_EQ(dir.Read("MULLER.IXP").size(), 9u * PersonIndexEntry::Length);
  // Six child entries (Paul and Otto have one parent each), two for each of
  // the three marriages and two for the divorce.
  EXPECT_EQ(kithly::test::Int16At(dir.Read("MULLER.CNT"), 2), 6 + 6 + 2);
  EXPECT_EQ(loaded.marriages[2].HusbandId, 8);
  EXPECT_EQ(loaded.marriages[2].WifeId, 9);
  ExpectSamePersons(original, loaded);
}

}  // namespace
}  // namespace kithly::gedcom
