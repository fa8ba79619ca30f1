#pragma once
// The printer stream as the program prints it (code page 437 text, lines
// ended by CR LF, pages ended by form feeds, ESC E / ESC F around emphasized
// text), read back into pages of lines so that it can be drawn as a PDF or
// written as plain text.
#include <string>
#include <string_view>
#include <vector>

namespace kithly {

// One printed line: its code page 437 characters, one per column, and for
// each column whether it was printed emphasized (bold).
struct PrintedLine {
  std::string cells;
  std::vector<bool> bold;
  bool Bold(size_t column) const { return column < bold.size() && bold[column]; }
};

struct PrintedPage {
  std::vector<PrintedLine> lines;
};

// The pages of a stream. A form feed ends a page (the line end right after
// it belongs to it); the empty page after the last form feed is dropped,
// but a stream with no printed line at all is one empty page. ESC E turns
// bold on and ESC F off, for the rest of the stream until the other; any
// other ESC code is dropped with its letter. A tab moves to the next column
// after a multiple of 8; other control bytes (CR among them) print nothing.
std::vector<PrintedPage> ReadPrinterStream(std::string_view bytes);

// The pages as UTF-8 text: each line ended by LF, a form feed between
// pages (and none after the last).
std::string PagesAsText(const std::vector<PrintedPage>& pages);

}  // namespace kithly
