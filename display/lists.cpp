#include "display/lists.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "display/display.h"
#include "store/store.h"
#include "ui/dates.h"
#include "ui/field_editor.h"
#include "ui/legends.h"
#include "ui/numbers.h"
#include "ui/person_text.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

constexpr char kEscText[] = "\x1b";

constexpr char kPersonHeading[] = "   Id Surname        Given Names     Birth Date  Death Date            Need";
constexpr char kPersonKeys[] = "UP  PGUP  HOME  Id Number";
constexpr char kPersonQuitKeys[] = "ESC              DN  PGDN  END";
constexpr char kPersonQuit[] = "= Quit";
constexpr char kNeedFather[] = "F";
constexpr char kNeedMother[] = "M";

constexpr char kMarriageHeading[] = "NUMBER       Surname                            Spouse";
constexpr char kMarriageKeys[] = "HOME    Record Number";
constexpr char kMarriagePgDn[] = "PGDN";

// The list area: rows 6 to 20 (the marriage list fills rows 6 to 19), each
// row blanked from column 2 over 77 columns.
constexpr int kFirstRow = 6, kLastRow = 20, kLastMarriageRow = 19;
constexpr int kRowLeft = 2, kRowWidth = 77;
constexpr int kPersonPage = 15, kMarriagePage = 14;


bool IsLetter(KeyCode k) { return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z'); }
unsigned char Upper(KeyCode k) { return static_cast<unsigned char>(k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k); }
unsigned char Initial(const std::string& surname) {
  return surname.empty() ? 0 : static_cast<unsigned char>(surname[0]);
}

// A list position within 1..count (1 for an empty family).
int LimitTop(int top, int count) {
  if (top > count) top = count;
  if (top < 1) top = 1;
  return top;
}

// The persons index positions worth reading: beyond the end of the index
// file every entry reads as zeros, which takes no row.
int IndexEnd(Store& s) {
  int64_t records = s.files->IXP.Records();
  return static_cast<int>(std::min<int64_t>(s.Counts.PersonCount, records));
}

// The last children index entry in use.
int ChildEnd(Store& s) { return s.Counts.ChildEntries(); }

void BlankRow(Ui& ui, int row) { ClearCells(ui, row, kRowLeft, kRowWidth); }

void BlankRowsFrom(Ui& ui, int row) {
  if (row > kLastRow) return;
  ui.ScreenWindow = ScreenWindowRect{row, kLastRow, kRowLeft, kRowWidth};
  ClearWindow(ui);
}

void DrawListHeading(Ui& ui, const char* heading) {
  ui.screen.SetColours(15, 0);
  ui.screen.Write(4, 3, heading);
  DrawRowDividerAt(ui, 5, 1, 79);
}

// ---- person list ----

void DrawPersonRow(Ui& ui, const PersonRecord& p, const DeathRecord& d, int row) {
  BlankRow(ui, row);
  Put(ui, row, 2, 15, Picture(SixPlacePicture, p.Id));
  const bool dead = HasDied(d);
  const int colour = dead ? 12 : 14;
  Put(ui, row, 8, colour, " " + p.Surname + p.GivenNames + " ");
  Put(ui, row, 40, colour, BirthDateText(p));
  if (dead) Put(ui, row, 52, colour, DeathDateText(d));
  if (p.FatherId == 0) Put(ui, row, 75, colour, kNeedFather);
  if (p.MotherId == 0) Put(ui, row, 77, colour, kNeedMother);
}

void ListPersons(Program& prog, int top) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  const int end = IndexEnd(s);
  int row = kFirstRow;
  for (int k = top; k <= end && row <= kLastRow; ++k) {
    ReadIndexEntry(s, k, s.IndexEntry);
    if (s.IndexEntry.PersonId == 0) continue;
    ReadPersonWithDeath(s, s.IndexEntry.PersonId, s.Person, s.Death);
    if (row == kFirstRow) prog.display.PersonListTop = static_cast<int16_t>(k);
    DrawPersonRow(ui, s.Person, s.Death, row);
    ++row;
  }
  BlankRowsFrom(ui, row);
  Put(ui, 22, 20, 15, kPersonKeys);
  Put(ui, 23, 3, 15, kPersonQuitKeys);
  Put(ui, 23, 7, 14, kPersonQuit);
}

// The first position of the persons index whose surname starts with
// letter, by a binary search on the initials; when there is none, the last
// probed position whose initial is below it (or 1).
int SearchInitial(Store& s, unsigned char letter) {
  auto initialAt = [&](int k) {
    ReadIndexEntry(s, k, s.IndexEntry);
    return Initial(s.IndexEntry.Surname);
  };
  int lo = 1, hi = s.Counts.PersonCount;
  for (;;) {
    int mid = lo + (hi - lo) / 2;
    if (mid <= lo) return lo;
    unsigned char c = initialAt(mid);
    if (c == letter) {
      int k = mid - 1;
      while (k >= 1 && initialAt(k) >= letter) --k;
      return k + 1;
    }
    if (c < letter) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
}

// ---- marriage list ----

void DrawMarriageRow(Ui& ui, int16_t marriage, const PersonRecord& p, const PersonRecord& spouse, int row) {
  BlankRow(ui, row);
  Put(ui, row, 2, 15, Picture(SixPlacePicture, marriage));
  Put(ui, row, 9, 15, IdTag(p.Id));
  Put(ui, row, 16, 14, p.Surname + p.GivenNames.substr(0, 12));
  Put(ui, row, 44, 15, IdTag(spouse.Id));
  Put(ui, row, 51, 2, spouse.Surname + spouse.GivenNames.substr(0, 12));
}

// Lists the marriages from index position top; sets top to the position of
// the person on the first row and lastRowPerson to the one on row 19.
void ListMarriages(Program& prog, int& top, int& lastRowPerson) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  const int end = IndexEnd(s);
  const int entries = ChildEnd(s);
  int row = kFirstRow;
  for (int k = top; k <= end && row <= kLastMarriageRow; ++k) {
    ReadIndexEntry(s, k, s.IndexEntry);
    if (s.IndexEntry.PersonId == 0) continue;
    ReadPerson(s, s.IndexEntry.PersonId, s.Person);
    const int first = s.Person.FirstChild();
    if (first == 0) continue;
    for (int e = first; e <= entries && row <= kLastMarriageRow; ++e) {
      ReadChildEntry(s, e, s.ChildEntry);
      if (s.ChildEntry.PId1 != s.Person.Id) break;
      if (s.ChildEntry.FileKind != ChildIndexEntry::MarriageKind) continue;
      if (row == kFirstRow) {
        top = k;
        prog.display.MarriageListTop = static_cast<int16_t>(k);
      }
      if (row == kLastMarriageRow) lastRowPerson = k;
      const int16_t marriage = s.ChildEntry.RecordNumber;
      ReadPerson(s, s.ChildEntry.PId2, s.Person2);
      DrawMarriageRow(ui, marriage, s.Person, s.Person2, row);
      ++row;
    }
  }
  BlankRowsFrom(ui, row);
  Put(ui, 22, 20, 15, kMarriageKeys);
  ShowQuitKey(ui);
  Put(ui, 23, 20, 15, kMarriagePgDn);
  ui.screen.SetForeground(14);
}

// The first position of the persons index whose surname starts with letter,
// or 0.
int FindInitial(Store& s, unsigned char letter) {
  const int end = IndexEnd(s);
  for (int k = 1; k <= end; ++k) {
    ReadIndexEntry(s, k, s.IndexEntry);
    if (Initial(s.IndexEntry.Surname) == letter) return k;
  }
  return 0;
}

}  // namespace

void PersonList(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  ReadCounts(s);
  const int count = s.Counts.PersonCount;
  DrawListHeading(ui, kPersonHeading);
  int16_t& remembered = prog.display.PersonListTop;
  if (remembered < 1) remembered = 1;
  // A position kept from a larger family is brought within this one.
  int top = LimitTop(remembered, count);
  for (;;) {
    ListPersons(prog, top);
    KeyCode k = WaitKey(ui);
    if (k == key::Esc) {
      ui.EditValue = kEscText;
      break;
    }
    if (IsLetter(k)) {
      top = SearchInitial(s, Upper(k));
      continue;
    }
    switch (k) {
      case key::Down:
        top = LimitTop(top + 1, count);
        continue;
      case key::Up:
        top = LimitTop(top - 1, count);
        continue;
      case key::PgDn:
        top = LimitTop(top + kPersonPage, count);
        continue;
      case key::PgUp:
        top = LimitTop(top - kPersonPage, count);
        continue;
      case key::Home:
        top = 1;
        continue;
      case key::End:
        top = LimitTop(count - (kPersonPage - 1), count);
        continue;
      default:
        break;
    }
    // Anything else starts a typed number; an extended key gives its second
    // character.
    char first = static_cast<char>(IsExtended(k) ? ScanCode(k) : k);
    ui.EditValue = ReadNumberLine(ui, 23, 42, std::string(1, first));
    break;
  }
  ui.screen.SetForeground(2);
}

void MarriageList(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  ReadCounts(s);
  const int count = s.Counts.PersonCount;
  DrawListHeading(ui, kMarriageHeading);
  int16_t& remembered = prog.display.MarriageListTop;
  int top = 0, lastRowPerson = 0;
  auto start = [&] {
    if (remembered < 1) remembered = 1;
    top = LimitTop(remembered, count);
    lastRowPerson = top;
  };
  start();
  for (;;) {
    ListMarriages(prog, top, lastRowPerson);
    KeyCode k = WaitKey(ui);
    if (k == key::Esc) {
      ui.EditValue = kEscText;
      break;
    }
    if (k >= '0' && k <= '9') {
      ui.EditValue = ReadNumberLine(ui, 23, 33, std::string(1, static_cast<char>(k)));
      break;
    }
    if (IsLetter(k)) {
      int found = FindInitial(s, Upper(k));
      if (found != 0) {
        top = found;
      } else {
        start();
      }
      continue;
    }
    switch (k) {
      case key::PgDn:
        top = LimitTop(lastRowPerson + 1, count);
        continue;
      case key::PgUp:
        top = LimitTop(top - kMarriagePage, count);
        continue;
      case key::Home:
        top = 1;
        continue;
      case key::End:
        top = LimitTop(count - kMarriagePage, count);
        continue;
      default:
        ui.screen.Beep();
        continue;
    }
  }
  ui.screen.SetForeground(2);
}

}  // namespace kithly
