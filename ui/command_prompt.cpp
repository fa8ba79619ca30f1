#include "ui/command_prompt.h"

#include "ui/field_editor.h"
#include "ui/heading.h"
#include "ui/legends.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

// A parent is gone to only when it is known.
bool GoToPerson(Ui& ui, int16_t id) {
  if (id <= 0) return false;
  ui.EditValue = BareNumber(id);
  return true;
}

// Sets ui.EditValue for a command that names what comes next; false when the
// command cannot be carried out.
bool Prepare(Ui& ui, Command c, KeyCode k, const CommandContext& at) {
  switch (c) {
    case Command::Add:
      ui.EditValue = AddKeyText;
      return true;
    case Command::Number:
      ui.EditValue = ReadNumberLine(ui, at.numberRow, at.numberCol, std::string(1, static_cast<char>(k)));
      return true;
    case Command::NextRecord:
      ui.EditValue = BareNumber(at.record + 1);
      return true;
    case Command::PreviousRecord:
      ui.EditValue = BareNumber(at.record - 1);
      return true;
    case Command::Father:
      return GoToPerson(ui, at.father);
    case Command::Mother:
      return GoToPerson(ui, at.mother);
    case Command::Home:
      ui.EditValue = BareNumber(ui.HomePerson);
      return true;
    default:
      return true;
  }
}

}  // namespace

Command ReadCommand(Ui& ui, std::span<const CommandKeys> keys, const CommandContext& at) {
  for (;;) {
    const KeyCode k = WaitKey(ui);
    if (std::optional<Command> c = ActionOf(keys, k); c && Prepare(ui, *c, k, at)) return *c;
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

std::optional<int> RecordToEdit(Ui& ui, const std::string& typed, int count) {
  if (!typed.empty() && static_cast<unsigned char>(typed[0]) > '9') return std::nullopt;
  const long asked = RoundedLeadingNumber(typed);
  if (count < 1) {
    ShowInvalidRecord(ui, asked);
    return std::nullopt;
  }
  return RecordAsked(ui, asked, count);
}

}  // namespace kithly
