/*
 * Checks the way from printer bytes to a finished PDF by reading the PDF back: its words, lines,
 * fonts, page count and page size. RandomJob builds a stream and notes, as it goes, which words
 * and lines that stream must print, so what is expected does not come from the parser.
 * ExpectWordsAtTheirColumns then holds the words found against the page geometry. The other tests
 * use short handwritten streams, or printouts made by the program itself.
 */
#include "render/page_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/cp437.h"
#include "print/child_index_listing.h"
#include "print/family_group_sheets.h"
#include "tests/support/family_fixture.h"
#include "tests/support/pdf_tools.h"

namespace kithly {
namespace {

using test::PdfWord;

// A word placed on a printed page, as the test made it.
struct Placed {
  int page = 0;  // from 1
  int row = 0;   // from 0, on its page
  int column = 0;
  bool bold = false;
  std::string cells;  // code page 437
};

// Words stay in code page 437, one byte to a column, until they are compared, because a letter can
// take several bytes in UTF-8.
std::string Utf8(const std::string& cells) {
  std::string out;
  AppendCp437AsUtf8(out, cells);
  return out;
}

// Random pages of words at random columns (some bold, some with accented
// letters or box lines), and the stream that prints them.
struct RandomJob {
  std::string stream;
  std::vector<Placed> words;
  // Rows without words are missing here, so an index into a page is not a row number; Placed::row
  // is.
  std::vector<std::vector<std::string>> lines;  // per page, as text
  bool anyBold = false;

  RandomJob(unsigned seed, int pages) {
    std::mt19937 rng(seed);
    // There is no space among these characters, so each word made from them can come back as one
    // word.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\x81\x82\x84\x8e\x94\x99\xe1";
    const std::string boxes = "\xc4\xc9\xcd\xbb\xb3\xda\xbf";
    for (int p = 1; p <= pages; ++p) {
      lines.emplace_back();
      // At most 60 rows, fewer than the 66 of a sheet, so that one page of the job is one page of
      // the PDF.
      const int rows = 1 + static_cast<int>(rng() % 60);
      for (int r = 0; r < rows; ++r) {
        std::string line;
        int printed = 0;  // columns the line has taken
        std::vector<Placed> onLine;
        int column = static_cast<int>(rng() % 6);
        // Each turn stops with a chance of one in eight, the first one too, so a row may stay
        // empty.
        while (column < 75 && rng() % 8 != 0) {
          Placed w{p, r, column, rng() % 5 == 0, {}};
          const bool box = rng() % 10 == 0;
          // The length never carries a word past column 80: from column 74 it is at most 6, which
          // fills columns 74 to 79.
          const int length = 1 + static_cast<int>(rng() % std::min(10, 80 - column));
          for (int k = 0; k < length; ++k)
            w.cells += box ? boxes[rng() % boxes.size()] : letters[rng() % letters.size()];
          // The gap is counted from the last printed column, not from the bytes in the line, which
          // may hold codes. A word of 4 at column 3 sets printed to 7, so a next word at column 9
          // gets two blanks.
          line.append(static_cast<size_t>(column - printed), ' ');
          // The literals are split because a hex escape takes every hex digit that follows it: E
          // and F would become part of the number.
          line += (w.bold ? "\x1b" "E" : "") + w.cells + (w.bold ? "\x1b" "F" : "");
          printed = column + length;
          anyBold = anyBold || w.bold;
          onLine.push_back(w);
          // The extra 1 keeps a blank between neighbours; without it two words could be read back
          // as one.
          column += length + 1 + static_cast<int>(rng() % 12);
        }
        // Columns count printed characters only: the codes take none.
        std::string text;
        int at = 0;
        for (const Placed& w : onLine) {
          text.append(static_cast<size_t>(w.column - at), ' ');
          text += Utf8(w.cells);
          // The size of the cells is the width in columns; the size of the converted text would be
          // too large after an accented letter.
          at = w.column + static_cast<int>(w.cells.size());
        }
        // An empty row draws nothing that could be read back, but it still goes into the stream
        // and moves the rows below it down.
        if (!onLine.empty()) lines.back().push_back(test::Squeezed(text));
        words.insert(words.end(), onLine.begin(), onLine.end());
        stream += line + "\r\n";
      }
      // The form feed after the last page opens no further page, so the PDF has as many pages as
      // the job.
      stream += "\x0c\r\n";
    }
  }
};

// The words pdftotext finds, each matched to one the job placed: the same
// text at the printed column's left edge, with the row's baseline inside
// its box, on the right page.
void ExpectWordsAtTheirColumns(std::vector<PdfWord> found, std::vector<Placed> placed, const PageGeometry& g) {
  // Stops here when the counts differ, since the loop below indexes both lists by the same number.
  ASSERT_EQ(found.size(), placed.size());
  // In reading order on both sides: by page, by row, by column.
  std::sort(found.begin(), found.end(), [](const PdfWord& a, const PdfWord& b) {
    // Rounding keeps tiny differences in height within a row from deciding the order before xMin
    // does.
    return std::tuple(a.page, std::lround(a.yMax), a.xMin) < std::tuple(b.page, std::lround(b.yMax), b.xMin);
  });
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return std::tuple(a.page, a.row, a.column) < std::tuple(b.page, b.row, b.column);
  });
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& w = placed[i];
    const PdfWord& f = found[i];
    SCOPED_TRACE("word " + f.text + " on page " + std::to_string(w.page));
    EXPECT_EQ(f.text, Utf8(w.cells));
    EXPECT_EQ(f.page, w.page);
    // The tolerance is far below the width of a column, so a word that is off by a single column
    // fails.
    EXPECT_NEAR(f.xMin, g.X(w.column), 0.1);  // a column is 6.5 points
    const double base = g.Baseline(w.row);
    EXPECT_LT(f.yMin, base);
    EXPECT_GT(f.yMax, base);
  }
}

// The seeds are fixed and the numbers are taken straight from mt19937, whose sequence the standard
// defines, so a failing seed can be run again with the same pages.
TEST(PagePdf, RandomPagesComeBackWordByWordAtTheirColumnsAndLineByLine) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const RandomJob job(seed, 3);
    const std::string pdf = RenderPdf(ReadPrinterStream(job.stream), PaperA4);
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(test::PdfPageCount(pdf), 3);
    EXPECT_EQ(test::PdfPageLines(pdf), job.lines);
    ExpectWordsAtTheirColumns(test::PdfWords(pdf), job.words, GeometryFor(PaperA4));
  }
}

TEST(PagePdf, EmphasizedTextIsInTheBoldFaceAndPlainTextIsNot) {
  const auto fonts = [](const std::string& stream) {
    return test::PdfFontNames(RenderPdf(ReadPrinterStream(stream), PaperA4));
  };
  const auto bold = [](const std::vector<std::string>& names) {
    return std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.ends_with("-Bold"); });
  };
  const std::vector<std::string> plain = fonts("plain words\r\n");
  // The whole list is compared, so a bold face must not turn up in a job that has no emphasis.
  EXPECT_EQ(plain, std::vector<std::string>{"DejaVuSansMono"});
  const std::vector<std::string> mixed = fonts("plain\r\n\x1b" "Eheading\r\n\x1b" "Fplain\r\n");
  EXPECT_GE(bold(mixed), 1);
  // Exactly one name is left besides the bold ones: the plain lines before and after the heading
  // share a face.
  EXPECT_EQ(static_cast<long>(mixed.size()) - bold(mixed), 1);
}

TEST(PagePdf, APageLongerThanASheetGoesOnOverTheNextAndLongLinesOverTheNextRow) {
  std::string stream;
  for (int k = 1; k <= 150; ++k) stream += "line " + std::to_string(k) + "\r\n";
  stream += "\x0c\r\nshort page\r\n" + std::string(75, ' ') + "ABCDEFGHIJ" + "\r\n\x0c\r\n";
  const std::vector<PrintedPage> pages = ReadPrinterStream(stream);
  // 150 lines at 66 to a sheet fill two sheets and put 18 lines on a third.
  EXPECT_EQ(SheetsOf(pages[0]), 3);
  const std::string pdf = RenderPdf(pages, PaperA4);
  // Three sheets for the long page and one for the short page, which starts on a sheet of its own.
  EXPECT_EQ(test::PdfPageCount(pdf), 4);
  const PageGeometry g = GeometryFor(PaperA4);
  const std::vector<PdfWord> words = test::PdfWords(pdf);
  // Compares whole words, so "1" does not match "10". The text must be in the PDF, as the result
  // is dereferenced at once.
  const auto find = [&](const std::string& text) {
    return *std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
  };
  // Line 67 is the first row of the second sheet.
  const std::vector<PdfWord>::const_iterator at67 = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
    return w.text == "67";
  });
  ASSERT_NE(at67, words.end());
  EXPECT_EQ(at67->page, 2);
  EXPECT_NEAR(at67->yMin, find("1").yMin, 0.1);
  // The line of 85 columns breaks after column 80: "ABCDE" ends the row,
  // "FGHIJ" starts the next one at the margin.
  EXPECT_EQ(find("ABCDE").page, 4);
  EXPECT_NEAR(find("ABCDE").xMin, g.X(75), 0.1);
  EXPECT_NEAR(find("FGHIJ").xMin, g.X(0), 0.1);
  EXPECT_NEAR(find("FGHIJ").yMin - find("ABCDE").yMin, g.rowHeight, 0.1);
}

TEST(PagePdf, ThePaperSetsTheSheetAndEightyColumnsFitBetweenTheMargins) {
  for (const auto& [paper, size] : {std::pair{PaperA4, "595 x 842"}, std::pair{PaperLetter, "612 x 792"}}) {
    SCOPED_TRACE(size);
    // A full line without blanks is a single word, so its two edges show where columns 0 and 79
    // end up.
    const std::string pdf = RenderPdf(ReadPrinterStream(std::string(80, 'x') + "\r\n"), paper);
    EXPECT_EQ(test::PdfPageSize(pdf), size);
    const std::vector<PdfWord> words = test::PdfWords(pdf);
    ASSERT_EQ(words.size(), 1u);
    const PageGeometry g = GeometryFor(paper);
    EXPECT_NEAR(words[0].xMin, g.margin, 0.1);
    EXPECT_LE(words[0].xMax, paper.width - g.margin + 0.01);
    // Heights count down from the top of the sheet, so the last baseline must not be greater than
    // the height less the margin.
    EXPECT_LE(g.Baseline(PageGeometry::RowsPerSheet - 1), paper.height - g.margin);
  }
}

TEST(PaperChoice, LetterForTheUnitedStatesAndCanadaA4Elsewhere) {
  // The territory decides, not the language, and it must match as a whole: es_USA is not US. Names
  // without a territory get A4.
  const std::vector<std::pair<std::string, double>> cases = {
      {"en_US.UTF-8", PaperLetter.width}, {"fr_CA.UTF-8", PaperLetter.width}, {"en_CA", PaperLetter.width},
      {"en_GB.UTF-8", PaperA4.width},     {"de_DE@euro", PaperA4.width},      {"C.UTF-8", PaperA4.width},
      {"POSIX", PaperA4.width},           {"", PaperA4.width},                {"es_USA", PaperA4.width},
  };
  for (const auto& [locale, width] : cases) EXPECT_EQ(PaperOfLocale(locale).width, width) << locale;
  EXPECT_EQ(PaperNamed("Letter")->height, PaperLetter.height);
  EXPECT_EQ(PaperNamed("A4")->height, PaperA4.height);
  // An unknown name gives an empty result, not a default paper.
  EXPECT_FALSE(PaperNamed("legal"));
}

// Real printed products, drawn as PDFs, give their printed lines back.
TEST(PagePdf, PrintedSheetsAndListingsComeBackLineByLine) {
  test::TestProgram t;
  test::FamilyFixture f(t);
  const int john = f.Person("M\x9aLLER", "JOHN", 1901);
  const int mary = f.Person("ADAMS", "MARY", 1903);
  f.Marriage(john, mary, 1925);
  f.Person("M\x9aLLER", "ANNE", 1927, static_cast<int16_t>(john), static_cast<int16_t>(mary));
  f.Save();
  t.prog.shell.PageLinesInUse = 20;
  // The plus turns each lambda into a plain function pointer; two lambdas have different types and
  // could not share one list.
  for (auto print : {+[](Program& p) { PrintFamilyGroup4(p, 1); }, +[](Program& p) { PrintChildIndexListing(p); }}) {
    // Without this the second product would be read together with the bytes of the first.
    t.printer.Clear();
    print(t.prog);
    const std::vector<PrintedPage> pages = ReadPrinterStream(t.printer.Bytes());
    // The expected lines come from the parsed pages, so this test judges the drawing only, not the
    // parsing.
    std::vector<std::vector<std::string>> expected;
    for (const PrintedPage& page : pages) {
      expected.emplace_back();
      for (const PrintedLine& line : page.lines)
        if (std::string s = test::Squeezed(Utf8(line.cells)); !s.empty()) expected.back().push_back(s);
    }
    ASSERT_FALSE(expected.empty());
    const std::string pdf = RenderPdf(pages, PaperA4);
    EXPECT_EQ(test::PdfPageCount(pdf), static_cast<int>(pages.size()));
    EXPECT_EQ(test::PdfPageLines(pdf), expected);
  }
}

}  // namespace
}  // namespace kithly
