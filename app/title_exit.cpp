// The title screen shown at start and the exit screen shown at the end.
#include <string_view>

#include "app/shell.h"
#include "ui/legends.h"
#include "ui/screen_primitives.h"

namespace kithly {

// Paints two fixed pages, each by the same path: hide the cursor, clear the screen, write the
// text, then hold until a key arrives. The title page works out its columns from text lengths,
// while the exit page uses columns written into the code. Nothing is returned, so the caller
// decides what follows.
const std::string PressAnyKeyText = "Press any key to continue.";

namespace {

constexpr std::string_view kProgramName = "KITHLY";
constexpr std::string_view kTitleLine = "KITHLY - GENEALOGY";
constexpr std::string_view kVersionLine = "Version 3.0";

// The publisher's notice: what the program keeps (inside the small box) and
// who made it (in the lower box).
constexpr std::string_view kNoticeLines[] = {
    "Persons and families",
    "Marriages, divorces",
    "Notes and trees",
    "Printed reports",
};
constexpr std::string_view kPublisherLines[] = {
    "Brackenhill Software",
    "Genealogy for family historians",
    "All rights reserved",
};

// The blanks at the ends of these pieces are the word gaps around the program name, since PutRuns
// gets the pieces with no separator.
constexpr std::string_view kEnded = " from Brackenhill Software has ended !!";
constexpr std::string_view kSuggestions = "If you have any suggestions for improvement of ";
constexpr std::string_view kPleaseInform = " please inform us.";
constexpr std::string_view kIdeas = "If you have ideas for future software, please inform us of those also.";
constexpr std::string_view kListing = "Please write or call for listing of other Brackenhill software available.";
constexpr std::string_view kThanks = "Thank you for using ";
constexpr std::string_view kBangs = " !!";

// The columns are literals, so a changed text needs its column worked out again.
struct PlacedLine {
  int row, col;
  std::string_view text;
};
// The contact lines under the thanks.
constexpr PlacedLine kContactLines[] = {
    {18, 35, "Brackenhill"},
    {19, 34, "Software Team"},
    {20, 31, "Suggestions welcome"},
    {21, 33, "Write or call us"},
};

// Centred on the 80-column screen: starting at column 40 - length / 2.
void PutCentred(Ui& ui, int row, int fg, std::string_view text) {
  // The halving drops the remainder: 11 characters start at column 35, 18 at column 31. The cast
  // keeps the subtraction signed.
  Put(ui, row, 40 - static_cast<int>(text.size()) / 2, fg, text);
}

}  // namespace

void TitleScreen(Program& prog) {
  Ui& ui = prog.ui;
  Screen& s = ui.screen;
  s.HideCursor();
  ClearScreenFramed(ui, 0);

  DrawDoubleFrameAt(ui, 3, 6, 19, 62);
  PutCentred(ui, 4, 15, kTitleLine);
  PutCentred(ui, 5, 15, kVersionLine);

  DrawDoubleFrameAt(ui, 8, 17, 19, 62);
  // DrawSingleFrame is passed no coordinates, so the window must be set before it.
  ui.ScreenWindow = {10, 15, 28, 52};
  DrawSingleFrame(ui);
  // Four lines fill rows 11 to 14; a fifth would overwrite the border on row 15.
  int row = 11;
  for (std::string_view line : kNoticeLines) PutCentred(ui, row++, 15, line);

  DrawDoubleFrameAt(ui, 19, 23, 21, 59);
  row = 20;
  for (std::string_view line : kPublisherLines) PutCentred(ui, row++, 15, line);

  Put(ui, 25, 30, 15, PressAnyKeyText);
  WaitKey(ui);
}

void ExitScreen(Program& prog) {
  Ui& ui = prog.ui;
  Screen& s = ui.screen;
  s.HideCursor();
  ClearScreenFramed(ui, 0);

  PutRuns(ui, 5, 20, {{14, kProgramName}, {3, kEnded}});
  PutRuns(ui, 8, 5, {{3, kSuggestions}, {14, kProgramName}, {3, kPleaseInform}});

  Put(ui, 10, 5, 3, kIdeas);
  Put(ui, 12, 5, 3, kListing);

  PutRuns(ui, 15, 25, {{3, kThanks}, {14, kProgramName}, {3, kBangs}});

  for (const PlacedLine& line : kContactLines) Put(ui, line.row, line.col, 14, line.text);
  Put(ui, 25, 20, 14, PressAnyKeyText);
  // The key's value is dropped, so Esc acts like the others.
  WaitKey(ui);
}

}  // namespace kithly
