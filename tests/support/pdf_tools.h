#pragma once
// Reads a PDF back with poppler's tools (pdftotext, pdfinfo, pdffonts), as a
// user's PDF reader would see it.
#include <string>
#include <vector>

namespace kithly::test {

// A word as pdftotext -bbox places it: its page (from 1) and box in points.
struct PdfWord {
  int page = 0;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};

// The output of a tool run on the PDF's bytes (written to a file of its own).
std::string PdfToolOutput(const std::string& tool, const std::string& pdf);
// pdftotext -layout, page by page (pdftotext ends each page with a form feed),
// each page's lines with their runs of blanks made one blank and the blanks
// at either end dropped. Empty lines are left out: pdftotext guesses them
// from the gaps between lines, and PdfWords gives the rows exactly.
std::vector<std::vector<std::string>> PdfPageLines(const std::string& pdf);
std::vector<PdfWord> PdfWords(const std::string& pdf);
int PdfPageCount(const std::string& pdf);
// The page size pdfinfo gives, as "W x H" in whole points.
std::string PdfPageSize(const std::string& pdf);
// The font names pdffonts lists.
std::vector<std::string> PdfFontNames(const std::string& pdf);
// A printed line as PdfPageLines gives it.
std::string Squeezed(const std::string& line);

}  // namespace kithly::test
