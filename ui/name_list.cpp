/*
 * Draws the name list's boxes, reads and reorders its records, and runs the picker. NameListPicker
 * keeps the typed name in editing_ and the number of the first name shown in top_. Edit passes
 * editing_ to EditField through ui; a key that moves the list changes top_ and calls Show, which
 * replaces editing_ with the new top name. The constructor draws nothing, so ShowFromStart comes
 * before Edit if the list is to be seen.
 */
#include "ui/name_list.h"

#include <vector>

#include "store/family_list.h"
#include "store/record_codec.h"
#include "ui/colours.h"
#include "ui/field_editor.h"
#include "ui/legends.h"
#include "ui/screen_primitives.h"

namespace kithly {

void DrawNameListBox(Ui& ui, const NameListBox& b) {
  DrawDoubleFrameAt(ui, b.top, b.top + 2, b.labelLeft, b.right);
  DrawDoubleFrameAt(ui, b.top, b.bottom, b.listLeft, b.right);
  Screen& s = ui.screen;
  s.SetForeground(colour::Frame);
  // The two frames share their top line and right side, so the places where they meet are
  // overwritten last with junctions.
  s.Write(b.top, b.listLeft, std::string(1, box::DTeeDown));
  s.Write(b.top + 2, b.listLeft, std::string(1, box::DCross));
  s.Write(b.top + 2, b.right, std::string(1, box::DTeeLeft));
  s.SetForeground(colour::Normal);
}

void DrawNameListField(Ui& ui, const NameListBox& b, std::string_view label) {
  ui.screen.SetBackground(colour::Black);
  Put(ui, b.top + 1, b.labelLeft + 2, colour::Value, label);
  ui.screen.SetColours(15, 12);
  ui.screen.Write(b.top + 1, b.listLeft + 2, std::string(static_cast<size_t>(b.width), ' '));
}

void ShowNameListLegend(Ui& ui, std::string_view rest) {
  static constexpr std::string_view kEnterKey = "ENTER";
  ui.screen.SetColours(colour::Number, colour::Black);
  ui.screen.Write(22, 15, kEnterKey);
  Put(ui, 22, 15 + static_cast<int>(kEnterKey.size()), colour::Label, rest);
  ShowQuitKey(ui);
}

std::string ReadListName(RecordFile& list, int n) {
  std::vector<uint8_t> b(static_cast<size_t>(list.RecordLength()));
  list.Read(n, b.data());
  return std::string(b.begin(), b.end());
}

namespace {

void WriteListName(RecordFile& list, int n, const std::string& name) {
  std::string r = name;
  // Pads with blanks or cuts, so that r holds exactly one record.
  r.resize(static_cast<size_t>(list.RecordLength()), ' ');
  list.Write(n, reinterpret_cast<const uint8_t*>(r.data()));
}

}  // namespace

// Names are compared with their padding, so name has to be blank-padded to the record length;
// "SMITH" alone does not match a longer record.
int FindListName(RecordFile& list, int count, const std::string& name) {
  for (int k = 1; k <= count; ++k)
    if (ReadListName(list, k) == name) return k;
  return 0;
}

// Writes only the entries the rule changes, entry 1 last.
void MoveNameToFront(RecordFile& list, int count, const std::string& name) {
  std::vector<std::string> before;
  for (int k = 1; k <= count; ++k) before.push_back(ReadListName(list, k));
  const std::vector<std::string> after = ListWithFirst(before, name);
  for (size_t k = after.size(); k-- > 0;)
    if (k >= before.size() || after[k] != before[k]) WriteListName(list, static_cast<int>(k) + 1, after[k]);
}

// The count is taken once, so records added later are not shown. ui and list are held by reference
// and have to outlive the picker.
NameListPicker::NameListPicker(Ui& ui, RecordFile& list, const NameListBox& box, int (*ctrlEndTop)(int))
    : ui_(ui),
      list_(list),
      box_(box),
      ctrlEndTop_(ctrlEndTop),
      count_(static_cast<int>(list.Records())),
      editing_(static_cast<size_t>(box.width), ' ') {}

void NameListPicker::ShowFromStart() {
  top_ = 1;
  Show();
}

// Shows name top_ in the name row and the names after it below; the top
// name becomes the name edited.
void NameListPicker::Show() {
  Screen& s = ui_.screen;
  const int nameRow = box_.top + 1;
  const int col = box_.listLeft + 2;
  // The row after the name row is the frame line between the two boxes.
  auto next = [&](int row) { return row == nameRow ? row + 2 : row + 1; };
  // With box_.top at 2 the names go to rows 3, 5, 6 and on, ending above box_.bottom.
  int row = nameRow;
  for (int k = top_; k <= count_ && row < box_.bottom; ++k, row = next(row)) {
    std::string name = ReadListName(list_, k);
    if (row == nameRow) {
      s.SetColours(15, 12);
      editing_ = name;
    } else {
      s.SetColours(colour::Label, colour::Black);
    }
    s.Write(row, col, name);
  }
  s.SetColours(colour::Label, colour::Black);
  // Near the end of the list fewer names are left than rows; blanking the rest removes the old
  // ones.
  for (; row < box_.bottom; row = next(row)) s.Write(row, col, std::string(static_cast<size_t>(box_.width), ' '));
}

NameListChoice NameListPicker::Edit() {
  for (;;) {
    ui_.ScreenWindow.Top = box_.top + 1;
    ui_.ScreenWindow.Left = box_.listLeft + 2;
    ui_.FieldKind = FieldKindUpper;
    ui_.FieldPicture.clear();
    ui_.EditValue = editing_;
    EditField(ui_);
    editing_ = Fit(ui_.EditValue, static_cast<size_t>(box_.width));
    const NavCode code = ui_.NavCode;
    if (code == NavCode::Esc || code == NavCode::Enter) return {editing_, code == NavCode::Esc};
    if (code == NavCode::Down) {
      ++top_;
    } else if (code == NavCode::Up) {
      --top_;
    } else if (code == NavCode::CtrlHome) {
      top_ = 1;
    } else if (code == NavCode::CtrlEnd) {
      top_ = ctrlEndTop_(count_);
    } else {
      // No Show follows, so the text typed so far stays in editing_ and is edited on.
      ui_.screen.Beep();
      continue;
    }
    // The order matters for an empty list: top_ becomes 0 here and then 1.
    if (top_ > count_) top_ = count_;
    if (top_ < 1) top_ = 1;
    Show();
  }
}

}  // namespace kithly
