#include "print/file_output.h"

#include "print/print_file_guard.h"
#include "print/print_job.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "render/pdf_printer.h"
#include "store/record_codec.h"
#include "ui/colours.h"
#include "ui/field_editor.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

constexpr char kPathPrompt[] = "DOS Path/File Name.Ext";
constexpr char kExistingQuestion[] = "(A)dd, (D)el, (O)ther ";
constexpr char kWritingToFile[] = "** Writing to file **   ";
constexpr char kCharacterPassedOver[] = "a typed character could not go into the name";
constexpr char kNotInLocale[] = "its name cannot be written in this locale";
constexpr char kNoAddingToPdf[] = "A PDF cannot be added to: answer D to replace it or O for another file";
constexpr int kPathWidth = 30;
constexpr int kPromptClearWidth = 35;
constexpr int kLastInnerColumn = 78;  // the frame stands in column 79

// The stored path as the field's first text: a new family's record holds
// NUL bytes, which are no path.
std::string InitialPath(const std::string& stored) {
  std::string path = stored;
  for (char& c : path)
    if (c == '\0') c = ' ';
  return Fit(path, kPathWidth);
}

// Disk full and not ready are for the user to fix, and the step is tried
// again; every other failure means the path cannot be used.
bool Retryable(int e) {
  const int code = ErrorCodeFor(e);
  return code == err::DiskFull || code == err::DiskNotReady;
}

void ShowRefusal(Ui& ui, const std::string& reason) {
  ShowMessageUntilKey(ui, "Cannot print to that file: " + reason);
}

// A file-system step, tried again while the disk is full or not ready.
template <class Step>
int Try(Program& prog, Step&& step) {
  return WithRetry(prog.errors, step, Retryable);
}

void ClearPrompt(Ui& ui, int row, int col) {
  const int width = std::min(kPromptClearWidth, kLastInnerColumn - col + 1);
  if (width <= 0) return;
  ClearCells(ui, row, col, width);
  ClearCells(ui, row + 1, col, width);
}

enum class Outcome { Opened, AskAgain };

// Opens the path for appending, asking about a file that holds something.
Outcome OpenOutput(Program& prog, const std::string& path, int row, int col) {
  Ui& ui = prog.ui;
  FileSystem& fs = prog.platform.files;
  FileHandle file;
  if (int e = Try(prog, [&] { return file.Open(fs, path); })) {
    ShowRefusal(ui, FileFailureText(e));
    return Outcome::AskAgain;
  }
  int64_t length = 0;
  if (int e = Try(prog, [&] { return fs.Length(file.Get(), length); })) {
    static_cast<void>(file.Close());
    ShowRefusal(ui, FileFailureText(e));
    return Outcome::AskAgain;
  }
  // A PDF is drawn whole at the job's end, so it cannot be added to.
  const bool pdf = IsPdfName(path);
  if (length > 0) {
    std::string answer;
    for (;;) {
      Put(ui, row, col, colour::Label, kExistingQuestion);
      answer = EditFieldAt(ui, row, col + 22, " ", FieldKindUpper);
      Put(ui, row, col + 22, ui.ExitColours.fg, answer);
      if (!pdf || answer != "A") break;
      ShowMessageUntilKey(ui, kNoAddingToPdf);
    }
    if (answer == "D") {
      static_cast<void>(file.Close());
      int e = Try(prog, [&] { return fs.Remove(path); });
      if (e == 0) e = Try(prog, [&] { return file.Open(fs, path); });
      if (e != 0) {
        ShowRefusal(ui, FileFailureText(e));
        ClearPrompt(ui, row, col);
        return Outcome::AskAgain;
      }
      length = 0;
    } else if (answer != "A") {
      static_cast<void>(file.Close());
      ClearPrompt(ui, row, col);
      return Outcome::AskAgain;
    }
  }
  if (pdf) {
    prog.printing.StartFileOutput(std::make_unique<PdfFilePrinter>(std::move(file), LocalePaper()));
  } else {
    prog.printing.StartFileOutput(std::make_unique<FilePrinter>(std::move(file), length));
  }
  return Outcome::Opened;
}

}  // namespace

FileOutput ChooseFileOutput(Program& prog, int promptRow, int promptColumn) {
  Ui& ui = prog.ui;
  SettingsRecord& settings = prog.store.Settings;
  prog.printing.EndFileOutput();
  std::string path = InitialPath(settings.PrintFileName);
  for (;;) {
    Put(ui, promptRow, promptColumn, colour::Label, kPathPrompt);
    const int notTaken = CharactersNotTaken(ui);
    path = Fit(EditFieldAt(ui, promptRow + 1, promptColumn, path, FieldKindAsTyped), kPathWidth);
    Put(ui, promptRow + 1, promptColumn, ui.ExitColours.fg, path);
    if (ui.NavCode == NavCode::Esc) {
      prog.printing.EndFileOutput();
      return FileOutput::Cancelled;
    }
    settings.PrintFileName = path;
    WriteSettings(prog.store);
    // A character the field could not take is not left out of the name:
    // the name would be another file's.
    if (CharactersNotTaken(ui) != notTaken) {
      ShowRefusal(ui, kCharacterPassedOver);
      continue;
    }
    const std::optional<std::string> name = Cp437ToLocaleText(TrimRight(path));
    if (!name) {
      ShowRefusal(ui, kNotInLocale);
      continue;
    }
    if (auto reason = PrintFileRefusal(prog, *name)) {
      ShowRefusal(ui, *reason);
      continue;
    }
    if (OpenOutput(prog, *name, promptRow, promptColumn) == Outcome::Opened) break;
  }
  Put(ui, promptRow, promptColumn, colour::Warning, kWritingToFile);
  ui.screen.SetForeground(colour::Label);
  return FileOutput::Started;
}

}  // namespace kithly
