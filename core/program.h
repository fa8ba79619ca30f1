#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/error_recovery.h"
#include "core/printing.h"
#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/terminator.h"
#include "store/store.h"
#include "ui/ui.h"

namespace kithly {

// The services the program runs on; real in the binary, test sides in tests.
struct Platform {
  Screen& screen;
  Keyboard& keyboard;
  Clock& clock;
  FileSystem& files;
  Printer& printer;
  Terminator& terminator;
};

// Application shell state.
struct Shell {
  int16_t IndexedPersonCount = 0;
  int16_t PageLinesInUse = 0;
  // Held from the choice of a family until it is closed, so that no other
  // program opens it meanwhile.
  FileLock FamilyLock;
};

// Display screens' state kept between calls.
struct DisplayState {
  int16_t PersonListTop = 0;
  int16_t MarriageListTop = 0;
  int16_t ReturnPerson = 0;
};

// A date limit of the reports: a year of 0 means no limit.
struct DateLimit {
  int16_t month = 0, day = 0, year = 0;
};

// The reports' choices, kept for the whole run of the program (not reset
// when another family is chosen): the selection screen starts from them,
// the report run reads them, and the driver screens share the driver's
// name and purpose.
struct ReportSelection {
  std::string ReportLetter = " ";
  std::string SortKey = " ";
  std::string DriverName = std::string(8, ' ');
  std::string Purpose = std::string(40, ' ');
  std::string FromId = std::string(5, ' '), ToId = std::string(5, ' ');
  std::string FromSurname = std::string(15, ' '), ToSurname = std::string(15, ' ');
  DateLimit FromBirth, ToBirth, FromDeath, ToDeath;
};

// The whole program's state, one per run (and one per test).
struct Program {
  explicit Program(Platform p)
      : platform(p),
        ui(p.screen, p.keyboard, p.clock),
        errors(ui, p.terminator),
        store(p.files, errors),
        printing(p.printer, errors, store.Settings) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform platform;
  Ui ui;
  ErrorHandler errors;
  Store store;
  Shell shell;
  DisplayState display;
  ReportSelection selection;
  Printing printing;
};

}  // namespace kithly
