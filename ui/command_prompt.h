#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "ui/key_table.h"
#include "ui/ui.h"

namespace kithly {

// What the user asks for at the command prompt of an entry screen and with
// the keys of a display screen. Each screen binds the keys it allows.
enum class Command {
  Leave,           // Esc
  Add,             // A: a new record
  Number,          // a digit: the record of the typed number
  NextRecord,      // +
  PreviousRecord,  // -
  Father,          // F
  Mother,          // M
  Home,            // HOME: the home person
  LineDown,        // Down, Up, PgDn, PgUp: scrolling what the screen lists
  LineUp,
  PageDown,
  PageUp,
  Print,        // P: on the printer
  PrintToFile,  // D: into a disk file
  DisplayData,  // F2: the DISPLAY DATA pop-up
  JumpK,        // Ctrl-K, Ctrl-L, Ctrl-M (Enter), Ctrl-N: another display screen
  JumpL,
  JumpM,
  JumpN,
};
using CommandKeys = KeyBinding<Command>;

// The keys of every screen that shows a person: Esc, F, M, a typed number
// and HOME.
inline constexpr std::array<CommandKeys, 5> PersonCommandKeys{{
    {key::Esc, Command::Leave},
    {'F', Command::Father},
    {'M', Command::Mother},
    {key::AnyDigit, Command::Number},
    {key::Home, Command::Home},
}};

// The record on view, from which the commands go on, and where a typed
// number is echoed.
struct CommandContext {
  long record = 0;  // for + and -
  int16_t father = 0, mother = 0;
  int numberRow = 23, numberCol = 42;
};

// The record a screen opens with: a new one (the A key) or the one a
// number names.
struct RecordStart {
  bool add = false;
  long number = 0;
  static constexpr RecordStart Add() { return {.add = true}; }
  static constexpr RecordStart Number(long n) { return {.number = n}; }
};

// A command and the record it names: the typed number, the record after or
// before, the parent or the home person.
struct CommandChoice {
  Command command;
  long record = 0;
  // What an entry screen opens next after Add or a command naming a record.
  RecordStart Start() const { return command == Command::Add ? RecordStart::Add() : RecordStart::Number(record); }
};

// Waits for a key that `keys` binds, beeping at any other key and at F or M
// for a parent that is not known.
CommandChoice ReadCommand(Ui& ui, std::span<const CommandKeys> keys, const CommandContext& at);

// The letter of the display screen that a jump command opens, or 0.
char JumpTarget(Command c);

// The record that the number `asked` names among `count` records: a number
// below 1 names record 1; one beyond the end shows "Invalid Record of" and the
// number and names none.
std::optional<int> RecordAsked(Ui& ui, long asked, int count);
// The record that a number names on a screen that edits it: as RecordAsked,
// but an empty file names none (with the message), as it has no record 1 to
// fall back on.
std::optional<int> RecordToEdit(Ui& ui, long asked, int count);

}  // namespace kithly
