#include "display/lists.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "core/child_index_upkeep.h"
#include "display/display.h"
#include "store/family_view.h"
#include "ui/colours.h"
#include "ui/dates.h"
#include "ui/field_editor.h"
#include "ui/key_table.h"
#include "ui/legends.h"
#include "ui/numbers.h"
#include "ui/person_text.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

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


// What the keys of the two lists do.
enum class ListKey { Leave, Search, Number, LineDown, LineUp, PageDown, PageUp, First, Last };

// Any other key starts a typed number.
constexpr KeyBinding<ListKey> kPersonListKeys[] = {
    {key::Esc, ListKey::Leave},        {key::AnyLetter, ListKey::Search}, {key::Down, ListKey::LineDown},
    {key::Up, ListKey::LineUp},        {key::PgDn, ListKey::PageDown},    {key::PgUp, ListKey::PageUp},
    {key::Home, ListKey::First},       {key::End, ListKey::Last},
};
// Any other key beeps.
constexpr KeyBinding<ListKey> kMarriageListKeys[] = {
    {key::Esc, ListKey::Leave},      {key::AnyDigit, ListKey::Number}, {key::AnyLetter, ListKey::Search},
    {key::PgDn, ListKey::PageDown},  {key::PgUp, ListKey::PageUp},     {key::Home, ListKey::First},
    {key::End, ListKey::Last},
};

unsigned char Upper(KeyCode k) { return static_cast<unsigned char>(FoldCase(k)); }
unsigned char Initial(const std::string& surname) {
  return surname.empty() ? 0 : static_cast<unsigned char>(surname[0]);
}

// A list position within 1..count (1 for an empty family).
int LimitTop(int top, int count) {
  if (top > count) top = count;
  if (top < 1) top = 1;
  return top;
}


void BlankRow(Ui& ui, int row) { ClearCells(ui, row, kRowLeft, kRowWidth); }

void BlankRowsFrom(Ui& ui, int row) {
  if (row > kLastRow) return;
  ui.ScreenWindow = ScreenWindowRect{row, kLastRow, kRowLeft, kRowWidth};
  ClearWindow(ui);
}

void DrawListHeading(Ui& ui, const char* heading) {
  ui.screen.SetColours(colour::Number, colour::Black);
  ui.screen.Write(4, 3, heading);
  DrawRowDividerAt(ui, 5, 1, 79);
}

// ---- person list ----

void DrawPersonRow(Ui& ui, const PersonRecord& p, const DeathRecord& d, int row) {
  BlankRow(ui, row);
  Put(ui, row, 2, colour::Number, Picture(SixPlacePicture, p.Id));
  const bool dead = HasDied(d);
  const int fg = dead ? colour::Death : colour::Label;
  Put(ui, row, 8, fg, " " + p.Surname + p.GivenNames + " ");
  Put(ui, row, 40, fg, BirthDateText(p));
  if (dead) Put(ui, row, 52, fg, DeathDateText(d));
  if (p.FatherId == 0) Put(ui, row, 75, fg, kNeedFather);
  if (p.MotherId == 0) Put(ui, row, 77, fg, kNeedMother);
}

void ListPersons(Program& prog, int top) {
  Ui& ui = prog.ui;
  const FamilyView family(prog.store);
  // Beyond the end of the index file every entry reads as zeros, which
  // takes no row.
  const int end = family.PersonIndexEnd();
  int row = kFirstRow;
  PersonIndexEntry entry;
  DisplayState& d = prog.display;
  for (int k = top; k <= end && row <= kLastRow; ++k) {
    family.ReadIndexEntry(k, entry);
    if (entry.PersonId == 0) continue;
    family.ReadPersonWithDeath(entry.PersonId, d.CurrentPerson, d.CurrentDeath);
    d.CurrentPersonNew = true;
    if (row == kFirstRow) d.PersonListTop = static_cast<int16_t>(k);
    DrawPersonRow(ui, d.CurrentPerson, d.CurrentDeath, row);
    ++row;
  }
  BlankRowsFrom(ui, row);
  Put(ui, 22, 20, colour::Number, kPersonKeys);
  Put(ui, 23, 3, colour::Number, kPersonQuitKeys);
  Put(ui, 23, 7, colour::Label, kPersonQuit);
}

// The first position from lo on, before end, whose initial is not below
// letter, or end when there is none: a halving search, which reads about
// log2(end - lo) entries and ends on any index, in order or not.
template <class InitialAt>
int FirstNotBelow(InitialAt initialAt, int lo, int end, unsigned char letter) {
  while (lo < end) {
    const int mid = lo + (end - lo) / 2;
    if (initialAt(mid) < letter) {
      lo = mid + 1;
    } else {
      end = mid;
    }
  }
  return end;
}

auto InitialReader(const FamilyView& family) {
  return [family](int k) {
    PersonIndexEntry entry;
    family.ReadIndexEntry(k, entry);
    return Initial(entry.Surname);
  };
}

}  // namespace

// A binary search on the initials. When a probe meets the letter, the list
// starts at the first entry of its group; in an index in order that group
// begins after lo (whose initial is below the letter, or which is 1), so a
// second halving search over lo..mid finds it.
int PersonListSearch(const FamilyView& family, unsigned char letter) {
  auto initialAt = InitialReader(family);
  int lo = 1, hi = family.Counts().PersonCount;
  for (;;) {
    int mid = lo + (hi - lo) / 2;
    if (mid <= lo) return lo;
    unsigned char c = initialAt(mid);
    if (c == letter) return FirstNotBelow(initialAt, lo, mid, letter);
    if (c < letter) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
}

namespace {

// ---- marriage list ----

void DrawMarriageRow(Ui& ui, int16_t marriage, const PersonRecord& p, const PersonRecord& spouse, int row) {
  BlankRow(ui, row);
  Put(ui, row, 2, colour::Number, Picture(SixPlacePicture, marriage));
  Put(ui, row, 9, colour::Number, IdTag(p.Id));
  Put(ui, row, 16, colour::Label, p.Surname + p.GivenNames.substr(0, 12));
  Put(ui, row, 44, colour::Number, IdTag(spouse.Id));
  Put(ui, row, 51, colour::Value, spouse.Surname + spouse.GivenNames.substr(0, 12));
}

// Lists the marriages from index position top; sets top to the position of
// the person on the first row and lastRowPerson to the one on row 19.
void ListMarriages(Program& prog, int& top, int& lastRowPerson) {
  Ui& ui = prog.ui;
  const FamilyView family(prog.store);
  const int end = family.PersonIndexEnd();
  const int entries = family.ChildIndexEnd();
  int row = kFirstRow;
  PersonIndexEntry index;
  PersonRecord person, spouse;
  ChildIndexEntry entry;
  for (int k = top; k <= end && row <= kLastMarriageRow; ++k) {
    family.ReadIndexEntry(k, index);
    if (index.PersonId == 0) continue;
    family.ReadPerson(index.PersonId, person);
    const int first = person.FirstChild();
    if (first == 0) continue;
    for (int e = first; e <= entries && row <= kLastMarriageRow; ++e) {
      family.ReadChildEntry(e, entry);
      if (entry.PId1 != person.Id) break;
      if (entry.FileKind != ChildIndexEntry::MarriageKind) continue;
      if (row == kFirstRow) {
        top = k;
        prog.display.MarriageListTop = static_cast<int16_t>(k);
      }
      if (row == kLastMarriageRow) lastRowPerson = k;
      family.ReadPerson(entry.PId2, spouse);
      DrawMarriageRow(ui, entry.RecordNumber, person, spouse, row);
      ++row;
    }
  }
  BlankRowsFrom(ui, row);
  Put(ui, 22, 20, colour::Number, kMarriageKeys);
  ShowQuitKey(ui);
  Put(ui, 23, 20, colour::Number, kMarriagePgDn);
  ui.screen.SetForeground(colour::Label);
}

}  // namespace

// In an index in order the entries of one initial stand together, after
// every entry whose initial is below it.
int MarriageListSearch(const FamilyView& family, unsigned char letter) {
  const int end = family.PersonIndexEnd();
  const auto initialAt = InitialReader(family);
  const int k = FirstNotBelow(initialAt, 1, end + 1, letter);
  if (k > end) return 0;
  return initialAt(k) == letter ? k : 0;
}

std::optional<long> PersonList(Program& prog) {
  Ui& ui = prog.ui;
  const FamilyView family(prog.store);
  family.ReadCounts();
  const int count = family.Counts().PersonCount;
  DrawListHeading(ui, kPersonHeading);
  int16_t& remembered = prog.display.PersonListTop;
  if (remembered < 1) remembered = 1;
  // A position kept from a larger family is brought within this one.
  int top = LimitTop(remembered, count);
  std::optional<long> chosen;
  for (;;) {
    ListPersons(prog, top);
    const KeyCode k = WaitKey(ui);
    switch (ActionOf(kPersonListKeys, k).value_or(ListKey::Number)) {
      case ListKey::Leave:
        break;
      case ListKey::Search:
        top = PersonListSearch(family, Upper(k));
        continue;
      case ListKey::LineDown:
        top = LimitTop(top + 1, count);
        continue;
      case ListKey::LineUp:
        top = LimitTop(top - 1, count);
        continue;
      case ListKey::PageDown:
        top = LimitTop(top + kPersonPage, count);
        continue;
      case ListKey::PageUp:
        top = LimitTop(top - kPersonPage, count);
        continue;
      case ListKey::First:
        top = 1;
        continue;
      case ListKey::Last:
        top = LimitTop(count - (kPersonPage - 1), count);
        continue;
      case ListKey::Number: {
        // An extended key starts the number with its second character.
        const char first = static_cast<char>(IsExtended(k) ? ScanCode(k) : k);
        chosen = RoundedLeadingNumber(ReadNumberLine(ui, 23, 42, std::string(1, first)));
        break;
      }
    }
    break;
  }
  ui.screen.SetForeground(colour::Value);
  return chosen;
}

std::optional<long> MarriageList(Program& prog) {
  UseCurrentChildIndex(prog);
  Ui& ui = prog.ui;
  const FamilyView family(prog.store);
  family.ReadCounts();
  const int count = family.Counts().PersonCount;
  DrawListHeading(ui, kMarriageHeading);
  int16_t& remembered = prog.display.MarriageListTop;
  int top = 0, lastRowPerson = 0;
  auto start = [&] {
    if (remembered < 1) remembered = 1;
    top = LimitTop(remembered, count);
    lastRowPerson = top;
  };
  start();
  std::optional<long> chosen;
  for (;;) {
    ListMarriages(prog, top, lastRowPerson);
    const KeyCode k = WaitKey(ui);
    const std::optional<ListKey> action = ActionOf(kMarriageListKeys, k);
    if (!action) {
      ui.screen.Beep();
      continue;
    }
    switch (*action) {
      case ListKey::Leave:
        break;
      case ListKey::Number:
        chosen = RoundedLeadingNumber(ReadNumberLine(ui, 23, 33, std::string(1, static_cast<char>(k))));
        break;
      case ListKey::Search:
        if (int found = MarriageListSearch(family, Upper(k)); found != 0) {
          top = found;
        } else {
          start();
        }
        continue;
      case ListKey::PageDown:
        top = LimitTop(lastRowPerson + 1, count);
        continue;
      case ListKey::PageUp:
        top = LimitTop(top - kMarriagePage, count);
        continue;
      case ListKey::First:
        top = 1;
        continue;
      case ListKey::Last:
        top = LimitTop(count - kMarriagePage, count);
        continue;
      default:
        continue;
    }
    break;
  }
  ui.screen.SetForeground(colour::Value);
  return chosen;
}

}  // namespace kithly
