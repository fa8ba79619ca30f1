/*
 * Holds the shared legend texts and writes legends made of coloured runs. A key's letter and the
 * rest of its word are separate texts, so that PutRuns can show "F" in one colour and "ather, " in
 * another.
 */
#include "ui/colours.h"
#include "ui/legends.h"

#include "ui/screen_primitives.h"

namespace kithly {

const std::string EscKeyText = "ESC";
const std::string QuitText = " = Quit";
const std::string HomeKeyText = "HOME";
const std::string CommaText = ", ";
const std::string FatherKeyText = "F";
const std::string FatherRestText = "ather, ";
const std::string MotherKeyText = "M";
const std::string MotherRestText = "other, ";
const std::string IdNumberText = "Id Number";
const std::string AddKeyText = "A";
const std::string AddRecordText = "DD a NEW record, ";
const std::string SaveThisRecordText = "SAVE this record (Y/N) ";
const std::string MaximumRecordsText = "You have reached the maximum records of ";
const std::string PressEscToContinue = "Press ESC to Continue";
const std::string PressEscToContinueLower = "Press ESC to continue";

void PutRuns(Ui& ui, int row, int col, std::initializer_list<LegendRun> runs) {
  for (const LegendRun& run : runs) {
    Put(ui, row, col, run.fg, run.text);
    // Each character takes one column: "ESC" at column 3 puts " = Quit" at column 6.
    col += static_cast<int>(run.text.size());
  }
}

void ShowQuitKey(Ui& ui) { PutRuns(ui, 23, 3, {{colour::Number, EscKeyText}, {colour::Label, QuitText}}); }

}  // namespace kithly
