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
#include "store/record_codec.h"
#include "store/store.h"
#include "ui/numbers.h"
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
  // Where closing a family that was changed keeps a backup of it first
  // (KITHLY_BACKUP_DIR as the program started); empty for none. BackupFiles,
  // when set, is that folder (the POSIX one otherwise).
  std::string BackupDir;
  FileSystem* BackupFiles = nullptr;
  // The checksums of the open family's files as it was opened, while
  // backups are kept: closing it unchanged keeps none.
  std::string OpenedFamilySums;
};

// Display screens' state kept between calls.
struct DisplayState {
  int16_t PersonListTop = 0;
  int16_t MarriageListTop = 0;
  int16_t ReturnPerson = 0;
  // The person the display screens read last as the one on view: the person
  // list's last row, or the browser's page. While a number given to the
  // browser is refused, F and M act on its parents; set again since the
  // store's current person was last made the same (CurrentPersonNew), it
  // becomes the store's current person when the list is left.
  PersonRecord CurrentPerson;
  DeathRecord CurrentDeath;
  bool CurrentPersonNew = false;
};

// A date limit of the reports: a year of 0 means no limit.
struct DateLimit {
  int16_t month = 0, day = 0, year = 0;
};

// An id limit of the reports. Blank and 0 both mean no limit to the walks,
// but the page heading leaves out only blank limits. A limit the user typed
// keeps its five columns as typed ("12   ", "007  "), for the screen and the
// heading show it so; the report run fills a missing limit with the first id
// or with a count.
struct IdLimit {
  enum class Form : uint8_t { Blank, Typed, FirstId, Count };
  Form form = Form::Blank;
  long value = 0;      // 0 when blank
  std::string typed;   // the columns as typed, for Form::Typed

  // The id field's columns as typed: blank columns are a blank limit, any
  // others have the value of their leading number.
  static IdLimit Typed(const std::string& columns) {
    if (TrimRight(columns).empty()) return {};
    return {Form::Typed, RoundedLeadingNumber(columns), columns};
  }
  static IdLimit FirstId() { return {Form::FirstId, 1, {}}; }
  static IdLimit Count(long n) { return {Form::Count, n, {}}; }
  bool IsBlank() const { return form == Form::Blank; }
};

// The order of a report, by its key on the selection screen; blank until
// the screen sets it.
enum class SortOrder : char { Unset = ' ', Id = 'I', Surname = 'N', Driver = 'D' };

// The reports' choices, kept for the whole run of the program (not reset
// when another family is chosen): the selection screen starts from them,
// the report run reads them, and the driver screens share the driver's
// name and purpose.
struct ReportSelection {
  char ReportLetter = ' ';  // P, Q, S, U, V, W or Y once chosen
  SortOrder SortKey = SortOrder::Unset;
  std::string DriverName = std::string(8, ' ');
  std::string Purpose = std::string(40, ' ');
  IdLimit FromId, ToId;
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
