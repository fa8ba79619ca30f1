#include "gedcom/export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

#include "gedcom/dates.h"
#include "platform/file_system.h"
#include "store/store.h"
#include "tests/gedcom/gedcom_fixture.h"
#include "tests/support/family_fixture.h"
#include "tests/support/test_program.h"

namespace kithly::gedcom {
namespace {

const ExportHeader kHeader{"3.0", "12-20-2026", "10:30:00"};

constexpr const char* kMullerGedcom =
    "0 HEAD\n"
    "1 SOUR KITHLY\n"
    "2 VERS 3.0\n"
    "2 NAME KITHLY\n"
    "1 DATE 20 DEC 2026\n"
    "2 TIME 10:30:00\n"
    "1 SUBM @SUBM@\n"
    "1 GEDC\n"
    "2 VERS 5.5.1\n"
    "2 FORM LINEAGE-LINKED\n"
    "1 CHAR UTF-8\n"
    "1 PLAC\n"
    "2 FORM City, County, State\n"
    "1 NOTE Custom tags: _CODE holds a person's one-character code, _STAT a person's one-character status.\n"
    "0 @SUBM@ SUBM\n"
    "1 NAME KITHLY\n"
    "0 @I1@ INDI\n"
    "1 NAME Johann /M\xC3\x9CLLER/\n"
    "2 GIVN Johann\n"
    "2 SURN M\xC3\x9CLLER\n"
    "1 SEX M\n"
    "1 BIRT\n"
    "2 DATE 12 MAR 1820\n"
    "2 PLAC BERN, , SWITZ\n"
    "1 DEAT\n"
    "2 DATE 1890\n"
    "1 BURI\n"
    "2 DATE MAY 1890\n"
    "1 FAMS @F1@\n"
    "1 REFN 1\n"
    "1 _CODE A\n"
    "1 NOTE Came to Ohio @@ 1850.\n"
    "2 CONT   indented line\n"
    "0 @I2@ INDI\n"
    "1 NAME Anna /H\xC3\x89" "BERT/\n"
    "2 GIVN Anna\n"
    "2 SURN H\xC3\x89" "BERT\n"
    "1 SEX F\n"
    "1 BIRT\n"
    "2 DATE (month 0, day 5, year 1825)\n"
    "1 FAMS @F1@\n"
    "1 REFN 2\n"
    "0 @I3@ INDI\n"
    "1 NAME Carl /M\xC3\x9CLLER/\n"
    "2 GIVN Carl\n"
    "2 SURN M\xC3\x9CLLER\n"
    "1 SEX M\n"
    "1 BIRT\n"
    "2 DATE 1850\n"
    "1 FAMC @F1@\n"
    "1 FAMS @F2@\n"
    "1 FAMS @P1@\n"
    "1 REFN 3\n"
    "1 _STAT X\n"
    "0 @I4@ INDI\n"
    "1 NAME Rosa /KING/\n"
    "2 GIVN Rosa\n"
    "2 SURN KING\n"
    "1 SEX F\n"
    "1 BIRT\n"
    "2 DATE 1852\n"
    "2 PLAC DOVER\n"
    "1 FAMS @F2@\n"
    "1 FAMS @P2@\n"
    "1 REFN 4\n"
    "0 @I6@ INDI\n"
    "1 NAME Ida /M\xC3\x9CLLER/\n"
    "2 GIVN Ida\n"
    "2 SURN M\xC3\x9CLLER\n"
    "1 SEX F\n"
    "1 BIRT\n"
    "2 DATE JUN 1875\n"
    "1 FAMC @F2@\n"
    "1 REFN 6\n"
    "0 @I7@ INDI\n"
    "1 NAME Paul /M\xC3\x9CLLER/\n"
    "2 GIVN Paul\n"
    "2 SURN M\xC3\x9CLLER\n"
    "1 SEX M\n"
    "1 FAMC @P1@\n"
    "1 REFN 7\n"
    "0 @I8@ INDI\n"
    "1 NAME Otto /KING/\n"
    "2 GIVN Otto\n"
    "2 SURN KING\n"
    "1 SEX M\n"
    "1 FAMC @P2@\n"
    "1 FAMS @F3@\n"
    "1 REFN 8\n"
    "0 @I9@ INDI\n"
    "1 NAME Eva /STONE/\n"
    "2 GIVN Eva\n"
    "2 SURN STONE\n"
    "1 SEX F\n"
    "1 FAMS @F3@\n"
    "1 REFN 9\n"
    "0 @F1@ FAM\n"
    "1 HUSB @I1@\n"
    "1 WIFE @I2@\n"
    "1 MARR\n"
    "2 DATE 10 JUN 1849\n"
    "2 PLAC BERN\n"
    "1 CHIL @I3@\n"
    "0 @F2@ FAM\n"
    "1 HUSB @I3@\n"
    "1 WIFE @I4@\n"
    "1 MARR\n"
    "2 DATE 1872\n"
    "1 DIV\n"
    "2 DATE 1880\n"
    "2 PLAC COLUMBUS, FRANKLIN, OHIO\n"
    "1 CHIL @I6@\n"
    "0 @F3@ FAM\n"
    "1 HUSB @I8@\n"
    "1 WIFE @I9@\n"
    "1 MARR Y\n"
    "0 @P1@ FAM\n"
    "1 HUSB @I3@\n"
    "1 CHIL @I7@\n"
    "0 @P2@ FAM\n"
    "1 WIFE @I4@\n"
    "1 CHIL @I8@\n"
    "0 TRLR\n";

TEST(GedcomExport, AThreeGenerationFamilyIsWrittenLineByLine) {
  ExportSummary sum;
  EXPECT_EQ(ExportGedcom(test::MullerFamily(), kHeader, sum), kMullerGedcom);
  EXPECT_EQ(sum.persons, 8);
  EXPECT_EQ(sum.marriages, 3);
  EXPECT_EQ(sum.divorces, 1);
  EXPECT_EQ(sum.noteLines, 2);
  EXPECT_EQ(sum.parentFamilies, 2);
  EXPECT_EQ(sum.swappedCouples, 1);
  EXPECT_EQ(sum.deletedLinks, 1);
  EXPECT_EQ(sum.outsideLinks, 1);
  EXPECT_EQ(sum.divorcesLeftOut, 0);
}

TEST(GedcomExport, DamagedLinksAreCountedAndNeverFollowed) {
  FamilyRecords f = test::MullerFamily();
  f.persons[0].DeathRecordNumber = 7;  // beyond the deaths file
  f.notes[1].NextNote = 1;             // a note chain that loops
  f.persons[1].FirstNote = -4;
  f.marriages[0].DivorceNumber = 3;    // beyond the divorces file
  f.divorces.push_back(f.divorces[0]);  // a divorce no marriage points at
  f.marriages[2].HusbandId = -2;
  ExportSummary sum;
  std::string text = ExportGedcom(f, kHeader, sum);
  EXPECT_EQ(sum.outsideLinks, 1 + 1 + 1 + 1 + 1 + 1);  // the five above and Otto's father
  EXPECT_EQ(sum.divorcesLeftOut, 1);
  EXPECT_EQ(sum.noteLines, 2);
  EXPECT_EQ(text.find("1 DEAT"), std::string::npos);
  EXPECT_EQ(sum.divorces, 1);
}

// A person record whose Id lies outside the file (a damaged record) is
// written with that Id and no families, instead of reading past the
// families' tables.
TEST(GedcomExport, APersonWhoseIdLiesOutsideTheFileIsWrittenWithoutFamilies) {
  for (int16_t id : {-3, 0, 40, 32767}) {
    FamilyRecords f = test::MullerFamily();
    f.persons[2].Id = id;  // Carl, a child and a husband
    ExportSummary sum;
    const std::string text = ExportGedcom(f, kHeader, sum);
    const std::string indi = "0 @I" + std::to_string(id) + "@ INDI\n1 NAME Carl /M\xC3\x9CLLER/\n";
    const size_t at = text.find(indi);
    ASSERT_NE(at, std::string::npos) << id;
    const std::string record = text.substr(at, text.find("\n0 ", at) - at);
    EXPECT_EQ(record.find("1 FAM"), std::string::npos) << id;
    EXPECT_NE(record.find("1 REFN " + std::to_string(id) + "\n"), std::string::npos) << id;
  }
}

TEST(GedcomExport, LongValuesAreSplitWithConcWithinTheLineLengthAndJoinBackExactly) {
  std::mt19937 rng(3);
  const char* pieces[] = {"a", "b", " ", "@", "\xC3\xA9", "\xE2\x82\xAC", "  ", "x"};
  for (int round = 0; round < 3000; ++round) {
    std::string value;
    int n = static_cast<int>(rng() % 400);
    for (int k = 0; k < n; ++k) value += pieces[rng() % 8];
    int level = static_cast<int>(rng() % 3);
    std::string out;
    AppendTextLine(out, level, "NOTE", value);
    std::string joined;
    size_t pos = 0;
    int lines = 0;
    while (pos < out.size()) {
      size_t end = out.find('\n', pos);
      std::string line = out.substr(pos, end - pos);
      ASSERT_LE(line.size() + 1, 255u);
      std::string prefix = lines == 0 ? std::to_string(level) + " NOTE" : std::to_string(level + 1) + " CONC";
      ASSERT_EQ(line.substr(0, prefix.size()), prefix);
      std::string part = line.size() > prefix.size() ? line.substr(prefix.size() + 1) : "";
      if (lines > 0) {
        ASSERT_FALSE(part.empty());
      }
      // No piece begins inside a character or between two doubled @.
      ASSERT_NE(static_cast<uint8_t>(part.empty() ? 'a' : part[0]) & 0xC0, 0x80);
      for (size_t k = 0; k < part.size(); ++k) {
        joined += part[k];
        if (part[k] == '@') {
          ASSERT_LT(k + 1, part.size());
          ASSERT_EQ(part[k + 1], '@');
          ++k;
        }
      }
      pos = end + 1;
      ++lines;
    }
    ASSERT_EQ(joined, value);
  }
}

TEST(GedcomExport, ASplitAvoidsBlanksAtEitherSideWhereTheValueAllows) {
  std::string value = std::string(240, 'w') + " " + std::string(40, 'z');
  std::string out;
  AppendTextLine(out, 1, "NOTE", value);
  size_t nl = out.find('\n');
  std::string first = out.substr(0, nl);
  ASSERT_EQ(first.size(), 254u);
  EXPECT_NE(first.back(), ' ');
  EXPECT_NE(out[nl + 8], ' ');  // the first character after "2 CONC "
}

// Short values without an @ are written straight; every value's lines are
// the same as those of the full escape and split.
TEST(GedcomExport, TextLinesMatchThePlainEscapeAndSplitOverRandomValues) {
  std::mt19937 rng(11);
  const char* pieces[] = {"a", " ", "@", "\xC3\xA9", "\xE2\x82\xAC", "zz", "\0"};
  const char* tags[] = {"NOTE", "NAME", "CONT", "PLAC", "_CODE", ""};
  for (int round = 0; round < 20000; ++round) {
    std::string value;
    // Lengths around the point where a line must be split.
    int n = static_cast<int>(rng() % 3 == 0 ? rng() % 300 : 230 + rng() % 40);
    for (int k = 0; k < n && value.size() < static_cast<size_t>(n); ++k) {
      const char* piece = pieces[rng() % 7];
      value.append(piece, std::max<size_t>(1, std::char_traits<char>::length(piece)));
    }
    if (rng() % 2) std::erase(value, '@');
    int level = static_cast<int>(rng() % 12);
    int conc = rng() % 3 == 0 ? 2 : -1;
    std::string_view tag = tags[rng() % 6];
    std::string fast = "x", plain = "x";
    AppendTextLine(fast, level, tag, value, conc);
    AppendSplitTextLine(plain, level, tag, value, conc);
    ASSERT_EQ(fast, plain) << level << " " << tag << " " << value;
  }
}

// A field of printable ASCII is copied in words; every field's text is the
// same as that of the plain trim and conversion, whatever its bytes and
// wherever its blanks and NULs stand.
TEST(GedcomExport, FieldsMatchThePlainTrimAndConversionOverRandomFields) {
  std::mt19937 rng(12);
  for (int round = 0; round < 50000; ++round) {
    std::string field(rng() % 20, ' ');
    for (char& c : field) {
      switch (rng() % 8) {
        case 0: c = ' '; break;
        case 1: c = '\0'; break;
        case 2: c = static_cast<char>(rng() % 256); break;
        default: c = static_cast<char>(32 + rng() % 95); break;
      }
    }
    // Most fields are a word padded with blanks, some with NULs.
    if (rng() % 2) std::fill(field.begin() + static_cast<std::ptrdiff_t>(rng() % (field.size() + 1)), field.end(),
                             rng() % 4 ? ' ' : '\0');
    std::string fast = "x", plain = "x";
    AppendField(fast, field);
    AppendTrimmedField(plain, field);
    ASSERT_EQ(fast, plain) << testing::PrintToString(field);
  }
}

// The FAM records of an export: from the first "0 @" FAM line to the trailer.
std::string FamRecords(const std::string& text) {
  size_t from = text.find(" FAM\n");
  from = text.rfind("\n0 @", from) + 1;
  return text.substr(from, text.find("0 TRLR\n") - from);
}

// A couple's roles follow their sexes: the one stored as husband is written
// as WIFE when he is female, or when his wife is male and he is not. Each
// case is a couple (1 and 2) married in 1825 with a child (3), and the same
// couple as parents only, without a marriage record.
TEST(GedcomExport, CouplesAreWrittenInTheRolesTheirSexesGive) {
  struct Case {
    const char* husbandSex;
    const char* wifeSex;
    bool swapped;
  };
  const Case cases[] = {
      {"M", "F", false}, {"F", "M", true},  {" ", "M", true},  {"F", " ", true},  {"X", "M", true},
      {"F", "X", true},  {" ", "F", false}, {"M", " ", false}, {"M", "M", false}, {"F", "F", false},
      {" ", " ", false}, {"X", "F", false}, {"M", "X", false},
  };
  for (const Case& c : cases) {
    for (bool married : {true, false}) {
      SCOPED_TRACE(std::string("husband '") + c.husbandSex + "', wife '" + c.wifeSex + "'" +
                   (married ? ", married" : ", parents only"));
      FamilyRecords f;
      PersonRecord child = test::MakePerson(3, "Ann", "SMITH", "F");
      child.FatherId = 1, child.MotherId = 2;
      f.persons = {test::MakePerson(1, "John", "SMITH", c.husbandSex), test::MakePerson(2, "Mary", "JONES", c.wifeSex),
                   child};
      if (married) f.marriages = {test::MakeMarriage(1, 1, 2, 6, 7, 1825)};
      ExportSummary sum;
      const std::string text = ExportGedcom(f, kHeader, sum);
      const std::string husband = c.swapped ? "@I2@" : "@I1@", wife = c.swapped ? "@I1@" : "@I2@";
      const std::string expected = married ? "0 @F1@ FAM\n1 HUSB " + husband + "\n1 WIFE " + wife +
                                                 "\n1 MARR\n2 DATE 7 JUN 1825\n1 CHIL @I3@\n"
                                           : "0 @P1@ FAM\n1 HUSB " + husband + "\n1 WIFE " + wife +
                                                 "\n1 CHIL @I3@\n";
      EXPECT_EQ(FamRecords(text), expected);
      EXPECT_EQ(sum.swappedCouples, c.swapped ? 1 : 0);
      EXPECT_EQ(sum.parentFamilies, married ? 0 : 1);
    }
  }
}

// Every family pointer of a file names a FAM record, and every FAM record
// has a member.
void ExpectFamiliesWhole(const std::string& text) {
  std::set<std::string> records, named;
  size_t pos = 0;
  std::string xref;
  bool member = true;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.starts_with("0 ")) {
      EXPECT_TRUE(member) << xref << " has no member";
      member = true;
      if (line.ends_with(" FAM")) {
        xref = line.substr(2, line.size() - 6);
        records.insert(xref);
        member = false;
      }
    } else if (line.starts_with("1 HUSB ") || line.starts_with("1 WIFE ") || line.starts_with("1 CHIL ")) {
      member = true;
    } else if (line.starts_with("1 FAMS ") || line.starts_with("1 FAMC ")) {
      named.insert(line.substr(7));
    }
  }
  for (const std::string& x : named) EXPECT_TRUE(records.count(x)) << x;
}

// A marriage with neither husband nor wife is no FAM another program can
// read: it is left out with its divorce and counted, and the families
// after it are numbered on.
TEST(GedcomExport, AMarriageOfNobodyIsLeftOutWithItsDivorceAndCounted) {
  FamilyRecords f = test::MullerFamily();
  f.marriages[1].HusbandId = f.marriages[1].WifeId = 0;  // Carl and Rosa's, divorced
  ExportSummary sum;
  const std::string text = ExportGedcom(f, kHeader, sum);
  EXPECT_EQ(sum.emptyMarriages, 1);
  EXPECT_EQ(sum.marriages, 2);
  EXPECT_EQ(sum.divorces, 0);
  EXPECT_EQ(sum.divorcesLeftOut, 0);
  EXPECT_EQ(sum.parentFamilies, 3);  // Carl and Rosa are now Ida's parents only
  EXPECT_EQ(text.find("1 DIV"), std::string::npos);
  EXPECT_NE(text.find("0 @F2@ FAM\n1 HUSB @I8@\n1 WIFE @I9@\n1 MARR Y\n"), std::string::npos);
  EXPECT_EQ(text.find("@F3@"), std::string::npos);
  ExpectFamiliesWhole(text);
}

// Note lines that keep a date as the file wrote it go back into the DATE
// of their event when they still read as its stored date; a marriage's
// stands in both spouses' notes. Any other stays a note.
TEST(GedcomExport, DatesAsWrittenInTheNotesBecomeTheDatesOfTheirEvents) {
  FamilyRecords f = test::MullerFamily();
  const auto note = [&](int owner, const std::string& text) {
    NoteRecord n;
    n.OwnerId = static_cast<int16_t>(owner);
    n.NoteText = Fit(text, 73);
    f.notes.push_back(n);
    return static_cast<int16_t>(f.notes.size());
  };
  // Johann: born 12 MAR 1820, died 1890; married Anna 10 JUN 1849.
  const int16_t a = note(1, DateAsWrittenNote("Birth", "ABT 12 MAR 1820"));
  const int16_t b = note(1, DateAsWrittenNote("Death", "BEF 1895"));  // reads as 1895, not 1890
  const int16_t c = note(1, DateAsWrittenNote("Marriage", "AFT 10 JUN 1849"));
  const int16_t d = note(1, DateAsWrittenNote("Burial", "@#DJULIAN@ MAY 1890"));
  f.notes[1].NextNote = a, f.notes[static_cast<size_t>(a - 1)].NextNote = b;
  f.notes[static_cast<size_t>(b - 1)].NextNote = c, f.notes[static_cast<size_t>(c - 1)].NextNote = d;
  f.persons[1].FirstNote = note(2, DateAsWrittenNote("Marriage", "AFT 10 JUN 1849"));
  // Carl and Rosa, married 1872, divorced 1880: only Rosa's note says so.
  f.persons[3].FirstNote = note(4, DateAsWrittenNote("Divorce", "EST 1880"));
  ExportSummary sum;
  const std::string text = ExportGedcom(f, kHeader, sum);
  EXPECT_NE(text.find("1 BIRT\n2 DATE ABT 12 MAR 1820\n2 PLAC BERN, , SWITZ\n"), std::string::npos);
  EXPECT_NE(text.find("1 DEAT\n2 DATE 1890\n1 BURI\n2 DATE MAY 1890\n"), std::string::npos);
  EXPECT_NE(text.find("1 MARR\n2 DATE AFT 10 JUN 1849\n"), std::string::npos);
  EXPECT_NE(text.find("1 DIV\n2 DATE EST 1880\n"), std::string::npos);
  EXPECT_NE(text.find("1 NOTE Came to Ohio @@ 1850.\n2 CONT   indented line\n2 CONT Death date as written: BEF 1895\n"
                      "2 CONT Burial date as written: @@#DJULIAN@@ MAY 1890\n0 "),
            std::string::npos);
  EXPECT_EQ(text.find("Birth date as written"), std::string::npos);
  EXPECT_EQ(text.find("Marriage date as written"), std::string::npos);  // neither spouse's
  EXPECT_EQ(text.find("Divorce date as written"), std::string::npos);
  EXPECT_EQ(sum.datesAsWritten, 3);
  EXPECT_EQ(sum.noteLines, 4);
}

// GEDCOM years have three or four digits.
TEST(GedcomExport, YearsBelowAHundredAreWrittenWithThreeDigits) {
  FamilyRecords f = test::MullerFamily();
  test::SetBirth(f.persons[0], 3, 12, 20);
  f.marriages[0].MarriageYear = 99, f.marriages[0].MarriageMonth = 0, f.marriages[0].MarriageDay = 0;
  ExportSummary sum;
  const std::string text = ExportGedcom(f, kHeader, sum);
  EXPECT_NE(text.find("1 BIRT\n2 DATE 12 MAR 020\n"), std::string::npos);
  EXPECT_NE(text.find("1 MARR\n2 DATE 099\n"), std::string::npos);
}

// A family read from its files, with its children index marked out of
// date, is exported without a byte of its files changing.
TEST(GedcomExport, TheFilesAreReadWithoutChangingThem) {
  kithly::test::TestProgram t{kithly::test::Disk::Real};  // LoadFamily reads the folder by its path
  kithly::test::FamilyFixture fx(t);
  int father = fx.Person("SMITH", "JOHN", 1800);
  int mother = fx.Person("JONES", "MARY", 1802);
  fx.Person("SMITH", "ANN", 1830, static_cast<int16_t>(father), static_cast<int16_t>(mother), 1890);
  fx.Marriage(static_cast<int16_t>(father), static_cast<int16_t>(mother), 1825);
  fx.Save();
  t.prog.store.Sort.ChildIndexCurrent = 0;
  WriteSort(t.prog.store);
  CloseFamilyFiles(t.prog.store);

  std::map<std::string, std::string> before;
  for (const auto& e : std::filesystem::directory_iterator(t.dir.Path()))
    before[e.path().filename()] = t.dir.Read(e.path().filename());
  FamilyRecords f;
  ASSERT_TRUE(LoadFamily(t.dir.Path(), "TEST", f));
  EXPECT_FALSE(LoadFamily(t.dir.Path(), "NONE", f));
  ASSERT_TRUE(LoadFamily(t.dir.Path(), "TEST", f));
  ExportSummary sum;
  std::string text = ExportGedcom(f, kHeader, sum);
  std::map<std::string, std::string> after;
  for (const auto& e : std::filesystem::directory_iterator(t.dir.Path()))
    after[e.path().filename()] = t.dir.Read(e.path().filename());
  EXPECT_EQ(before, after);
  EXPECT_EQ(sum.persons, 3);
  EXPECT_EQ(sum.marriages, 1);
  EXPECT_NE(text.find("0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 7 JUN 1825\n1 CHIL @I3@\n"),
            std::string::npos);
  EXPECT_NE(text.find("1 DEAT\n2 DATE 4 MAR 1890\n2 PLAC DOVER\n"), std::string::npos);
}

}  // namespace
}  // namespace kithly::gedcom
