#include "gedcom/lines.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "gedcom/import.h"
#include "gedcom/text.h"
#include "store/record_codec.h"

namespace kithly::gedcom {
namespace {

struct PlainLine {
  int number = 0, level = 0;
  std::string xref, tag, value;  // the value as its bytes are written
};

// A random file of lines written the obvious way from their parts, with
// blanks before the level and between the parts, CR, LF and CR LF ends,
// blank lines, lines that are not GEDCOM lines (left out alone), cross-
// references, long and very long tags, values with bytes from 0x80 up,
// lines after 0 TRLR. `lines` are those read, as written.
std::string RandomFile(std::mt19937& rng, const std::string& charset, std::vector<PlainLine>& lines) {
  const char* tags[] = {"NAME", "DATE", "PLAC", "NOTE", "CONC", "CONT", "_CODE", "SOUR", "x_1", "BIRT", "INDI"};
  const char* ends[] = {"\n", "\r", "\r\n"};
  std::string text;
  int number = 0;
  const auto write = [&](int level, const std::string& xref, const std::string& tag, const std::string& value) {
    if (rng() % 8 == 0) {
      text += std::string(1 + rng() % 2, ' ') + ends[rng() % 3];  // a blank line
      ++number;
    }
    if (!lines.empty() && rng() % 12 == 0) {
      text += std::string("no level here") + ends[rng() % 3];
      ++number;
    }
    text += std::string(rng() % 5 == 0 ? 1 + rng() % 2 : 0, rng() % 2 ? ' ' : '\t') + std::to_string(level) + ' ';
    if (!xref.empty()) text += std::string(rng() % 4 == 0 ? 2 : 0, ' ') + "@" + xref + "@ ";
    text += std::string(rng() % 4 == 0 ? 1 : 0, ' ') + tag;
    if (!value.empty() || rng() % 4 == 0) text += ' ' + value;
    text += ends[rng() % 3];
    lines.push_back({++number, level, xref, tag, value});
  };
  write(0, "", "HEAD", "");
  write(1, "", "CHAR", charset);
  int level = 1;
  for (int k = 0, n = static_cast<int>(rng() % 60); k < n; ++k) {
    level = rng() % 3 == 0 ? 0 : 1 + static_cast<int>(rng() % static_cast<unsigned>(level + 1));
    std::string xref = level == 0 || rng() % 10 == 0 ? "X" + std::to_string(rng() % 100) : "";
    std::string tag = tags[rng() % 11];
    if (rng() % 40 == 0) tag = std::string(300 + rng() % 100, 'T');
    if (rng() % 300 == 0) tag = std::string(65530 + rng() % 12, 'L');  // around the longest tag kept by its length
    std::string value;
    for (size_t m = 0, len = rng() % 3 == 0 ? 0 : rng() % 40; m < len; ++m) {
      unsigned c = rng() % 10 == 0 ? 0x80 + rng() % 0x80 : 0x20 + rng() % 0x5F;
      value += static_cast<char>(c);
    }
    if (rng() % 50 == 0) value += std::string(400, 'v');
    write(level, xref, tag, value);
  }
  write(0, "", "TRLR", "");
  if (rng() % 3 == 0) text += "0 @Z@ INDI\n1 NAME after the end\n";
  return text;
}

// Each line read has the parts it was written with, its value in UTF-8 as
// the character set the header names reads it.
TEST(GedcomLines, ReadEachLineAsItsPartsWereWritten) {
  std::mt19937 rng(21);
  const std::string charsets[] = {"UTF-8", "ASCII", "ANSEL", "ANSI", "IBMPC"};
  for (int round = 0; round < 400; ++round) {
    const std::string& charset = charsets[round % 5];
    std::vector<PlainLine> plain;
    const std::string text = RandomFile(rng, charset, plain);
    GedcomLines lines;
    GedcomError error;
    ASSERT_TRUE(SplitGedcomLines(text, lines, error)) << error.message;
    ASSERT_EQ(lines.size(), plain.size());
    for (size_t k = 0; k < plain.size(); ++k) {
      const PlainLine& p = plain[k];
      const GedcomLine l = lines[k];
      std::string value = p.value;
      if (charset == "UTF-8" || charset == "ASCII") {
        const bool ascii = charset == "ASCII";
        if ((ascii ? FindNonAscii(value) : FindInvalidUtf8(value)) != std::string_view::npos) {
          value.clear();
          AppendRepairedUtf8(p.value, ascii, value);
        }
      } else if (FindNonAscii(value) != std::string_view::npos) {
        const ByteCharset set = charset == "ANSEL" ? ByteCharset::Ansel
                                : charset == "ANSI" ? ByteCharset::Windows1252
                                                    : ByteCharset::Cp437;
        std::string undefined;
        value.clear();
        ByteCharsetToUtf8(set, p.value, value, undefined);
      }
      ASSERT_EQ(l.number, p.number) << round << " " << k;
      ASSERT_EQ(l.level, p.level) << l.number;
      ASSERT_EQ(l.xref, p.xref) << l.number;
      ASSERT_EQ(l.tag, p.tag) << l.number;
      ASSERT_EQ(l.id, TagOf(p.tag)) << l.number;
      ASSERT_EQ(l.value, value) << l.number;
    }
  }
}

template <class R>
std::vector<std::array<uint8_t, R::Length>> Encoded(const std::vector<R>& records) {
  std::vector<std::array<uint8_t, R::Length>> out;
  for (const R& r : records) out.push_back(Encode(r));
  return out;
}

// The import that is given the file's bytes, and frees them once read,
// makes the same records and says the same as the one that reads a view.
TEST(GedcomLines, TheImportThatFreesTheBytesMakesWhatTheOtherMakes) {
  std::mt19937 rng(22);
  const std::string family =
      "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME J\xE8ohann /M\xE8uller/\n1 BIRT\n2 DATE 3 MAR 1820\n"
      "2 PLAC Bern, Bern, Switzerland, Europe\n1 BAPM\n2 DATE 5 MAR 1820\n1 NOTE @N1@\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 NAME Anna /King/\n1 DEAT Y\n1 FAMS @F1@\n0 @I3@ INDI\n1 NAME Carl\n1 FAMC @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE ABT 1849\n1 DIV\n"
      "0 @N1@ NOTE A long note\n1 CONC  that goes on\n1 CONT and on\n0 @F1@ FAM\n0 TRLR\n";
  for (int round = 0; round < 100; ++round) {
    std::vector<PlainLine> plain;
    const std::string text = round == 0 ? family : RandomFile(rng, round % 2 ? "UTF-8" : "ANSEL", plain);
    FamilyRecords viewed, owned;
    ImportReport viewedReport, ownedReport;
    GedcomError viewedError, ownedError;
    const bool viewedOk = ImportGedcom(text, viewed, viewedReport, viewedError);
    const bool ownedOk = ImportOwnedGedcom(std::string(text), owned, ownedReport, ownedError);
    ASSERT_EQ(viewedOk, ownedOk) << text;
    EXPECT_EQ(viewedError.line, ownedError.line);
    EXPECT_EQ(viewedError.message, ownedError.message);
    EXPECT_EQ(viewedReport.changes, ownedReport.changes);
    EXPECT_EQ(viewedReport.leftOut, ownedReport.leftOut);
    EXPECT_EQ(viewedReport.keptAsNotes, ownedReport.keptAsNotes);
    EXPECT_EQ(viewedReport.persons, ownedReport.persons);
    EXPECT_EQ(viewedReport.noteLines, ownedReport.noteLines);
    EXPECT_EQ(Encoded(viewed.persons), Encoded(owned.persons));
    EXPECT_EQ(Encoded(viewed.deaths), Encoded(owned.deaths));
    EXPECT_EQ(Encoded(viewed.notes), Encoded(owned.notes));
    EXPECT_EQ(Encoded(viewed.marriages), Encoded(owned.marriages));
    EXPECT_EQ(Encoded(viewed.divorces), Encoded(owned.divorces));
    if (round == 0) {
      EXPECT_TRUE(ownedOk);
      EXPECT_EQ(owned.persons.size(), 3u);
      EXPECT_EQ(owned.marriages.size(), 1u);
      EXPECT_FALSE(owned.notes.empty());
    }
  }
}

}  // namespace
}  // namespace kithly::gedcom
