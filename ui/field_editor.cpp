/*
 * Edits a field in place on the screen, key by key, and reads echoed lines after a prompt.
 * EditField takes the numeric editor when FieldPicture is filled and the text editor otherwise;
 * both work at ScreenWindow.Top and Left and leave through FinishEdit, with the text in EditValue
 * and a code in NavCode. EditFieldAt sets up those shared fields for one edit. The prompts go
 * through ReadEchoedLine instead, which returns its line and sets neither EditValue nor NavCode
 * itself.
 */
#include "ui/field_editor.h"

#include <string>

#include "platform/keys.h"
#include "ui/cp437_case.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

constexpr const char* kPromptEnd = "? ";

void UseColours(Ui& ui, const ColourPair& c) { ui.screen.SetColours(c.fg, c.bg); }

bool IsTypedCharacter(KeyCode k) {
  // The range stops at 'z' (122), so characters such as '{' and '~' are not taken in a text field.
  if (k >= 32 && k <= 122) return true;
  // The range is checked before the cast, which would otherwise fold a key code outside 0-255 onto
  // some letter.
  return k >= 0 && k <= 255 && IsCp437AccentedLetter(static_cast<unsigned char>(k));
}

char ApplyKind(const std::string& kind, KeyCode k) {
  auto c = static_cast<unsigned char>(k);
  if (kind == FieldKindUpper) c = UpperCp437(c);
  else if (kind == FieldKindLower) c = LowerCp437(c);
  return static_cast<char>(c);
}

// The keys that end an edit in both kinds of field.
NavCode CommonEndCode(KeyCode k) {
  switch (k) {
    case key::Enter: return NavCode::Enter;
    case key::Tab: return NavCode::Tab;
    case key::Down: return NavCode::Down;
    case key::Up: return NavCode::Up;
    case key::ShiftTab: return NavCode::ShiftTab;
    case key::CtrlEnd: return NavCode::CtrlEnd;
    case key::CtrlHome: return NavCode::CtrlHome;
    case key::Esc: return NavCode::Esc;
    default: return NavCode::None;
  }
}

// The keys that end only a text field.
NavCode TextOnlyEndCode(KeyCode k) {
  switch (k) {
    case key::CtrlO: return NavCode::ShiftTab;
    case key::PgUp: return NavCode::PgUp;
    case key::PgDn: return NavCode::PgDn;
    default: return NavCode::None;
  }
}

// InsertMode 0 is the state in which EditTextField inserts, shown by the underline; 1 overwrites,
// shown by the block.
void ShowInsertMode(Ui& ui) {
  ui.screen.SetCursorShape(ui.InsertMode == 0 ? CursorShape::Underline : CursorShape::Block);
}

// Only sets the exit colours for what is written next; the field itself is not redrawn here. The
// hidden cursor is left at the field's start.
void FinishEdit(Ui& ui, std::string value) {
  ui.EditValue = std::move(value);
  UseColours(ui, ui.ExitColours);
  ui.screen.ShowCursor(ui.ScreenWindow.Top, ui.ScreenWindow.Left);
  ui.screen.HideCursor();
}

void EditTextField(Ui& ui) {
  const int row = ui.ScreenWindow.Top, left = ui.ScreenWindow.Left;
  const std::string entry = ui.EditValue;
  // The entry's length is the field's width, so a caller pads a short value with spaces to leave
  // room for typing. Every edit below keeps work at exactly L characters.
  const int L = static_cast<int>(entry.size());
  std::string work = entry;
  int p = 0;
  ui.NavCode = NavCode::None;
  ShowInsertMode(ui);
  UseColours(ui, ui.EditColours);
  ui.screen.Write(row, left, work);
  ui.screen.ShowCursor(row, left);
  for (;;) {
    const KeyCode k = WaitKey(ui);
    if (NavCode code = CommonEndCode(k); code != NavCode::None) {
      ui.NavCode = code;
      break;
    }
    if (NavCode code = TextOnlyEndCode(k); code != NavCode::None) {
      ui.NavCode = code;
      break;
    }
    if (L == 0) continue;  // a field without width only waits for an end key
    if (IsTypedCharacter(k)) {
      // Typing in the first position starts the field anew: X over "abc" gives "X  ". This also
      // holds after Home or after moving back to the start.
      if (p == 0) {
        work.assign(L, ' ');
        UseColours(ui, ui.EditColours);
        ui.screen.Write(row, left, work);
      }
      const char c = ApplyKind(ui.FieldKind, k);
      // A field of one character ends at once, without an end key. The break skips the redraw, so
      // the cell stays blank on the screen until the caller writes the value, and NavCode keeps
      // what an earlier movement key left in it.
      if (L == 1) {
        work.assign(1, c);
        break;
      }
      // Inserting drops the last character to keep the width: X at p = 1 in "abcd" gives "aXbc".
      // In the last position there is nothing to push along, so the character is replaced in
      // either mode.
      if (ui.InsertMode == 0 && p + 1 < L) {
        work.erase(L - 1, 1);
        work.insert(work.begin() + p, c);
      } else {
        work[p] = c;
      }
      ++p;
    } else if (k == key::Backspace) {
      if (p > 0) {
        // The rest moves left and a space fills the end: with p = 2, "abcd" becomes "acd " and p
        // is 1.
        work.erase(p - 1, 1);
        work.push_back(' ');
        --p;
      }
    } else if (k == key::CtrlU) {
      work = entry;
      p = 0;
    } else if (k == key::Right) {
      ui.NavCode = NavCode::Right;
      ++p;
    } else if (k == key::Left) {
      ui.NavCode = NavCode::Left;
      if (p > 0) --p;
    } else if (k == key::Home) {
      ui.NavCode = NavCode::Home;
      p = 0;
    } else if (k == key::End) {
      // Goes just behind the last character that is not a space: p = 2 in "ab  ". In a full field
      // this is L, which the limit below brings back to the last cell.
      ui.NavCode = NavCode::End;
      p = L;
      while (p > 0 && work[p - 1] == ' ') --p;
    } else if (k == key::Ins) {
      ui.InsertMode = ui.InsertMode == 0 ? 1 : 0;
      ShowInsertMode(ui);
      continue;
    } else {
      // Refused characters are counted for CharactersNotTaken; other unused keys are not.
      if (k >= 32 && k <= 255) ++ui.CharactersPassedOver;
      continue;
    }
    // After the last cell is typed the cursor stays on it, so further typing replaces that
    // character.
    if (p > L - 1) p = L - 1;
    UseColours(ui, ui.EditColours);
    ui.screen.Write(row, left, work);
    ui.screen.ShowCursor(row, left + p);
  }
  FinishEdit(ui, work);
}

void EditNumericField(Ui& ui) {
  const int row = ui.ScreenWindow.Top, left = ui.ScreenWindow.Left;
  const std::string entry = ui.EditValue;
  const std::string& picture = ui.FieldPicture;
  const size_t L = picture.size();
  // Starts empty although the entry is shown, so the first digit begins a new number. Ending the
  // edit without typing therefore leaves EditValue empty, not the entry; CtrlU is what brings the
  // entry into work.
  std::string work;
  ui.NavCode = NavCode::None;
  UseColours(ui, ui.EditColours);
  ui.screen.HideCursor();
  auto show = [&](const std::string& text) {
    UseColours(ui, ui.EditColours);
    ui.screen.Write(row, left, Picture(picture, RoundedLeadingNumber(text)));
  };
  show(entry);

  for (;;) {
    const KeyCode k = WaitKey(ui);
    if (NavCode code = CommonEndCode(k); code != NavCode::None) {
      ui.NavCode = code;
      break;
    }
    if ((k >= '0' && k <= '9') || k == '-' || k == '.') {
      if (work.empty()) {
        UseColours(ui, ui.EditColours);
        ui.screen.Write(row, left, std::string(L, ' '));
      }
      // Once work is as long as the picture, further characters are dropped.
      if (work.size() != L) work.push_back(static_cast<char>(k));
    } else if (k == key::Backspace) {
      UseColours(ui, ui.EditColours);
      ui.screen.Write(row, left, std::string(work.size(), ' '));
      if (!work.empty()) work.pop_back();
    } else if (k == key::CtrlU) {
      work = entry;
    } else {
      continue;
    }
    show(work);
  }
  FinishEdit(ui, work);
}

// Reads a line with echo from (row, col); Enter ends it.
std::string ReadEchoedLine(Ui& ui, int row, int col) {
  std::string line;
  ui.screen.ShowCursor(row, col);
  for (;;) {
    const KeyCode k = WaitKey(ui);
    if (k == key::Enter) break;
    if (k == key::Backspace) {
      // Stops at the start of the line, so the prompt, or the first digit shown by ReadNumberLine,
      // cannot be rubbed out.
      if (!line.empty()) {
        line.pop_back();
        ui.screen.Write(row, col + static_cast<int>(line.size()), " ");
      }
    } else if ((k >= 32 && k <= 126) || (k >= 0 && k <= 255 && IsCp437AccentedLetter(static_cast<unsigned char>(k)))) {
      const char c = static_cast<char>(k);
      ui.screen.Write(row, col + static_cast<int>(line.size()), std::string_view(&c, 1));
      line.push_back(c);
    }
    ui.screen.ShowCursor(row, col + static_cast<int>(line.size()));
  }
  // Leaves the cursor at the start of the next row, as a console does after Enter.
  ui.screen.ShowCursor(row + 1, 1);
  ui.screen.HideCursor();
  return line;
}

}  // namespace

int CharactersNotTaken(const Ui& ui) { return ui.keyboard.CharactersWithoutKey() + ui.CharactersPassedOver; }

void EditField(Ui& ui) {
  if (ui.FieldPicture.empty()) EditTextField(ui);
  else EditNumericField(ui);
}

std::string EditFieldAt(Ui& ui, int row, int col, const std::string& value, const std::string& kind,
                        const std::string& picture) {
  ui.ScreenWindow.Top = row;
  ui.ScreenWindow.Left = col;
  ui.EditValue = value;
  ui.FieldKind = kind;
  ui.FieldPicture = picture;
  EditField(ui);
  // A picture left behind would send a later EditField call for a text field to the numeric
  // editor.
  ui.FieldPicture.clear();
  return ui.EditValue;
}

std::string LinePrompt(Ui& ui, int row, int col, const std::string& prompt) {
  const std::string shown = prompt + kPromptEnd;
  ui.screen.Write(row, col, shown);
  return ReadEchoedLine(ui, row, col + static_cast<int>(shown.size()));
}

// Only a lone y or Y counts as yes; "yes" and an empty line are both no.
bool AskYes(Ui& ui, int row, int col, const std::string& prompt) { return UpperCp437(LinePrompt(ui, row, col, prompt)) == "Y"; }

std::string ReadNumberLine(Ui& ui, int row, int col, const std::string& first) {
  ui.screen.Write(row, col, first);
  return first + ReadEchoedLine(ui, row, col + static_cast<int>(first.size()));
}

}  // namespace kithly
