#include "app/family.h"

#include "store/child_index.h"
#include "store/family_ops.h"
#include "ui/menus.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {
constexpr const char* kChildIndexFull = "Children index full: 65535 entries kept - press a key";
}  // namespace

void OpenFamily(Program& prog) {
  Store& s = prog.store;
  OpenFamilyFiles(s);
  ReadSort(s);
  ReadCounts(s);
  ReadSettings(s);
  prog.shell.IndexedPersonCount = s.Counts.PersonCount;
  s.Settings.Header = std::string(12, ' ');
  WriteSettings(s);
  prog.shell.PageLinesInUse = s.Settings.PageBreakLines;
}

void RebuildChildIndex(Program& prog) {
  BuildChildIndex(prog.store);
  if (prog.store.ChildIndexCut) {
    prog.ui.screen.SetColours(0, 15);
    prog.ui.screen.Write(10, 14, kChildIndexFull);
    WaitKey(prog.ui);
  }
}

void CloseFamily(Program& prog) {
  Store& s = prog.store;
  ClearScreenFramed(prog.ui);
  if (s.Sort.ChildIndexCurrent == 0) {
    ShowProgressBox(prog.ui, 2);
    prog.ui.screen.Present();
    WriteIndexFlags(s, 0, false);
    RebuildChildIndex(prog);
    WriteIndexFlags(s, 1, false);
  }
  CloseFamilyFiles(s);
  s.files.reset();
  prog.shell.FamilyLock.Release();
}

}  // namespace kithly
