/*
 * Pins down how ReadPrinterStream splits printer bytes into pages, lines, cells and bold columns,
 * and how PagesAsText writes those pages as UTF-8. A table of small streams covers the rules for
 * form feeds, line ends, escape codes and tabs, with BoldRow turning the emphasis into text that
 * can be compared. Two further tests check the character conversion, one on a sample and one over
 * the range of printable bytes.
 */
#include "render/printer_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kithly {
namespace {

// A page as text, bold columns in capitals of a marker row: "ab" with b bold
// is {"ab", ".B"}.
struct Expected {
  std::vector<std::string> lines;
  // Runs parallel to lines, with one mark for each cell.
  std::vector<std::string> bold;
};

std::string BoldRow(const PrintedLine& line) {
  std::string row;
  for (size_t c = 0; c < line.cells.size(); ++c) row += line.Bold(c) ? 'B' : '.';
  return row;
}

TEST(PrinterStream, PagesLinesAndEmphasisComeBackAsPrinted) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Expected> pages;
  };
  // A page written {} has no lines at all, which differs from a page with one empty line. In the
  // tab case the column after "ab" is 2, so six blanks follow and c lands in column 8.
  const std::vector<Case> cases = {
      {"nothing at all is one empty page", "", {{}}},
      {"a job's closing form feed line leaves no page behind",
       "one\r\ntwo\r\n\x0c\r\n",
       {{{"one", "two"}, {"...", "..."}}}},
      {"form feeds between pages; the line end after one belongs to it",
       "a\r\n\x0c\r\nb\r\n\x0c\r\n",
       {{{"a"}, {"."}}, {{"b"}, {"."}}}},
      {"two form feeds in a row leave a blank page between",
       "a\r\n\x0c\r\n\x0c\r\nb\r\n",
       {{{"a"}, {"."}}, {}, {{"b"}, {"."}}}},
      {"text before a form feed on its line ends that page",
       "a\x0c\r\nb\r\n",
       {{{"a"}, {"."}}, {{"b"}, {"."}}}},
      {"ESC E to ESC F is bold, across the line end; no code takes a column",
       "x\x1b" "Ebold\r\n\x1b" "Fy\r\n",
       {{{"xbold", "y"}, {".BBBB", "."}}}},
      {"other codes are dropped with their letter, and so are CR and controls",
       "a\x1b@b\rc\x07\r\n",
       {{{"abc"}, {"..."}}}},
      {"a tab moves past the next multiple of 8",
       "ab\tc\r\n",
       {{{"ab      c"}, {"........."}}}},
      {"empty lines stay, and a last line without its end is kept",
       "\r\n\r\nend",
       {{{"", "", "end"}, {"", "", "..."}}}},
      {"a bare line feed ends a line as CR LF does", "a\nb\n", {{{"a", "b"}, {".", "."}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PrintedPage> pages = ReadPrinterStream(c.bytes);
    // The loop below indexes the expected pages by the same number, so a wrong count must end the
    // test here.
    ASSERT_EQ(pages.size(), c.pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
      std::vector<std::string> lines, bold;
      for (const PrintedLine& line : pages[p].lines) {
        lines.push_back(line.cells);
        bold.push_back(BoldRow(line));
      }
      EXPECT_EQ(lines, c.pages[p].lines) << "page " << p + 1;
      EXPECT_EQ(bold, c.pages[p].bold) << "page " << p + 1;
    }
  }
}

// The literals are split after 0xE1 and 0x9C because the e and the 5 that follow would be read as
// further hex digits.
TEST(PrinterStream, TextIsUtf8WithLineFeedsAndAFormFeedBetweenPages) {
  // Code page 437: 0x81 u with diaeresis, 0xC9 0xCD 0xBB a double box corner,
  // line and corner, 0xE1 sharp s, 0x9C pound sign.
  const std::string stream =
      "\x1b" "EM\x81LLER\r\n\x1b" "F\xc9\xcd\xbb Stra\xe1" "e \x9c" "5\r\n\x0c\r\nPage 2\r\n\x0c\r\n";
  // The closing form feed is gone from the text: there it separates pages and does not end them.
  EXPECT_EQ(PagesAsText(ReadPrinterStream(stream)),
            "M\u00fcLLER\n\u2554\u2550\u2557 Stra\u00dfe \u00a35\n\fPage 2\n");
}

TEST(PrinterStream, EveryByteAboveTheControlsBecomesOneCharacter) {
  std::string line;
  // The counter is an int because an unsigned char would wrap to 0 before reaching 256.
  for (int b = 32; b < 256; ++b) line += static_cast<char>(b);
  const std::vector<PrintedPage> pages = ReadPrinterStream(line + "\r\n");
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].lines.size(), 1u);
  EXPECT_EQ(pages[0].lines[0].cells, line);
  // Each character is whole UTF-8: the text decodes to 224 code points.
  const std::string text = PagesAsText(pages);
  // Continuation bytes in UTF-8 start with the bits 10, so counting all other bytes counts
  // characters: C3 BC, a u with diaeresis, counts once.
  size_t points = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++points;
  EXPECT_EQ(points, 224u + 1u);  // and the line feed
}

}  // namespace
}  // namespace kithly
