/*
 * Turns keys into commands with a record number, and fits a requested number to the records there
 * are. ReadCommand looks each key up in the caller's bindings and lets RecordNamed find the
 * record; if either gives nothing, it beeps and waits again. The number is not held to the file's
 * range at that stage: RecordAsked and RecordToEdit do that separately.
 */
#include "ui/command_prompt.h"

#include "ui/field_editor.h"
#include "ui/heading.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

// The record a command names; none when it cannot be carried out (a parent
// who is not known).
std::optional<long> RecordNamed(Ui& ui, Command c, KeyCode k, const CommandContext& at) {
  switch (c) {
    case Command::Number:
      // The digit already pressed is handed on as the start of the line: 1, then 25 and Enter,
      // gives 125.
      return RoundedLeadingNumber(ReadNumberLine(ui, at.numberRow, at.numberCol, std::string(1, static_cast<char>(k))));
    case Command::NextRecord:
      return at.record + 1;
    case Command::PreviousRecord:
      return at.record - 1;
    case Command::Father:
      return at.father > 0 ? std::optional<long>(at.father) : std::nullopt;
    case Command::Mother:
      return at.mother > 0 ? std::optional<long>(at.mother) : std::nullopt;
    case Command::Home:
      return ui.HomePerson;
    default:
      // Commands without a record need some value here, since nullopt would make ReadCommand beep
      // and refuse them.
      return 0;
  }
}

}  // namespace

CommandChoice ReadCommand(Ui& ui, std::span<const CommandKeys> keys, const CommandContext& at) {
  for (;;) {
    const KeyCode k = WaitKey(ui);
    if (std::optional<Command> c = ActionOf(keys, k)) {
      if (std::optional<long> record = RecordNamed(ui, *c, k, at)) return {*c, *record};
    }
    ui.screen.Beep();
  }
}

char JumpTarget(Command c) {
  switch (c) {
    case Command::JumpK: return 'K';
    case Command::JumpL: return 'L';
    case Command::JumpM: return 'M';
    case Command::JumpN: return 'N';
    default: return 0;
  }
}

std::optional<int> RecordAsked(Ui& ui, long asked, int count) {
  if (asked > count) {
    ShowInvalidRecord(ui, asked);
    return std::nullopt;
  }
  return asked < 1 ? 1 : static_cast<int>(asked);
}

std::optional<int> RecordToEdit(Ui& ui, long asked, int count) {
  if (count < 1) {
    ShowInvalidRecord(ui, asked);
    return std::nullopt;
  }
  return RecordAsked(ui, asked, count);
}

}  // namespace kithly
