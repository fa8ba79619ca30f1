// The choice of a family from the family list KITHLY.NAM, or of a new one.
#include <cerrno>
#include <optional>
#include <string_view>

#include "app/shell.h"
#include "core/error_recovery.h"
#include "platform/record_file.h"
#include "store/family_list.h"
#include "store/family_lock.h"
#include "store/family_save.h"
#include "store/records.h"
#include "ui/colours.h"
#include "ui/field_editor.h"
#include "ui/legends.h"
#include "ui/name_list.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

// The name box over the list box; the list shows 12 names below the name
// edited, so Ctrl-End puts the twelfth name from the end on top.
constexpr NameListBox kBox{5, 20, 22, 33, 51, 15};
constexpr int kRowsBelow = 12;
int CtrlEndTop(int count) { return count - kRowsBelow; }

constexpr std::string_view kFamilyLabel = "FAMILY:";
constexpr std::string_view kEnterLegend = ", Direction keys or Type a new Family Name";

// Why a family is not opened.
const std::string kFamilyWord = "Family ";
const std::string kInUse = " is in use by another KITHLY - press a key";
const std::string kCannotOpen = " cannot be opened: ";
const std::string kListWord = "The family list ";
const std::string kPlainFilesOnly = "KITHLY opens only plain files - press a key";

void DrawPickerScreen(Ui& ui) {
  ClearScreenFramed(ui, 0);
  DrawNameListBox(ui, kBox);
}

void DrawLegend(Ui& ui) { ShowNameListLegend(ui, kEnterLegend); }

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
  static_cast<void>(FinishInterruptedSave(fs, familyName));
  return true;
}

}  // namespace

bool PickFamily(Program& prog) {
  Ui& ui = prog.ui;
  DrawPickerScreen(ui);

  // A list that is not a plain file is neither read nor written: the
  // program ends as on Esc.
  FileKind listKind = FileKind::Missing;
  Checked(prog.errors, [&] { return prog.store.fs.KindOf(FamilyListFileName, listKind); }, 0);
  if (listKind != FileKind::Missing && listKind != FileKind::Plain) {
    ShowRefusal(ui, kListWord + FamilyListFileName + KindText(listKind), kPlainFilesOnly);
    return false;
  }
  RecordFile list(prog.store.fs, prog.errors, FamilyListFileName, FamilyNameRecord::Length);
  list.Open();

  DrawNameListField(ui, kBox, kFamilyLabel);
  DrawLegend(ui);
  ui.ExitColours = {2, 0};
  ui.EditColours = {15, 12};

  NameListPicker picker(ui, list, kBox, CtrlEndTop);
  picker.ShowFromStart();
  for (;;) {
    const NameListChoice choice = picker.Edit();
    if (choice.escaped) {
      list.Close();
      return false;
    }
    const std::string& editing = choice.name;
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
    Checked(prog.errors, [&] { return PutFirstInFamilyList(prog.store.fs, editing); }, 0);
    prog.store.FamilyName = familyName;
    ui.FamilyTitle = editing;
    list.Close();
    return true;
  }
}
}  // namespace kithly
