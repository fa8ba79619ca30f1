/*
 * Feeds GEDCOM text held in strings to ImportGedcom and checks the family records, the report and
 * the error that come back. Import fills a fresh Imported for each text, and the tests then follow
 * the 1-based numbers that link persons, deaths, marriages, divorces and note lines. One long file
 * is checked field by field; the shorter texts each look at one subject, such as refused files,
 * damaged lines, character sets, looping links, size limits and REFN numbers. Many expected
 * messages carry an input line number, so adding or removing a line in a text shifts the numbers
 * its test expects.
 */
#include "gedcom/import.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gedcom/text.h"

namespace kithly::gedcom {
namespace {

// A file as another program writes it: no REFN, notes inline and as
// records, a source, a baptism, qualified dates, long names and places.
constexpr const char* kLefevre =
    "0 HEAD\n"                                                     // 1
    "1 SOUR OTHERPROG\n"                                           // 2
    "2 VERS 7.1\n"                                                 // 3
    "1 GEDC\n"                                                     // 4
    "2 VERS 5.5.1\n"                                               // 5
    "2 FORM LINEAGE-LINKED\n"                                      // 6
    "1 CHAR UTF-8\n"                                               // 7
    "0 @P1@ INDI\n"                                                // 8
    "1 NAME Jean-Baptiste /Lef\xC3\xA8vre/\n"                      // 9
    "2 GIVN Jean-Baptiste\n"                                       // 10
    "2 SURN Lef\xC3\xA8vre\n"                                      // 11
    "1 SEX M\n"                                                    // 12
    "1 BIRT\n"                                                     // 13
    "2 DATE ABT 1790\n"                                            // 14
    "2 PLAC Qu\xC3\xA9" "bec, Qu\xC3\xA9" "bec, Canada\n"          // 15
    "1 BAPM\n"                                                     // 16
    "2 DATE 3 MAR 1790\n"                                          // 17
    "1 DEAT\n"                                                     // 18
    "2 DATE 5 NOV 1861\n"                                          // 19
    "2 PLAC Montr\xC3\xA9" "al\n"                                  // 20
    "1 BURI\n"                                                     // 21
    "2 DATE BET 6 NOV 1861 AND 10 NOV 1861\n"                      // 22
    "1 FAMS @F1@\n"                                                // 23
    "1 NOTE @N1@\n"                                                // 24
    "1 SOUR @S1@\n"                                                // 25
    "0 @P2@ INDI\n"                                                // 26
    "1 NAME Marie /\xC5\x81ukasiewicz/\n"                          // 27
    "1 SEX F\n"                                                    // 28
    "1 BIRT\n"                                                     // 29
    "2 DATE MAR 1795\n"                                            // 30
    "1 FAMS @F1@\n"                                                // 31
    "0 @P3@ INDI\n"                                                // 32
    "1 NAME Pierre /Lef\xC3\xA8vre/\n"                             // 33
    "1 SEX M\n"                                                    // 34
    "1 BIRT\n"                                                     // 35
    "2 DATE 1820\n"                                                // 36
    "2 PLAC Trois-Rivi\xC3\xA8res, Saint-Maurice, Qu\xC3\xA9" "bec, Canada\n"  // 37
    "1 FAMC @F1@\n"                                                // 38
    "1 FAMS @F2@\n"                                                // 39
    "1 NOTE Pierre kept a diary in which he wrote of the winters of 1840 and of\n"  // 40
    "2 CONC  the great flood.\n"                                   // 41
    "2 CONT    He signed it \"P. L.\" @@ home\n"                   // 42
    "2 CONT\n"                                                     // 43
    "2 CONT Last line.\n"                                          // 44
    "0 @P4@ INDI\n"                                                // 45
    "1 NAME Sophie /Wolfeschlegelsteinhausen/\n"                   // 46
    "1 SEX F\n"                                                    // 47
    "1 FAMS @F2@\n"                                                // 48
    "0 @P5@ INDI\n"                                                // 49
    "1 NAME \xC3\x89lise /Lef\xC3\xA8vre/\n"                       // 50
    "1 SEX F\n"                                                    // 51
    "1 BIRT\n"                                                     // 52
    "2 DATE 29 FEB 1852\n"                                         // 53
    "1 FAMC @F2@\n"                                                // 54
    "0 @F1@ FAM\n"                                                 // 55
    "1 HUSB @P1@\n"                                                // 56
    "1 WIFE @P2@\n"                                                // 57
    "1 CHIL @P3@\n"                                                // 58
    "1 MARR\n"                                                     // 59
    "2 DATE 12 JAN 1815\n"                                         // 60
    "2 PLAC Qu\xC3\xA9" "bec\n"                                    // 61
    "0 @F2@ FAM\n"                                                 // 62
    "1 HUSB @P3@\n"                                                // 63
    "1 WIFE @P4@\n"                                                // 64
    "1 CHIL @P5@\n"                                                // 65
    "1 MARR\n"                                                     // 66
    "2 DATE 1845\n"                                                // 67
    "1 DIV\n"                                                      // 68
    "2 DATE AFT 1860\n"                                            // 69
    "0 @N1@ NOTE Jean-Baptiste came from Normandy.\n"              // 70
    "1 CONT He farmed at Beauport.\n"                              // 71
    "0 @S1@ SOUR\n"                                                // 72
    "1 TITL Parish registers\n"                                    // 73
    "0 TRLR\n";                                                    // 74

// The import capitalizes surnames, so the letters around the \x8A byte are capitals while that
// byte stays the small letter. The record fields are compared as code page 437 bytes, one for each
// character, unlike the UTF-8 of the input and of the report messages.
const std::string kLefevreCp437 = "LEF\x8AVRE";  // è has no capital in code page 437

// Holds what one ImportGedcom call gives back. Tests look at ok first: when it is false, e has the
// line and the message, and the records are not examined.
struct Imported {
  FamilyRecords f;
  ImportReport r;
  GedcomError e;
  bool ok = false;
};

// Passes no ImportOptions, so the defaults apply; the "Baptism:" and "as written" note lines
// expected below depend on those defaults keeping evidence as notes. A std::string argument keeps
// its length, so the UTF-16 texts reach the import with their zero bytes.
Imported Import(std::string_view text) {
  Imported i;
  i.ok = ImportGedcom(text, i.f, i.r, i.e);
  return i;
}

// Follows a person's chain from FirstNote through NextNote until the number 0. Note numbers count
// from 1, so note n is at index n - 1. TrimRight takes off the padding of the fixed-width text,
// which means that leading blanks are compared but trailing ones are not, and a blank note line
// comes back as "".
std::vector<std::string> NoteLines(const FamilyRecords& f, const PersonRecord& p) {
  std::vector<std::string> lines;
  for (int n = p.FirstNote; n > 0; n = f.notes[static_cast<size_t>(n - 1)].NextNote)
    lines.push_back(TrimRight(f.notes[static_cast<size_t>(n - 1)].NoteText));
  return lines;
}

// Compares whole messages, so any change of wording or line number fails. It sees neither the
// order of the changes nor extra ones, which is why some tests also check the size of the list.
bool Listed(const ImportReport& r, const std::string& change) {
  return std::find(r.changes.begin(), r.changes.end(), change) != r.changes.end();
}

TEST(GedcomImport, AFileOfAnotherProgramBecomesPersonsMarriagesDivorcesAndNotes) {
  Imported i = Import(kLefevre);
  ASSERT_TRUE(i.ok) << i.e.line << " " << i.e.message;
  const FamilyRecords& f = i.f;
  // The sizes are asserted, not just expected, because the code below indexes these vectors: a
  // wrong size ends the test before an element past the end is read. No person has a REFN, so the
  // ids follow the file, @P1@ to @P5@ becoming 1 to 5.
  ASSERT_EQ(f.persons.size(), 5u);
  // Each person gets a death record, although only the first has DEAT or BURI lines. The REFN test
  // below relies on this to tell real persons from blank ones.
  ASSERT_EQ(f.deaths.size(), 5u);
  ASSERT_EQ(f.marriages.size(), 2u);
  ASSERT_EQ(f.divorces.size(), 1u);

  const PersonRecord& jb = f.persons[0];
  EXPECT_EQ(jb.Id, 1);
  EXPECT_EQ(jb.Surname, Fit(kLefevreCp437, 15));
  EXPECT_EQ(jb.GivenNames, Fit("Jean-Baptiste", 15));
  EXPECT_EQ(jb.Sex, "M");
  EXPECT_EQ(jb.BirthYear, 1790);
  // ABT 1790 gives only a year; a part of a date that is not known is stored as 0.
  EXPECT_EQ(jb.BirthMonth, 0);
  // The parts of PLAC between commas go to city, county and state in turn. The literal is split
  // after \x82 because a hex escape takes in each hex digit that follows, and b, e and c are all
  // hex digits.
  EXPECT_EQ(jb.BirthCity, Fit("Qu\x82" "bec", 10));
  EXPECT_EQ(jb.BirthCounty, Fit("Qu\x82" "bec", 10));
  EXPECT_EQ(jb.BirthState, Fit("Canada", 10));
  EXPECT_EQ(jb.FatherId, 0);
  // DeathRecordNumber counts from 1, so record 1 is at index 0.
  const DeathRecord& d = f.deaths[static_cast<size_t>(jb.DeathRecordNumber - 1)];
  EXPECT_EQ(d.PersonId, 1);
  EXPECT_EQ(d.DeathMonth, 11);
  EXPECT_EQ(d.DeathDay, 5);
  EXPECT_EQ(d.DeathYear, 1861);
  EXPECT_EQ(d.DeathCity, Fit("Montr\x82" "al", 10));
  // Of the range BET 6 NOV 1861 AND 10 NOV 1861 the field takes the first date; the whole range is
  // kept as a note line, checked next.
  EXPECT_EQ(d.BurialDay, 6);
  // What the fields cannot hold follows the person's notes in the order of
  // the file.
  EXPECT_EQ(NoteLines(f, jb), (std::vector<std::string>{"Birth date as written: ABT 1790", "Baptism: 3 MAR 1790",
                                                        "Burial date as written: BET 6 NOV 1861 AND 10 NOV 1861",
                                                        "Jean-Baptiste came from Normandy.", "He farmed at Beauport.",
                                                        "Source: Parish registers"}));

  // Code page 437 has no Ł, so it is replaced by a plain L and counted in r.transliterated.
  EXPECT_EQ(f.persons[1].Surname, Fit("LUKASIEWICZ", 15));
  EXPECT_EQ(f.persons[1].BirthMonth, 3);
  EXPECT_EQ(f.persons[1].BirthYear, 1795);

  const PersonRecord& pierre = f.persons[2];
  EXPECT_EQ(pierre.FatherId, 1);
  EXPECT_EQ(pierre.MotherId, 2);
  // Each place field holds 10 characters: Trois-Rivières has 14 and is cut after "Rivi",
  // Saint-Maurice has 13 and is cut after "Maur". Canada is the fourth part and has no field, so
  // the full place survives only in the note line checked below.
  EXPECT_EQ(pierre.BirthCity, Fit("Trois-Rivi", 10));
  EXPECT_EQ(pierre.BirthCounty, Fit("Saint-Maur", 10));
  EXPECT_EQ(pierre.BirthState, Fit("Qu\x82" "bec", 10));
  // The blank before the CONC and the leading blanks of a CONT line stay.
  EXPECT_EQ(NoteLines(f, pierre),
            (std::vector<std::string>{"Birth place as written: Trois-Rivi\x8Ares, Saint-Maurice, Qu\x82"
                                      "bec, Canada",
                                      "Pierre kept a diary in which he wrote of the winters of 1840 and of the",
                                      "great flood.", "   He signed it \"P. L.\" @ home", "", "Last line.",
                                      "Divorce date as written: AFT 1860"}));

  // The 24 letters are cut to the field's 15, which leaves no padding, so the literal is compared
  // without Fit.
  EXPECT_EQ(f.persons[3].Surname, "WOLFESCHLEGELST");
  // A family's divorce date has two owners: the same line is written for the wife here and for
  // Pierre, her husband, above.
  EXPECT_EQ(NoteLines(f, f.persons[3]), (std::vector<std::string>{"Name as written: Sophie Wolfeschlegelsteinhausen",
                                                                  "Divorce date as written: AFT 1860"}));
  // Given names keep their case, unlike surnames: \x90 is the capital É that the file itself has.
  EXPECT_EQ(f.persons[4].GivenNames, Fit("\x90lise", 15));
  // 1852 is a leap year, so 29 February is a real date and is stored without a change being
  // listed.
  EXPECT_EQ(f.persons[4].BirthMonth, 2);
  EXPECT_EQ(f.persons[4].BirthDay, 29);
  EXPECT_EQ(f.persons[4].FatherId, 3);
  EXPECT_EQ(f.persons[4].MotherId, 4);

  const MarriageRecord& m1 = f.marriages[0];
  EXPECT_EQ(m1.MarriageNumber, 1);
  EXPECT_EQ(m1.HusbandId, 1);
  EXPECT_EQ(m1.WifeId, 2);
  EXPECT_EQ(m1.MarriageDay, 12);
  EXPECT_EQ(m1.MarriageMonth, 1);
  EXPECT_EQ(m1.MarriageYear, 1815);
  // 0 means that the marriage has no divorce. For the second marriage the number 1 leads to the
  // record whose own DivorceNumber is 1, and that record repeats the ids of the couple.
  EXPECT_EQ(m1.DivorceNumber, 0);
  const MarriageRecord& m2 = f.marriages[1];
  EXPECT_EQ(m2.DivorceNumber, 1);
  EXPECT_EQ(f.divorces[0].DivorceNumber, 1);
  EXPECT_EQ(f.divorces[0].HusbandId, 3);
  EXPECT_EQ(f.divorces[0].WifeId, 4);
  EXPECT_EQ(f.divorces[0].DivorceYear, 1860);

  // Note lines are linked in order, each person's after the one before.
  ASSERT_EQ(f.notes.size(), 15u);
  // The 15 lines are 6 for person 1 (indexes 0 to 5), 7 for person 3 (6 to 12) and 2 for person 4
  // (13 and 14). So index 6 starts a chain, with PrevNote 0, and index 12 ends it, with LineNumber
  // 7 and NextNote 0.
  EXPECT_EQ(f.notes[0].OwnerId, 1);
  EXPECT_EQ(f.notes[1].PrevNote, 1);
  EXPECT_EQ(f.notes[6].OwnerId, 3);
  EXPECT_EQ(f.notes[6].PrevNote, 0);
  EXPECT_EQ(f.notes[12].LineNumber, 7);
  EXPECT_EQ(f.notes[12].NextNote, 0);

  const ImportReport& r = i.r;
  EXPECT_EQ(r.persons, 5);
  EXPECT_EQ(r.noteLines, 15);
  // Four of these lines belong to person 1 (birth date, baptism, burial date, source), two to
  // person 3 (birth place, divorce date) and two to person 4 (name, divorce date). The other seven
  // are the file's own notes.
  EXPECT_EQ(r.evidenceNoteLines, 8);
  EXPECT_TRUE(Listed(r, "line 14: date \"ABT 1790\" read as \"1790\""));
  EXPECT_TRUE(Listed(r, "line 22: date \"BET 6 NOV 1861 AND 10 NOV 1861\" read as \"6 NOV 1861\""));
  EXPECT_TRUE(Listed(r, "line 69: date \"AFT 1860\" read as \"1860\""));
  EXPECT_TRUE(Listed(r, "line 37: place part \"Trois-Rivi\xC3\xA8res\" cut to \"Trois-Rivi\""));
  EXPECT_TRUE(Listed(r, "line 37: place part \"Saint-Maurice\" cut to \"Saint-Maur\""));
  EXPECT_TRUE(Listed(r, "line 37: place \"Trois-Rivi\xC3\xA8res, Saint-Maurice, Qu\xC3\xA9" "bec, Canada\": the parts after the third are left out"));
  EXPECT_TRUE(Listed(r, "line 46: surname \"Wolfeschlegelsteinhausen\" cut to \"WOLFESCHLEGELST\""));
  EXPECT_EQ(r.changes.size(), 7u);
  // Counts only lines that have no field at all. The "as written" notes are not counted here,
  // since their values did reach a field in a shortened form; the list of changes names those
  // instead.
  EXPECT_EQ(r.keptAsNotes, (std::map<std::string, int>{{"INDI.BAPM", 1}, {"INDI.SOUR", 1}}));
  // The keys are tag paths from the record down: "SOUR" is the @S1@ record itself, while INDI.SOUR
  // above is the citation that points to it. The record counts as left out even though its title
  // was used in the citation's note line.
  EXPECT_EQ(r.leftOut, (std::map<std::string, int>{{"SOUR", 1}}));
  EXPECT_EQ(r.transliterated, 1);  // the Ł
  EXPECT_EQ(r.surnamesCapitalized, 5);
}

TEST(GedcomImport, FilesWithNoRecordToReadAreRefusedWithTheirLine) {
  struct Case {
    std::string text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"", 0, "empty"},
      {"0 INDI\n0 TRLR\n", 1, "does not begin with 0 HEAD"},
      {"HEAD\n0 TRLR\n", 1, "not a GEDCOM line: the line does not begin with a level number"},
      {"0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n", 4, "cut short"},
      {std::string("\xFF\xFE" "0\0 \0H\0", 8), 1, "does not begin with 0 HEAD"},  // UTF-16 read as such
  };
  for (const Case& c : cases) {
    Imported i = Import(c.text);
    EXPECT_FALSE(i.ok) << c.says;
    EXPECT_EQ(i.e.line, c.line) << c.says;
    // Looks for a part of the message only, so the wording around it may change without failing
    // the test.
    EXPECT_NE(i.e.message.find(c.says), std::string::npos) << i.e.message;
  }
}

TEST(GedcomImport, DamagedLinesAreLeftOutAndBadBytesReplacedEachListedWithItsLine) {
  const std::string head = "0 HEAD\n1 CHAR UTF-8\n";
  struct Case {
    std::string text;
    const char* listed;
  };
  // Bytes count from 1 within their line, leading blanks included: in "1 NAME Jo\xC3hn" seven
  // bytes come before the J, so \xC3 is byte 10. An unknown character set is read as UTF-8 when
  // the text is plain ASCII, but as code page 1252 when it has a byte such as \x8E that is not
  // valid UTF-8. A level is compared with the last line that was kept, so the second 3 NOTE jumps
  // from 1, not from the 4 CONT before it.
  const Case cases[] = {
      {head + "0 @I1@ INDI\n2 NAME x\n0 TRLR\n", "line 4: the level jumps from 0 to 2: 2 NAME is left out"},
      {head + "0 @I1@ INDI\n1 NAME Jo\xC3hn\n0 TRLR\n",
       "line 4: not valid UTF-8 (byte 10 of the line), read as the replacement character"},
      {"0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Jos\xC3\xA9\n0 TRLR\n",
       "line 4: a byte that ASCII does not have (byte 11 of the line and 1 more), read as the replacement character"},
      // Blank lines and every kind of line end count; the byte is counted
      // within its line.
      {"0 HEAD\r\n1 CHAR UTF-8\r\n\r\n  \r\n0 @I1@ INDI\r1 NAME Jo\xC3hn\r0 TRLR\r",
       "line 6: not valid UTF-8 (byte 10 of the line), read as the replacement character"},
      {"0 HEAD\r1 CHAR ASCII\n\n0 @I1@ INDI\r\n  1 NAME \xC3\xA9\n0 TRLR\n",
       "line 5: a byte that ASCII does not have (byte 10 of the line and 1 more), read as the replacement character"},
      {head + "0 @I1@ INDI\n1 NAME \xE2\x82\n0 TRLR\n",
       "line 4: not valid UTF-8 (byte 8 of the line and 1 more), read as the replacement character"},
      {"0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Jo\x80\xAF\n0 TRLR\n",
       "line 4: a byte that ANSEL does not define (0x80 0xAF), read as the replacement character"},
      {"0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Jo\x81\n0 TRLR\n",
       "line 4: a byte that code page 1252 does not define (0x81), read as the replacement character"},
      {"0 HEAD\n1 CHAR IBM-EBCDIC\n0 TRLR\n", "line 2: the character set IBM-EBCDIC is not known here: the file is read as UTF-8"},
      {"0 HEAD\n1 CHAR MAC\n0 @I1@ INDI\n1 NAME Jos\x8E\n0 TRLR\n",
       "line 2: the character set MAC is not known here: the file is read as code page 1252"},
      {head + "0 @I1@ INDI\nNAME John\n0 TRLR\n",
       "line 4: not a GEDCOM line: the line does not begin with a level number: the line is left out"},
      {head + "0 @I1 INDI\n1 NAME Lost /One/\n2 GIVN Lost\n0 TRLR\n",
       "line 3: not a GEDCOM line: a cross-reference that does not end with @ and a tag: the line and the 2 lines "
       "under it are left out"},
      {head + "0 @I1@ INDI\n1 NA%ME x\n0 TRLR\n",
       "line 4: not a GEDCOM line: the tag holds a character tags may not hold: the line is left out"},
      {head + "0 @I1@ INDI\n100 NAME x\n0 TRLR\n",
       "line 4: not a GEDCOM line: the level is deeper than 99: the line is left out"},
      {head + "0 @I1@ INDI\n1 NAME x\n3 NOTE y\n4 CONT z\n3 NOTE w\n0 TRLR\n",
       "line 5: the level jumps from 1 to 3: 3 NOTE and the 1 line under it are left out"},
      {head + "0 @I1@ INDI\n1 NAME x\n3 NOTE y\n4 CONT z\n3 NOTE w\n0 TRLR\n",
       "line 7: the level jumps from 1 to 3: 3 NOTE is left out"},
  };
  for (const Case& c : cases) {
    Imported i = Import(c.text);
    // Damage must not stop the import: ok is expected even for the text that has only a header and
    // a trailer.
    ASSERT_TRUE(i.ok) << i.e.message;
    // Unlike the tests that expect no changes, this one can fail with an empty list, so front()
    // needs the check for empty.
    EXPECT_TRUE(Listed(i.r, c.listed)) << c.listed << "\n" << (i.r.changes.empty() ? "" : i.r.changes.front());
  }
}

// The level jump of a file another program wrote: the note under MARR at
// level 3 and its CONT line go, the marriage's date and the rest stay.
TEST(GedcomImport, ALevelThatJumpsLosesOnlyItsLineAndWhatStandsUnderIt) {
  Imported i = Import(
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME Jan /Kos/\n1 SEX M\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 NAME Ola /Lis/\n1 SEX F\n1 FAMS @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n"
      "3 NOTE This line is a problem\n4 CONT and so is this\n"   // lines 15-16
      "2 DATE 4 MAY 1850\n1 CHIL @I3@\n"
      "0 @I3@ INDI\n1 NAME Ida /Kos/\n1 FAMC @F1@\n0 TRLR\n");
  ASSERT_TRUE(i.ok) << i.e.message;
  ASSERT_EQ(i.f.persons.size(), 3u);
  ASSERT_EQ(i.f.marriages.size(), 1u);
  // The 2 DATE line comes after the two left-out lines and must still attach to the 1 MARR above
  // them.
  EXPECT_EQ(i.f.marriages[0].MarriageYear, 1850);
  EXPECT_EQ(i.f.marriages[0].MarriageDay, 4);
  // CHIL names @I3@ before that record appears in the file, so the link can only be made once
  // later records are known.
  EXPECT_EQ(i.f.persons[2].FatherId, 1);
  EXPECT_EQ(i.f.persons[2].MotherId, 2);
  EXPECT_TRUE(Listed(i.r, "line 15: the level jumps from 1 to 3: 3 NOTE and the 1 line under it are left out"));
}

// The same small family in every character set a file comes in: its
// names read the same.
TEST(GedcomImport, EveryCharacterSetReadsTheSameNames) {
  const auto file = [](const std::string& charset, const std::string& given, const std::string& surname) {
    return "0 HEAD\n1 CHAR " + charset + "\n0 @I1@ INDI\n1 NAME " + given + " /" + surname + "/\n0 TRLR\n";
  };
  // Writes each character as one 16-bit unit, high or low byte first. That is enough for
  // characters below 0x10000, such as é (00 E9); there is no code here for surrogate pairs, so the
  // names used must stay in that range.
  const auto utf16 = [](const std::string& utf8, bool bigEndian, bool bom) {
    std::string out = bom ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    size_t i = 0;
    char32_t ch;
    // NextUtf8 decodes the character at i and moves i past it, which is what brings the loop to
    // its end.
    while (i < utf8.size() && NextUtf8(utf8, i, ch)) {
      char hi = static_cast<char>(ch >> 8), lo = static_cast<char>(ch & 0xFF);
      out += bigEndian ? hi : lo;
      out += bigEndian ? lo : hi;
    }
    return out;
  };
  const std::string utf8 = file("UTF-8", "Ren\xC3\xA9", "Stra\xC3\x9F" "e");
  const std::string unicode = file("UNICODE", "Ren\xC3\xA9", "Stra\xC3\x9F" "e");
  std::string crlf;
  for (char c : unicode) c == '\n' ? crlf += "\r\n" : crlf += c;
  // In ANSEL the accent comes before its letter, so \xE2 then e is é, and both \xCF and \xC7 are
  // expected to give ß. The last two texts have no byte order mark, so their byte order has to be
  // found from the text itself; the last also has CR LF line ends, each of them four bytes long.
  const std::string texts[] = {
      utf8,
      file("ANSEL", "Ren\xE2" "e", "Stra\xCF" "e"),
      file("ANSEL", "Ren\xE2" "e", "Stra\xC7" "e"),
      file("ANSI", "Ren\xE9", "Stra\xDF" "e"),
      file("IBMPC", "Ren\x82", "Stra\xE1" "e"),
      utf16(unicode, false, true),
      utf16(unicode, true, true),
      utf16(unicode, false, false),
      utf16(crlf, true, false),
  };
  for (const std::string& text : texts) {
    Imported i = Import(text);
    ASSERT_TRUE(i.ok) << i.e.message;
    ASSERT_EQ(i.f.persons.size(), 1u);
    EXPECT_EQ(i.f.persons[0].GivenNames, Fit("Ren\x82", 15)) << text;
    // ß is \xE1 in code page 437 and stays as it is among the capitals, one byte for one
    // character.
    EXPECT_EQ(i.f.persons[0].Surname, Fit("STRA\xE1" "E", 15)) << text;
    // The streamed front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(i.r.changes.empty()) << i.r.changes.front();
  }
}

TEST(GedcomImport, LineEndsByteOrderMarkAndAnselAreRead) {
  const std::string lf = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ren\xC3\xA9 /Roy/\n0 TRLR\n";
  std::string cr = lf, crlf;
  std::replace(cr.begin(), cr.end(), '\n', '\r');
  for (char c : lf) c == '\n' ? crlf += "\r\n" : crlf += c;
  const std::string ansel = "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ren\xE2" "e /Roy/\n0 TRLR\n";
  // The same file with LF, CR and CR LF line ends, with a UTF-8 byte order mark, and in ANSEL. The
  // mark has to be skipped before the first line is read, or that line would not begin with a
  // level number.
  for (const std::string& text : {lf, cr, crlf, "\xEF\xBB\xBF" + lf, ansel}) {
    Imported i = Import(text);
    ASSERT_TRUE(i.ok) << i.e.message;
    ASSERT_EQ(i.f.persons.size(), 1u);
    EXPECT_EQ(i.f.persons[0].GivenNames, Fit("Ren\x82", 15)) << text;
    EXPECT_EQ(i.f.persons[0].Surname, Fit("ROY", 15)) << text;
    EXPECT_TRUE(i.r.changes.empty()) << i.r.changes.front();
  }
}

TEST(GedcomImport, HostileLinksAreLeftOutAndListed) {
  std::string text =
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @A@ INDI\n1 FAMC @F1@\n1 FAMS @F2@\n1 FAMS @NOWHERE@\n"  // lines 3-6: A is his own grandfather
      "0 @B@ INDI\n1 FAMC @F2@\n1 FAMS @F1@\n1 FAMC @F1@\n"      // lines 7-10: a second FAMC
      "0 @F1@ FAM\n1 HUSB @B@\n1 CHIL @A@\n1 CHIL @GHOST@\n"     // lines 11-14
      "0 @F2@ FAM\n1 HUSB @A@\n1 CHIL @B@\n";                    // lines 15-17
  for (int k = 0; k < 20; ++k) text += "1 HUSB @B@\n";           // lines 18-37: twenty husbands more
  text += "1 WIFE @A@ \n1 NOTE @NOTE9@\n0 TRLR\n";               // lines 38-40
  Imported i = Import(text);
  ASSERT_TRUE(i.ok) << i.e.message;
  ASSERT_EQ(i.f.persons.size(), 2u);
  // One of the two father links that close the loop is left out.
  EXPECT_EQ((i.f.persons[0].FatherId == 0) + (i.f.persons[1].FatherId == 0), 1);
  EXPECT_TRUE(Listed(i.r, "line 6: FAMS @NOWHERE@ names no family: left out"));
  EXPECT_TRUE(Listed(i.r, "line 10: a second parent family @F1@ is left out"));
  EXPECT_TRUE(Listed(i.r, "line 14: CHIL @GHOST@ names no person: left out"));
  EXPECT_TRUE(Listed(i.r, "line 18: a second husband @B@ is left out"));
  EXPECT_TRUE(Listed(i.r, "line 37: a second husband @B@ is left out"));
  EXPECT_TRUE(Listed(i.r, "line 7: person @B@ would be his own ancestor: the link to parent @A@ is left out"));
  EXPECT_TRUE(Listed(i.r, "line 39: NOTE @NOTE9@ names no note: left out"));
  // Refused links are listed as changes with their line; they are not counted a second time among
  // the left-out tags.
  EXPECT_TRUE(i.r.leftOut.empty());
  EXPECT_EQ(i.f.marriages.size(), 0u);  // neither family has a marriage or divorce
}

TEST(GedcomImport, ALineOfMegabytesBecomesWrappedNoteLines) {
  std::string word = "lorem ipsum dolor sit amet ";
  std::string text = "0 HEAD\n0 @I1@ INDI\n1 NOTE ";
  // The phrase has 27 characters, so the line grows to 1,080,000. At 73 to a note line that is
  // roughly 14,800 lines: above the 14,000 expected below and well under the limit of 32,765.
  for (int k = 0; k < 40000; ++k) text += word;
  text += "\n0 TRLR\n";
  Imported i = Import(text);
  ASSERT_TRUE(i.ok) << i.e.message;
  EXPECT_GT(i.f.notes.size(), 14000u);
  for (const NoteRecord& n : i.f.notes) ASSERT_EQ(n.NoteText.size(), 73u);
  EXPECT_TRUE(Listed(i.r, "line 1: the header names no character set: the file is read as UTF-8"));
  // The 1 at the end is how many such lines there are, not a line number.
  EXPECT_TRUE(Listed(i.r, "lines longer than 255 characters, read whole: 1"));
}

TEST(GedcomImport, MoreThanAFamilyHoldsIsRefusedWithTheCounts) {
  std::string text = "0 HEAD\n";
  // One person more than the limit of 32,765. The expected message counts the family's MARR as a
  // marriage although it names no husband or wife.
  for (int k = 0; k < 32766; ++k) text += "0 INDI\n";
  text += "0 FAM\n1 MARR\n0 TRLR\n";
  Imported i = Import(text);
  EXPECT_FALSE(i.ok);
  EXPECT_EQ(i.e.message,
            "the file holds 32766 persons and 1 marriages; a family holds at most 32765 persons, marriages and note "
            "lines: nothing is written");

  std::string notes = "0 HEAD\n0 INDI\n1 NOTE x\n";
  // With the NOTE line itself this makes 32,766 note lines, one too many. The file's own notes
  // over the limit refuse the whole import, whereas evidence lines over the limit are only counted
  // as left out.
  for (int k = 0; k < 32765; ++k) notes += "2 CONT x\n";
  notes += "0 TRLR\n";
  i = Import(notes);
  EXPECT_FALSE(i.ok);
  EXPECT_NE(i.e.message.find("more than 32765 note lines"), std::string::npos);
}

TEST(GedcomImport, RefnNumbersBecomeIdsOnlyWhenEveryPersonHasADifferentOne) {
  const std::string byRefn = "0 HEAD\n0 @X@ INDI\n1 REFN 4\n0 @Y@ INDI\n1 REFN 2\n0 TRLR\n";
  Imported i = Import(byRefn);
  ASSERT_TRUE(i.ok);
  // The REFN becomes the id and the id fixes the place, so @X@ is at index 3, @Y@ at index 1, and
  // the highest REFN sets the size. A death record number of 0 marks the blank places, and
  // r.persons counts only the two real ones.
  ASSERT_EQ(i.f.persons.size(), 4u);  // 1 and 3 are blank, as deleted persons are
  EXPECT_EQ(i.f.persons[0].DeathRecordNumber, 0);
  EXPECT_NE(i.f.persons[1].DeathRecordNumber, 0);
  EXPECT_NE(i.f.persons[3].DeathRecordNumber, 0);
  EXPECT_EQ(i.r.persons, 2);

  // One unusable REFN is enough to drop the numbers of all persons: a repeated one, one with a
  // letter, none at all, or one too large for an id, the last being too large even for 64 bits.
  // Had the valid 4 been used, there would be four persons; a size of 2 shows that ids were simply
  // given in sequence.
  for (const char* text : {"0 HEAD\n0 @X@ INDI\n1 REFN 4\n0 @Y@ INDI\n1 REFN 4\n0 TRLR\n",
                           "0 HEAD\n0 @X@ INDI\n1 REFN 4\n0 @Y@ INDI\n1 REFN A12\n0 TRLR\n",
                           "0 HEAD\n0 @X@ INDI\n1 REFN 4\n0 @Y@ INDI\n0 TRLR\n",
                           "0 HEAD\n0 @X@ INDI\n1 REFN 4\n0 @Y@ INDI\n1 REFN 9999999999\n0 TRLR\n",
                           "0 HEAD\n0 @X@ INDI\n1 REFN 99999999999999999999999\n0 @Y@ INDI\n1 REFN 2\n0 TRLR\n"}) {
    i = Import(text);
    ASSERT_TRUE(i.ok);
    EXPECT_EQ(i.f.persons.size(), 2u) << text;
  }
}

}  // namespace
}  // namespace kithly::gedcom
