#include "app/shell.h"

namespace kithly {
void RunProgram(Program&) {}
void TitleScreen(Program&) {}
void ExitScreen(Program&) {}
void PickFamily(Program& prog) { prog.ui.NavCode = "D00"; }
void MainMenuLoop(Program&) {}
void CreateTwoFiles(Program&) {}
void MemoryReport(Program&) {}
}  // namespace kithly
