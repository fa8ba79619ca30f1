#pragma once
// The pickers over a file of names (the family list, the driver lists): a
// one-line name box sits on a list box, the name being edited on top and
// the names after it below. The user types a name or moves through the
// list with the arrow keys.
#include <string>
#include <string_view>

#include "platform/record_file.h"
#include "ui/ui.h"

namespace kithly {

// Where the two boxes stand: the name box over rows top to top + 2 from
// labelLeft, the list box from listLeft down to bottom, both to right. The
// name is edited at (top + 1, listLeft + 2); the list's names stand from
// row top + 3 to bottom - 1.
struct NameListBox {
  int top, bottom, labelLeft, listLeft, right;
  int width;  // of a name, the list's record length
};

// The two frames and the junctions that join them.
void DrawNameListBox(Ui& ui, const NameListBox& box);
// The label in green in the name box, and the name's place blank in white
// on light red.
void DrawNameListField(Ui& ui, const NameListBox& box, std::string_view label);
// The picker's legend: "ENTER" and `rest` from row 22, column 15, and
// "ESC = Quit" below.
void ShowNameListLegend(Ui& ui, std::string_view rest);

// Name n of the list (1-based), as stored.
std::string ReadListName(RecordFile& list, int n);
// The first entry that holds `name`, 0 when none does.
int FindListName(RecordFile& list, int count, const std::string& name);
// Puts the chosen name first by the rule of the family list (ListWithFirst).
void MoveNameToFront(RecordFile& list, int count, const std::string& name);

// A Ctrl-End that shows the list's last name on top (the driver pickers).
inline int LastNameListTop(int count) { return count; }

// The name a picker's edit ended with, blank-padded to the list's width, and
// whether Esc ended it (else Enter).
struct NameListChoice {
  std::string name;
  bool escaped = false;
};

// The picker's edit loop over the list as it was when the picker was made.
class NameListPicker {
 public:
  // ctrlEndTop: the list's top name that Ctrl-End shows, from the count.
  NameListPicker(Ui& ui, RecordFile& list, const NameListBox& box, int (*ctrlEndTop)(int count));
  int Count() const { return count_; }
  // Shows the list from its first name, which becomes the name edited.
  void ShowFromStart();
  // Edits the name until Enter or Esc; Down, Up, Ctrl-Home and Ctrl-End
  // move the list, other keys beep.
  NameListChoice Edit();
  // The name edited next.
  void SetName(const std::string& name) { editing_ = name; }

 private:
  void Show();
  Ui& ui_;
  RecordFile& list_;
  NameListBox box_;
  int (*ctrlEndTop_)(int);
  int count_;
  int top_ = 1;
  std::string editing_;
};

}  // namespace kithly
