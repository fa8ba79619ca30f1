#include "app/counts_screens.h"

#include <cstdint>
#include <optional>
#include <string>

#include "store/file_names.h"
#include "store/store.h"
#include "ui/colours.h"
#include "ui/cp437_case.h"
#include "ui/field_editor.h"
#include "ui/heading.h"
#include "ui/legends.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

constexpr int kLabelColour = colour::Label;
constexpr int kValueColour = colour::Value;

// The size picture of option B.
constexpr const char* kSizePicture = "#,###,###,###";

// Record counts screen.
constexpr const char* kPageBreakLabel = " PAGE Break lines:";
constexpr const char* kSizesHeading1 = "File           Bytes per         Records       Bytes per";
constexpr const char* kSizesHeading2 = "                 Record                          File";
constexpr const char* kTimes = "   X";
constexpr const char* kEquals = "   =";
constexpr const char* kTotalRule = "-------------";
constexpr const char* kMaximumRecords = "Maximum number of records per file is ";
constexpr const char* kPageBreakHelp1 = "To print PAGE Breaks enter number of lines for break";
constexpr const char* kPageBreakHelp2 = "0 = NO page break   56 = standard 11\"";

// Record status update.
constexpr const char* kStatusHeading1 = "File             Records";
constexpr const char* kStatusHeading2 = "                  Record";

constexpr const char* kFileNameTail = "    ";

// A family file as both screens name it: its extension, and its text after
// the figures.
struct FileName {
  const char* extension;
  const char* text;
};
constexpr FileName kDeaths{extension::Deaths, "    Deaths"};
constexpr FileName kDivorces{extension::Divorces, "    Divorces"};
constexpr FileName kChildrenIndex{extension::ChildIndex, "    Children Index"};
constexpr FileName kPersonsIndex{extension::PersonIndex, "    Persons Index"};
constexpr FileName kMarriages{extension::Marriages, "    Marriages"};
constexpr FileName kNotes{extension::Notes, "    Notes"};
constexpr FileName kPersons{extension::Persons, "    Persons"};

// The decimal text of a number as the numeric fields start from: a leading
// blank (or the minus sign) and the digits.
std::string SignedText(long n) { return n < 0 ? BareNumber(n) : " " + BareNumber(n); }

std::string FileLabel(const Program& prog, const char* extension) {
  return prog.store.FamilyName + extension + kFileNameTail;
}

// Edits a 16-bit value in a six-place numeric field at (row, col). Returns the
// typed value, or nothing when nothing was typed. A typed number below
// `lowest` or beyond 16 bits is refused with a beep and the field is edited
// again.
std::optional<int16_t> EditSmallNumber(Ui& ui, int row, int col, int16_t current, long lowest = INT16_MIN) {
  for (;;) {
    UseEntryColours(ui);
    const std::string typed = EditFieldAt(ui, row, col, SignedText(current), FieldKindAsTyped, SixPlacePicture);
    if (typed.empty()) return std::nullopt;
    long value = RoundedLeadingNumber(typed);
    if (value >= lowest && value <= INT16_MAX) return static_cast<int16_t>(value);
    ui.screen.Beep();
  }
}

}  // namespace

void RecordCountsScreen(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  FamilyFiles& f = *s.files;

  DrawOptionHeader(ui);
  ReadCounts(s);

  Put(ui, 5, 12, kLabelColour, kPageBreakLabel);
  Put(ui, 7, 4, kLabelColour, kSizesHeading1);
  Put(ui, 8, 4, kLabelColour, kSizesHeading2);

  struct SizeLine {
    RecordFile& file;
    FileName name;
  };
  const SizeLine lines[] = {
      {f.DET, kDeaths},       {f.DIV, kDivorces}, {f.IXC, kChildrenIndex}, {f.IXP, kPersonsIndex},
      {f.MAR, kMarriages},    {f.NOT, kNotes},    {f.PER, kPersons},
  };
  int64_t total = 0;
  int row = 9;
  for (const SizeLine& line : lines) {
    int64_t bytes = line.file.ByteLength();
    int64_t records = bytes / line.file.RecordLength();
    total += bytes;
    Put(ui, row, 2, kValueColour, FileLabel(prog, line.name.extension));
    Put(ui, row, 14, kValueColour,
        Picture(kSizePicture, line.file.RecordLength()) + kTimes + Picture(kSizePicture, static_cast<long>(records)) +
            kEquals + Picture(kSizePicture, static_cast<long>(bytes)) + line.name.text);
    ++row;
  }
  Put(ui, 16, 48, kValueColour, kTotalRule);
  Put(ui, 17, 48, kValueColour, Picture(kSizePicture, static_cast<long>(total)));

  Put(ui, 20, 2, kLabelColour, kMaximumRecords);
  Put(ui, 20, 2 + static_cast<int>(std::string(kMaximumRecords).size()), kValueColour,
      PlainNumber(MaxRecordsPerFile));
  Put(ui, 22, 10, kLabelColour, kPageBreakHelp1);
  Put(ui, 23, 15, kLabelColour, kPageBreakHelp2);

  // Whatever key ends the edit, a typed number is stored.
  if (std::optional<int16_t> typed = EditSmallNumber(ui, 5, 31, s.Settings.PageBreakLines)) {
    s.Settings.PageBreakLines = *typed;
    prog.shell.PageLinesInUse = *typed;
    WriteSettings(s);
  }
}

void RecordStatusUpdate(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;

  DrawOptionHeader(ui);
  ReadCounts(s);

  Put(ui, 7, 20, kLabelColour, kStatusHeading1);
  Put(ui, 8, 20, kLabelColour, kStatusHeading2);

  struct CountLine {
    int row;
    FileName name;
    int16_t& count;
  };
  CountLine lines[] = {
      {9, kDeaths, s.Counts.DeathCount},       {10, kDivorces, s.Counts.DivorceCount},
      {13, kMarriages, s.Counts.MarriageCount}, {14, kNotes, s.Counts.NoteCount},
      {15, kPersons, s.Counts.PersonCount},
  };
  constexpr int kFields = 5;
  for (const CountLine& line : lines) {
    Put(ui, line.row, 20, kValueColour, FileLabel(prog, line.name.extension));
    Put(ui, line.row, 38, kValueColour, Picture(SixPlacePicture, line.count) + line.name.text);
  }

  // Every key goes on to the next count (Esc too); Ctrl-Home goes back to the
  // first. The last count ends the editing on any key but Ctrl-Home.
  int i = 0;
  while (i < kFields) {
    CountLine& line = lines[i];
    // A count is a number of records: a negative one would make the next
    // append overwrite record 1.
    if (std::optional<int16_t> typed = EditSmallNumber(ui, line.row, 38, line.count, 0)) line.count = *typed;
    ui.screen.SetColours(ui.ExitColours.fg, ui.ExitColours.bg);
    ui.screen.Write(line.row, 38, Picture(SixPlacePicture, line.count));
    i = ui.NavCode == NavCode::CtrlHome ? 0 : i + 1;
  }

  ui.screen.SetColours(kLabelColour, 0);
  ClearCells(ui, 23, 2, 77);
  if (UpperCp437(LinePrompt(ui, 23, 25, SaveThisRecordText)) == "Y") {
    WriteCounts(s);
  } else {
    // Not saved: memory goes back to what the file holds, so that every
    // screen sees the same counts.
    ReadCounts(s);
  }
}

}  // namespace kithly
