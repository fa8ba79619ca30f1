// The choice of a family from the family list KITHLY.NAM, or of a new one.
#include <cerrno>
#include <optional>
#include <string_view>

#include "app/shell.h"
#include "core/error_recovery.h"
#include "gedcom/family_records.h"
#include "platform/record_file.h"
#include "store/family_lock.h"
#include "store/records.h"
#include "ui/colours.h"
#include "ui/field_editor.h"
#include "ui/legends.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

constexpr int kNameWidth = 15;
constexpr int kEditRow = 6;
constexpr int kNameCol = 35;
constexpr int kLastRow = 19;
// Names shown below the edit row (rows 8 to 19).
constexpr int kRowsBelow = 12;

constexpr std::string_view kFamilyLabel = "FAMILY:";
constexpr std::string_view kEnterKey = "ENTER";
constexpr std::string_view kEnterLegend = ", Direction keys or Type a new Family Name";

// Why a family is not opened.
const std::string kFamilyWord = "Family ";
const std::string kInUse = " is in use by another KITHLY - press a key";
const std::string kCannotOpen = " cannot be opened: ";
const std::string kListWord = "The family list ";
const std::string kPlainFilesOnly = "KITHLY opens only plain files - press a key";

std::string ReadName(RecordFile& list, int n) {
  FamilyNameRecord r;
  ReadRecord(list, n, r);
  return r.Name;
}

void WriteName(RecordFile& list, int n, const std::string& name) {
  FamilyNameRecord r;
  r.Name = name;
  WriteRecord(list, n, r);
}

void DrawPickerScreen(Ui& ui) {
  Screen& s = ui.screen;
  ClearScreenFramed(ui, 0);
  DrawDoubleFrameAt(ui, 5, 7, 22, 51);
  DrawDoubleFrameAt(ui, 5, 20, 33, 51);
  // Join the label box to the list box.
  s.SetForeground(colour::Frame);
  s.Write(5, 33, std::string(1, box::DTeeDown));
  s.Write(7, 33, std::string(1, box::DCross));
  s.Write(7, 51, std::string(1, box::DTeeLeft));
  s.SetForeground(colour::Normal);
}

void DrawLegend(Ui& ui) {
  Screen& s = ui.screen;
  s.SetColours(colour::Number, colour::Black);
  s.Write(22, 15, kEnterKey);
  Put(ui, 22, 15 + static_cast<int>(kEnterKey.size()), 14, kEnterLegend);
  ShowQuitKey(ui);
}

// Shows name listTop in the edit row and up to 12 names after it below; the
// top name becomes the name being edited.
void ShowList(Ui& ui, RecordFile& list, int count, int listTop, std::string& editing) {
  Screen& s = ui.screen;
  int row = kEditRow;
  for (int k = listTop; k <= count && row <= kLastRow; ++k) {
    std::string name = ReadName(list, k);
    if (row == kEditRow) {
      s.SetColours(15, 12);
      editing = name;
    } else {
      s.SetColours(colour::Label, colour::Black);
    }
    s.Write(row, kNameCol, name);
    // Row 7 is the frame line between the edit row and the list.
    row = row == kEditRow ? row + 2 : row + 1;
  }
  s.SetColours(colour::Label, colour::Black);
  for (; row <= kLastRow; row = row == kEditRow ? row + 2 : row + 1) {
    s.Write(row, kNameCol, std::string(kNameWidth, ' '));
  }
}

// Puts the chosen name first: a listed name trades places with the first
// name; a new one is appended and then trades places with it.
void RecordChoice(RecordFile& list, int count, const std::string& chosen) {
  if (count == 0) {
    WriteName(list, 1, chosen);
    return;
  }
  for (int k = 1;; ++k) {
    if (k > count) WriteName(list, k, chosen);
    if (ReadName(list, k) == chosen) {
      WriteName(list, k, ReadName(list, 1));
      WriteName(list, 1, chosen);
      return;
    }
  }
}

// " is a symbolic link", and so on, after a file's name.
std::string KindText(FileKind kind) { return std::string(" is ") + OddFileKindText(kind); }

// Shows why a family or the list cannot be used on rows 22 and 23, in the
// colours of the error messages, and waits for a key.
void ShowRefusal(Ui& ui, const std::string& row22, const std::string& row23) {
  ClearMessageRows(ui);
  ui.screen.SetColours(31, colour::Black);
  ui.screen.Write(22, 3, row22);
  ui.screen.Write(23, 3, row23);
  WaitKey(ui);
  ui.screen.SetColours(colour::Normal, colour::Black);
  ClearMessageRows(ui);
}

// Whether the file system's answer e is one to go on from; any other goes
// to the error handler, which retries or ends the program.
template <class Op>
int Checked(ErrorSink& errors, Op&& op, int allowed) {
  for (;;) {
    const int e = op();
    if (e == 0 || e == allowed) return e;
    errors.HandleSystemError(e);
  }
}

// Takes the chosen family for this program: its files must all be plain
// files, and no other program may have it open. Otherwise the user is told
// why, and nothing of the family has been read or written.
bool TakeFamily(Program& prog, const std::string& familyName, const std::string& title) {
  FileSystem& fs = prog.store.fs;
  std::optional<OddFile> odd;
  Checked(prog.errors, [&] { return FindOddFamilyFile(fs, familyName, odd); }, 0);
  const std::string family = kFamilyWord + TrimRight(title);
  if (odd) {
    ShowRefusal(prog.ui, family + kCannotOpen + odd->name + KindText(odd->kind), kPlainFilesOnly);
    return false;
  }
  if (Checked(prog.errors, [&] { return LockFamily(fs, familyName, prog.shell.FamilyLock); }, EWOULDBLOCK) != 0) {
    ShowRefusal(prog.ui, family + kInUse, "");
    return false;
  }
  // An import of this family that was cut short is finished or undone
  // before anything of the family is read.
  static_cast<void>(gedcom::FinishInterruptedSave(fs, familyName));
  return true;
}

bool IsDosNameChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("_-$!#%&'()@^`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string FamilyNameOf(const std::string& typedName) {
  std::string name;
  for (char c : typedName) {
    if (c != ' ') name += c;
  }
  return name.substr(0, 8);
}

bool IsSafeFamilyName(const std::string& familyName) {
  for (char c : familyName) {
    if (!IsDosNameChar(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void PickFamily(Program& prog) {
  Ui& ui = prog.ui;
  DrawPickerScreen(ui);

  // A list that is not a plain file is neither read nor written: the
  // program ends as on Esc.
  FileKind listKind = FileKind::Missing;
  Checked(prog.errors, [&] { return prog.store.fs.KindOf(FamilyListFileName, listKind); }, 0);
  if (listKind != FileKind::Missing && listKind != FileKind::Plain) {
    ShowRefusal(ui, kListWord + FamilyListFileName + KindText(listKind), kPlainFilesOnly);
    ui.NavCode = nav::Esc;
    return;
  }
  RecordFile list(prog.store.fs, prog.errors, FamilyListFileName, FamilyNameRecord::Length);
  list.Open();
  const int count = static_cast<int>(list.Records());

  Put(ui, kEditRow, 24, colour::Value, kFamilyLabel);
  ui.screen.SetColours(15, 12);
  ui.screen.Write(kEditRow, kNameCol, std::string(kNameWidth, ' '));
  std::string editing(kNameWidth, ' ');
  DrawLegend(ui);
  ui.ExitColours = {2, 0};
  ui.EditColours = {15, 12};

  int listTop = 1;
  ShowList(ui, list, count, listTop, editing);
  for (;;) {
    ui.ScreenWindow.Top = kEditRow;
    ui.ScreenWindow.Left = kNameCol;
    ui.FieldKind = FieldKindUpper;
    ui.FieldPicture.clear();
    ui.EditValue = editing;
    EditField(ui);
    editing = Fit(ui.EditValue, kNameWidth);

    const std::string& code = ui.NavCode;
    if (code == nav::Esc) {
      list.Close();
      return;
    }
    if (code == nav::Enter) {
      std::string familyName = FamilyNameOf(editing);
      // A name that would put family files outside this directory, or give
      // them names the file system cannot hold, is typed again.
      if (!IsSafeFamilyName(familyName)) {
        ui.screen.Beep();
        continue;
      }
      // An all-blank name opens nothing; the caller leaves as on Esc.
      if (!familyName.empty() && !TakeFamily(prog, familyName, editing)) {
        DrawLegend(ui);
        continue;
      }
      // Another program may have changed the list since it was shown: the
      // choice is made on the list as it is now, under the list's lock.
      FileLock listLock;
      Checked(prog.errors, [&] { return LockFamilyList(prog.store.fs, listLock); }, 0);
      RecordChoice(list, static_cast<int>(list.Records()), editing);
      listLock.Release();
      prog.store.FamilyName = familyName;
      ui.FamilyTitle = editing;
      list.Close();
      return;
    }
    if (code == nav::Down) {
      ++listTop;
    } else if (code == nav::Up) {
      --listTop;
    } else if (code == nav::CtrlHome) {
      listTop = 1;
    } else if (code == nav::CtrlEnd) {
      listTop = count - kRowsBelow;
    } else {
      ui.screen.Beep();
      continue;
    }
    if (listTop > count) listTop = count;
    if (listTop < 1) listTop = 1;
    ShowList(ui, list, count, listTop, editing);
  }
}

}  // namespace kithly
