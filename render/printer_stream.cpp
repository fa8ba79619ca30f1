/*
 * Reads printer bytes in one pass into pages of lines, carrying only the unfinished line and the
 * bold state from byte to byte, and writes such pages out as UTF-8 text.
 */
#include "render/printer_stream.h"

#include "platform/cp437.h"

namespace kithly {
namespace {

constexpr char kEsc = 27, kFormFeed = 12, kLineFeed = 10, kCarriageReturn = 13, kTab = 9;
constexpr size_t kTabStop = 8;

}  // namespace

std::vector<PrintedPage> ReadPrinterStream(std::string_view bytes) {
  std::vector<PrintedPage> pages(1);
  PrintedLine line;
  bool bold = false;
  // Both vectors grow together, so cells and bold keep the same length.
  const auto put = [&](char c) {
    line.cells += c;
    line.bold.push_back(bold);
  };
  const auto endLine = [&] {
    pages.back().lines.push_back(std::move(line));
    line = PrintedLine{};
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == kLineFeed) {
      endLine();
    } else if (c == kFormFeed) {
      // Text cut off by the form feed still becomes a line, but a form feed at the start of a line
      // adds no blank one.
      if (!line.cells.empty()) endLine();
      pages.emplace_back();
      // The line end that follows the form feed ends the form feed's line.
      if (i + 1 < bytes.size() && bytes[i + 1] == kCarriageReturn) ++i;
      if (i + 1 < bytes.size() && bytes[i + 1] == kLineFeed) ++i;
    } else if (c == kEsc) {
      if (i + 1 < bytes.size()) {
        // The letter is skipped whatever it is, so it is not printed as text.
        ++i;
        if (bytes[i] == 'E') bold = true;
        if (bytes[i] == 'F') bold = false;
      }
    } else if (c == kTab) {
      // At least one blank is put: a tab at column 3 moves to 8, one at column 8 to 16.
      do put(' ');
      while (line.cells.size() % kTabStop != 0);
    } else if (static_cast<unsigned char>(c) >= 32) {
      put(c);
    }
  }
  if (!line.cells.empty()) endLine();
  if (pages.size() > 1 && pages.back().lines.empty()) pages.pop_back();
  return pages;
}

std::string PagesAsText(const std::vector<PrintedPage>& pages) {
  std::string out;
  for (size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) out += '\f';
    for (const PrintedLine& line : pages[p].lines) {
      AppendCp437AsUtf8(out, line.cells);
      out += '\n';
    }
  }
  return out;
}

}  // namespace kithly
