// Every line of an imported file is accounted for: stored in a field, kept
// as a note line of the person it belongs to, or named in the summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "gedcom/export.h"
#include "gedcom/import.h"

namespace kithly::gedcom {
namespace {

std::string DataFile(const char* name) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "data" / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Imported {
  FamilyRecords f;
  ImportReport r;
  GedcomError e;
  bool ok = false;
};

Imported Import(std::string_view text, bool notes = true) {
  Imported i;
  ImportOptions o;
  o.evidenceNotes = notes;
  i.ok = ImportGedcom(text, i.f, i.r, i.e, o);
  return i;
}

std::vector<std::string> NoteLines(const FamilyRecords& f, int id) {
  std::vector<std::string> lines;
  for (int n = f.persons[static_cast<size_t>(id - 1)].FirstNote; n > 0;
       n = f.notes[static_cast<size_t>(n - 1)].NextNote)
    lines.push_back(TrimRight(f.notes[static_cast<size_t>(n - 1)].NoteText));
  return lines;
}

bool Listed(const ImportReport& r, const std::string& change) {
  return std::find(r.changes.begin(), r.changes.end(), change) != r.changes.end();
}

using Counts = std::map<std::string, int>;

// The lines that other programs write under links, events and the sex,
// and a divorce that did not happen.
TEST(GedcomImportAccounting, TheLinesUnderLinksEventsAndTheSexAreKeptOrListed) {
  const std::string text = DataFile("silent.ged");
  ASSERT_FALSE(text.empty());
  const Counts kept = {{"FAM.CHIL._FREL", 1},
                       {"FAM.MARR.(value)", 1},
                       {"INDI.BIRT.DATE.TIME", 1},
                       {"INDI.FAMS.NOTE", 1},
                       {"INDI.SEX.SOUR", 1}};
  for (bool notes : {true, false}) {
    Imported i = Import(text, notes);
    ASSERT_TRUE(i.ok) << i.e.message;
    // DIV N is no divorce; the marriage stands with its date.
    ASSERT_EQ(i.f.marriages.size(), 1u);
    EXPECT_EQ(i.f.divorces.size(), 0u);
    EXPECT_EQ(i.f.marriages[0].DivorceNumber, 0);
    EXPECT_EQ(i.f.marriages[0].MarriageYear, 1920);
    EXPECT_EQ(i.f.persons[2].FatherId, 1);
    EXPECT_TRUE(Listed(i.r, "line 31: DIV N: there was no divorce, and none is stored"));
    EXPECT_TRUE(Listed(i.r, "line 28: _FREL \"Adopted\": the child is stored as the father's natural child"));
    EXPECT_EQ(i.r.changes.size(), 2u) << i.r.changes.back();
    Counts leftOut = {{"FAM.HUSB._PREF", 1}, {"SOUR", 1}};
    if (notes) {
      EXPECT_EQ(i.r.keptAsNotes, kept);
      EXPECT_EQ(NoteLines(i.f, 1),
                (std::vector<std::string>{"Sex source: x", "Birth time: 10:00", "Family note: note on the spouse link",
                                          "Marriage: Rev. Smith"}));
      EXPECT_EQ(NoteLines(i.f, 2), std::vector<std::string>{"Marriage: Rev. Smith"});
      EXPECT_EQ(NoteLines(i.f, 3), std::vector<std::string>{"Relationship to father: Adopted"});
      EXPECT_EQ(i.r.evidenceNoteLines, 6);
    } else {
      leftOut.insert(kept.begin(), kept.end());
      EXPECT_TRUE(i.r.keptAsNotes.empty());
      EXPECT_TRUE(i.f.notes.empty());
      EXPECT_EQ(i.r.evidenceNoteLines, 0);
    }
    EXPECT_EQ(i.r.leftOut, leftOut);
  }
}

// A relationship other than the natural one is said once for the parent
// the family has, and kept as a note line of the child.
TEST(GedcomImportAccounting, AChildsRelationshipToItsParentsIsSaidAndKept) {
  struct Case {
    const char* famc;  // under the child's FAMC, from line 6
    const char* chil;  // under the family's CHIL, from line 12 with a wife and no line under the FAMC
    const char* wife;  // the WIFE line of the family, or ""
    std::vector<std::string> changes, notes;
  };
  const Case cases[] = {
      {"2 PEDI adopted\n", "", "1 WIFE @M@\n",
       {"line 6: PEDI \"adopted\": the child is stored as the parents' natural child"},
       {"Relationship to parents: adopted"}},
      {"", "2 _FREL Foster\n2 _MREL Natural\n", "1 WIFE @M@\n",
       {"line 12: _FREL \"Foster\": the child is stored as the father's natural child"},
       {"Relationship to father: Foster"}},
      // Without a wife, no link to a mother is stored as natural; the
      // evidence stays with the child.
      {"", "2 _MREL Step\n", "", {}, {"Relationship to mother: Step"}},
      {"2 PEDI birth\n", "2 _FREL Biological\n2 NOTE raised by an aunt\n", "1 WIFE @M@\n", {},
       {"Parents' family note: raised by an aunt"}},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("0 HEAD\n1 CHAR UTF-8\n0 @C@ INDI\n1 NAME Kid /Doe/\n1 FAMC @F@\n") + c.famc +
                             "0 @D@ INDI\n0 @M@ INDI\n0 @F@ FAM\n1 HUSB @D@\n" + c.wife + "1 CHIL @C@\n" + c.chil +
                             "0 TRLR\n";
    Imported i = Import(text);
    ASSERT_TRUE(i.ok) << i.e.message;
    EXPECT_EQ(i.f.persons[0].FatherId, 2) << text;
    EXPECT_EQ(i.r.changes, c.changes) << text;
    EXPECT_EQ(NoteLines(i.f, 1), c.notes) << text;
    EXPECT_TRUE(i.r.leftOut.empty()) << text;
  }
}

TEST(GedcomImportAccounting, FamiliesWithoutASpouseKeepWhatTheyCanAndSaySo) {
  Imported i = Import(DataFile("fam.ged"));
  ASSERT_TRUE(i.ok) << i.e.message;
  // F1 (a wife and DIV Y) and F3 (a husband and MARR) are kept; F2, with
  // MARR and a child but no spouse, is no marriage of nobody.
  ASSERT_EQ(i.f.marriages.size(), 2u);
  EXPECT_EQ(i.f.marriages[0].HusbandId, 0);
  EXPECT_EQ(i.f.marriages[0].WifeId, 1);
  EXPECT_EQ(i.f.marriages[0].DivorceNumber, 1);
  EXPECT_EQ(i.f.marriages[1].HusbandId, 2);
  EXPECT_TRUE(Listed(i.r, "line 19: family @F2@ has neither husband nor wife: its marriage is not kept"));
  // Adopted by nobody the file names: no link is stored as natural, the
  // evidence stays with her.
  EXPECT_EQ(NoteLines(i.f, 1), std::vector<std::string>{"Relationship to parents: adopted"});
  EXPECT_EQ(i.r.changes.size(), 1u) << i.r.changes.back();
  EXPECT_TRUE(i.r.leftOut.empty());

  const std::string more =
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @A@ INDI\n1 FAMC @F1@\n1 FAMC @F2@\n"                      // lines 3-5
      "0 @B@ INDI\n0 @H@ INDI\n0 @W@ INDI\n"                        // lines 6-8
      "0 @F1@ FAM\n1 CHIL @A@\n1 CHIL @B@\n"                        // lines 9-11: children but no spouse
      "0 @F2@ FAM\n1 HUSB @H@\n1 WIFE @W@\n1 CHIL @A@\n1 MARR N\n"  // lines 12-16
      "0 TRLR\n";
  i = Import(more);
  ASSERT_TRUE(i.ok) << i.e.message;
  EXPECT_TRUE(i.f.marriages.empty());
  EXPECT_TRUE(Listed(i.r, "line 5: a second parent family @F2@ is left out"));
  EXPECT_TRUE(Listed(i.r,
                     "line 9: family @F1@ has neither husband nor wife: its 2 children are not kept as brothers "
                     "and sisters"));
  EXPECT_TRUE(Listed(i.r, "line 16: MARR N: there was no marriage, and none is stored"));
  // A's parents come from F1, the first: no one's come from F2, whose
  // couple then has no tie the family files keep.
  EXPECT_EQ(i.f.persons[0].FatherId, 0);
  EXPECT_TRUE(Listed(i.r,
                     "line 12: family @F2@: the couple @H@ and @W@ is not kept: it is only a second parent family "
                     "of its children"))
      << i.r.changes.back();
}

// A date as written comes back as its event's date only in the GEDCOM
// grammar's spelling; a date no calendar has is named.
TEST(GedcomImportAccounting, DatesAsWrittenComeBackInTheGrammarAndADateNoCalendarHasIsNamed) {
  Imported i = Import(DataFile("dates.ged"));
  ASSERT_TRUE(i.ok) << i.e.message;
  EXPECT_TRUE(Listed(i.r, "line 9: date \"31 APR 1850\" is no calendar date: it is written back as "
                          "\"(month 4, day 31, year 1850)\""));
  EXPECT_TRUE(Listed(i.r, "line 11: date \"abt    1957\" read as \"1957\""));
  EXPECT_EQ(i.r.changes.size(), 4u);
  ExportSummary sum;
  const std::string out = ExportGedcom(i.f, {"3.0", "12-20-2026", "10:30:00"}, sum);
  for (const char* line : {"1 BIRT\n2 DATE (month 4, day 31, year 1850)\n", "1 DEAT\n2 DATE ABT 1957\n",
                           "1 BURI\n2 DATE 1960\n", "1 BIRT\n2 DATE BET 1850 AND 1860\n", "1 DEAT\n2 DATE 5 JUL 020\n",
                           "1 NOTE Burial date as written: ABT 1960 (circa)\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << out;
  EXPECT_EQ(sum.datesAsWritten, 2);
}

TEST(GedcomImportAccounting, WhatTheFieldsCannotHoldBecomesReadableNoteLinesOfItsPerson) {
  const std::string text =
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME Maximilian Alexander /Roe/\n1 SEX M\n"
      "1 BIRT\n2 DATE ABT 1897\n2 PLAC Lyon\n2 SOUR\n"
      "1 BAPM\n2 DATE 12 MAR 1850\n2 PLAC Saint-Sulpice, Paris, Seine, France\n2 SOUR @S1@\n3 PAGE page 12\n3 QUAY 3\n"
      "1 OCCU farmer\n"
      "1 EVEN\n2 TYPE Military service\n2 DATE 1870\n"
      "1 DEAT\n2 DATE 1920\n2 CAUS fever\n2 _XYZ odd\n"
      "1 NAME Max /Roe/\n"
      "1 SOUR Family bible\n2 CONC  of the Roes\n"
      "1 CHR\n"
      "1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 NAME Eva /LIND/\n1 FAMS @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 ENGA\n2 DATE 1895\n1 MARR\n2 DATE 1896\n1 NOTE They met at the fair.\n"
      "0 @S1@ SOUR\n1 TITL Parish register of Lyon\n"
      "0 TRLR\n";
  Imported i = Import(text);
  ASSERT_TRUE(i.ok) << i.e.message;
  const std::vector<std::string> family = {"Engagement: 1895", "Family note: They met at the fair."};
  std::vector<std::string> roe = {"Name as written: Maximilian Alexander Roe",
                                  "Birth date as written: ABT 1897",
                                  "Baptism: 12 MAR 1850, Saint-Sulpice, Paris, Seine, France",
                                  "Baptism source: Parish register of Lyon, page 12",
                                  "Occupation: farmer",
                                  "Military service: 1870",
                                  "Death cause: fever",
                                  "Also named: Max Roe",
                                  "Source: Family bible of the Roes",
                                  "Christening: date and place unknown"};
  roe.insert(roe.end(), family.begin(), family.end());
  EXPECT_EQ(NoteLines(i.f, 1), roe);
  EXPECT_EQ(NoteLines(i.f, 2), family);
  EXPECT_EQ(i.r.evidenceNoteLines, 14);
  EXPECT_EQ(i.r.keptAsNotes, (Counts{{"FAM.ENGA", 1},
                                     {"FAM.NOTE", 1},
                                     {"INDI.BAPM", 1},
                                     {"INDI.BAPM.SOUR", 1},
                                     {"INDI.CHR", 1},
                                     {"INDI.DEAT.CAUS", 1},
                                     {"INDI.EVEN", 1},
                                     {"INDI.NAME", 1},
                                     {"INDI.OCCU", 1},
                                     {"INDI.SOUR", 1}}));
  // A citation with no text is counted, as is what has no words here.
  EXPECT_EQ(i.r.leftOut,
            (Counts{{"INDI.BAPM.SOUR.QUAY", 1}, {"INDI.BIRT.SOUR", 1}, {"INDI.DEAT._XYZ", 1}, {"SOUR", 1}}));
  EXPECT_EQ(i.r.surnamesCapitalized, 1);  // Roe; LIND was in capitals

  // An export then a new import gives the same notes, not doubled ones. The
  // export writes the birth date as the file wrote it (ABT 1897) instead of
  // its note line, so the new import makes that line again, from the date,
  // where the birth stands: before the notes the export wrote.
  ExportSummary sum;
  Imported again = Import(ExportGedcom(i.f, {"3.0", "12-20-2026", "10:30:00"}, sum));
  ASSERT_TRUE(again.ok) << again.e.message;
  std::vector<std::string> roeAgain = roe;
  std::rotate(roeAgain.begin(), roeAgain.begin() + 1, roeAgain.begin() + 2);
  EXPECT_EQ(NoteLines(again.f, 1), roeAgain);
  EXPECT_EQ(NoteLines(again.f, 2), family);
  EXPECT_EQ(again.r.evidenceNoteLines, 1);
  ASSERT_EQ(again.r.changes.size(), 1u);
  EXPECT_NE(again.r.changes.front().find("date \"ABT 1897\" read as \"1897\""), std::string::npos)
      << again.r.changes.front();
}

TEST(GedcomImportAccounting, KeptNotesStopAtTheNoteLimitAndTheRestIsCounted) {
  std::string text = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NOTE x\n";
  for (int k = 1; k < 32760; ++k) text += "2 CONT x\n";
  for (int k = 0; k < 8; ++k) text += "1 BAPM\n2 DATE " + std::to_string(1800 + k) + "\n";
  text += "0 TRLR\n";
  Imported i = Import(text);
  ASSERT_TRUE(i.ok) << i.e.message;
  ASSERT_EQ(i.f.notes.size(), 32765u);
  EXPECT_EQ(TrimRight(i.f.notes.back().NoteText), "Baptism: 1804");
  EXPECT_EQ(i.f.notes.back().LineNumber, 32765);
  EXPECT_EQ(i.r.keptAsNotes, (Counts{{"INDI.BAPM", 5}}));
  EXPECT_EQ(i.r.leftOut, (Counts{{"INDI.BAPM", 3}}));
  EXPECT_TRUE(Listed(i.r,
                     "a family holds at most 32765 note lines: 3 note lines of what the family files have no "
                     "field for are not written"));
}

TEST(GedcomImportAccounting, SummaryLinesCutLongValuesAndGiveTheirLength) {
  const std::string huge(100000, 'q');
  const std::string text = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 SEX " + huge + "\n1 BIRT\n2 DATE ABT " + huge +
                           "\n1 _" + huge + " x\n1 FAMC @" + huge + "@\n0 TRLR\n";
  Imported i = Import(text);
  ASSERT_TRUE(i.ok) << i.e.message;
  const std::string shown = "\"" + huge.substr(0, 60) + "...\"";
  EXPECT_TRUE(Listed(i.r, "line 4: sex " + shown + " (100000 characters) is left blank"));
  EXPECT_TRUE(Listed(i.r, "line 6: date \"ABT " + huge.substr(0, 56) + "...\" (100004 characters) read as unknown"));
  EXPECT_TRUE(Listed(i.r, "line 8: FAMC @" + huge.substr(0, 59) + "... (100002 characters) names no family: left out"));
  EXPECT_EQ(i.r.leftOut.begin()->first, "INDI._" + huge.substr(0, 59) + "... (100001 characters)");
  for (const std::string& c : i.r.changes) EXPECT_LT(c.size(), 200u) << c.substr(0, 200);
}


// Random files of the tags the import acts on: with or without the note
// lines, the same changes are listed and every line kept as a note line is
// otherwise counted as left out; the note lines form well-linked chains.
std::string RandomGedcom(std::mt19937& rng) {
  const std::vector<std::vector<const char*>> tags = {
      {"NAME", "SEX", "BIRT", "DEAT", "BURI", "MARR", "DIV", "BAPM", "OCCU", "EVEN", "SOUR", "NOTE", "FAMC", "FAMS",
       "HUSB", "WIFE", "CHIL", "_XYZ"},
      {"DATE", "PLAC", "SOUR", "NOTE", "TYPE", "CAUS", "PEDI", "_FREL", "_MREL", "_PREF", "CONC", "CONT", "_XYZ"},
      {"TIME", "PAGE", "CONC", "CONT", "_XYZ"},
  };
  const char* values[] = {"", "Y", "N", "ABT 1850", "12 MAR 1850", "Saint-Sulpice, Paris, Seine, France",
                          "Lyon", "Adopted", "natural", "Maximilian Alexander /Wolfeschlegelsteinhausen/",
                          "farmer", "10:00", "@S1@", "@N1@", "@X9@"};
  const char* pointers[] = {"@I1@", "@I2@", "@I3@", "@F1@", "@F2@", "@X9@"};
  const std::string links = "FAMC FAMS HUSB WIFE CHIL";
  std::string t = "0 HEAD\n1 CHAR UTF-8\n";
  const char* records[] = {"@I1@ INDI", "@I2@ INDI", "@I3@ INDI", "@F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@",
                           "@F2@ FAM",  "@S1@ SOUR\n1 TITL Register", "@N1@ NOTE x"};
  for (const char* record : records) {
    t += std::string("0 ") + record + "\n";
    // Lines may stand under the last line of a record's fixed lines.
    int level = std::strchr(record, '\n') ? 1 + static_cast<int>(rng() % 2) : 1;
    for (int n = static_cast<int>(rng() % 14); n > 0; --n) {
      const auto& choice = tags[static_cast<size_t>(level - 1)];
      const std::string tag = choice[rng() % choice.size()];
      const bool link = links.find(tag) != std::string::npos;
      const char* v = link ? pointers[rng() % std::size(pointers)] : values[rng() % std::size(values)];
      t += std::to_string(level) + " " + tag + (*v ? " " : "") + v + "\n";
      level = 1 + static_cast<int>(rng() % static_cast<unsigned>(std::min(level + 1, 3)));
    }
  }
  return t + "0 TRLR\n";
}

TEST(GedcomImportAccounting, WithOrWithoutNotesEveryKeptLineIsCountedOnce) {
  std::mt19937 rng(20);
  for (int round = 0; round < 400; ++round) {
    const std::string text = RandomGedcom(rng);
    Imported with = Import(text, true), without = Import(text, false);
    ASSERT_TRUE(with.ok) << with.e.message << "\n" << text;
    ASSERT_TRUE(without.ok) << without.e.message << "\n" << text;
    EXPECT_EQ(with.r.changes, without.r.changes) << text;
    Counts sum = with.r.leftOut;
    for (const auto& [path, n] : with.r.keptAsNotes) sum[path] += n;
    EXPECT_EQ(sum, without.r.leftOut) << text;
    EXPECT_TRUE(without.r.keptAsNotes.empty());
    EXPECT_EQ(without.r.evidenceNoteLines, 0);
    EXPECT_EQ(static_cast<int>(with.f.notes.size()),
              static_cast<int>(without.f.notes.size()) + with.r.evidenceNoteLines) << text;
    for (const Imported* i : {&with, &without}) {
      size_t reached = 0;
      for (const PersonRecord& p : i->f.persons) {
        int prev = 0, line = 0;
        for (int n = p.FirstNote; n > 0; n = i->f.notes[static_cast<size_t>(n - 1)].NextNote) {
          const NoteRecord& r = i->f.notes[static_cast<size_t>(n - 1)];
          ASSERT_EQ(r.OwnerId, p.Id) << text;
          ASSERT_EQ(r.PrevNote, prev) << text;
          ASSERT_EQ(r.LineNumber, ++line) << text;
          ASSERT_EQ(r.NoteText.size(), 73u) << text;
          prev = n;
          ++reached;
        }
      }
      EXPECT_EQ(reached, i->f.notes.size()) << text;
    }
  }
}

}  // namespace
}  // namespace kithly::gedcom
