#pragma once
#include <string>

#include "core/program.h"

namespace kithly {

// From the title screen to the exit screen.
void RunProgram(Program& prog);

void TitleScreen(Program& prog);
void ExitScreen(Program& prog);
// Returns with ui.NavCode "D00" on Esc, else store.FamilyName and
// ui.FamilyTitle set.
void PickFamily(Program& prog);
void MainMenuLoop(Program& prog);
// Option S.
void CreateTwoFiles(Program& prog);
// The minus key.
void MemoryReport(Program& prog);

// The base of a family's file names: the typed name without any blanks, cut
// to its first 8 characters.
std::string FamilyNameOf(const std::string& typedName);
// Whether a base name keeps the family's files in the current directory: only
// the characters of DOS file names (letters, digits and _ - $ ! # % & ' ( ) @
// ^ ` { } ~) are taken.
bool IsSafeFamilyName(const std::string& familyName);

// The closing line of the title and exit screens.
extern const std::string PressAnyKeyText;

}  // namespace kithly
