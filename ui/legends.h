#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "ui/ui.h"

namespace kithly {

// The texts that several screens show in their key legends and messages.
extern const std::string EscKeyText;          // "ESC"
extern const std::string QuitText;            // " = Quit"
extern const std::string HomeKeyText;         // "HOME"
extern const std::string CommaText;           // ", "
extern const std::string FatherKeyText;       // "F"
extern const std::string FatherRestText;      // "ather, "
extern const std::string MotherKeyText;       // "M"
extern const std::string MotherRestText;      // "other, "
extern const std::string IdNumberText;        // "Id Number"
// The A key's name in the legends.
extern const std::string AddKeyText;          // "A"
extern const std::string AddRecordText;       // "DD a NEW record, "
extern const std::string SaveThisRecordText;  // "SAVE this record (Y/N) "
extern const std::string MaximumRecordsText;  // "You have reached the maximum records of "
// The line prompts after a message; the persons and notes screens write
// "Continue", the marriages screen "continue".
extern const std::string PressEscToContinue;
extern const std::string PressEscToContinueLower;

// Labels that several screens show.
inline constexpr char PersonTitle[] = "Person:";
inline constexpr char SurnameLabel[] = "    Surname:";
inline constexpr char GivenNamesLabel[] = "Given Names:";
inline constexpr char BirthDeathHeading[] = "Birth         Death";
inline constexpr char CountyLabel[] = "County:";
inline constexpr char StateCountryLabel[] = "State/Country:";

// One piece of a legend: its text in its foreground colour.
struct LegendRun {
  int fg;
  std::string_view text;
};

// Writes the runs one after another from (row, col).
void PutRuns(Ui& ui, int row, int col, std::initializer_list<LegendRun> runs);
// "ESC = Quit" at row 23, column 3 (the key in white, the rest in yellow).
void ShowQuitKey(Ui& ui);

}  // namespace kithly
