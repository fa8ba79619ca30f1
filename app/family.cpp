#include "app/family.h"

#include "core/child_index_upkeep.h"
#include "store/family_ops.h"
#include "ui/screen_primitives.h"

namespace kithly {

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

void CloseFamily(Program& prog) {
  Store& s = prog.store;
  ClearScreenFramed(prog.ui);
  RebuildOutOfDateChildIndex(prog);
  CloseFamilyFiles(s);
  s.files.reset();
  prog.shell.FamilyLock.Release();
}

}  // namespace kithly
