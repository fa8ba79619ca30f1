#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "ui/nav_code.h"

namespace kithly {

// The rectangle frames, clears, dividers, menu boxes and save/restore work
// on; Top and Left are also where the field editor edits.
struct ScreenWindowRect {
  int Top = 1, Bottom = 24, Left = 1, Right = 79;
};

struct ColourPair {
  int fg = 0, bg = 0;
};

// The cells under a pop-up box, with the rectangle they came from.
struct SavedWindow {
  bool held = false;
  int top = 0, bottom = 0, left = 0, right = 0;
  std::vector<Cell> cells;
};

// The screen toolkit's program-wide state.
struct Ui {
  Ui(Screen& screen, Keyboard& keyboard, Clock& clock) : screen(screen), keyboard(keyboard), clock(clock) {}

  Screen& screen;
  Keyboard& keyboard;
  Clock& clock;

  ScreenWindowRect ScreenWindow;
  SavedWindow Saved;

  // Field editor inputs and outputs.
  std::string EditValue;
  std::string FieldKind;
  std::string FieldPicture;
  ColourPair EditColours{0, 15};
  ColourPair ExitColours{2, 0};
  int InsertMode = 0;  // 0 insert, 1 overtype; kept between edits
  kithly::NavCode NavCode = kithly::NavCode::None;
  // Typed characters a text field has passed over so far, since it takes
  // only those of its character set (CharactersNotTaken).
  int CharactersPassedOver = 0;

  // Date check and date formatting.
  int16_t DateMonth = 0, DateDay = 0, DateYear = 0;
  int16_t FormatMonth = 0, FormatDay = 0, FormatYear = 0;
  std::string DateText;

  // Option heading.
  int16_t MenuMode = 0;
  std::string FamilyTitle = std::string(15, ' ');
  int16_t HomePerson = 0;
};

// Brings the display up to date and waits for one key.
KeyCode WaitKey(Ui& ui);

}  // namespace kithly
