#include <algorithm>
#include <cstdint>
#include <string>

#include "display/display.h"
#include "store/store.h"
#include "ui/dates.h"
#include "ui/field_editor.h"
#include "ui/heading.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

constexpr int16_t kBrowserOption = 11;

// Colours of the page.
constexpr int kTitle = 9, kLabel = 14, kValue = 2, kNumber = 15, kDeath = 12;

// Labels.
constexpr char kPersonTitle[] = "Person:";
constexpr char kFatherTitle[] = "Father:";
constexpr char kMotherTitle[] = "Mother:";
constexpr char kIdLabel[] = "Id:";
constexpr char kSurnameLabel[] = "    Surname:";
constexpr char kGivenNamesLabel[] = "Given Names:";
constexpr char kDatesLabel[] = "Dates:";
constexpr char kSexLabel[] = "Sex:";
constexpr char kCodeLabel[] = "Code:";
constexpr char kStatusLabel[] = "Status:";
constexpr char kEventsHeading[] = "Birth         Death";
constexpr char kDateLabel[] = "  Date:";
constexpr char kCityLabel[] = "  City:";
constexpr char kCountyLabel[] = "County:";
constexpr char kStateLabel[] = " State:";

// Panel texts and legend.
constexpr char kMarriageWord[] = ") Marriage ";
constexpr char kDivorceWord[] = ") Divorce ";
constexpr char kToWord[] = "to ";
constexpr char kFromWord[] = "from ";
constexpr char kUpLegend[] = "UP  PGUP";
constexpr char kDownLegend[] = "DN  PGDN";

// The entries panel: rows 10 to 20, columns 37 to 78.
constexpr int kPanelTop = 10, kPanelLastStart = 19, kPanelBottom = 20;
constexpr int kPanelLeft = 37, kPanelRight = 78, kPanelWidth = kPanelRight - kPanelLeft + 1;


// The panel's place in the person's group of children index entries.
struct Panel {
  int first = 0;  // 0: no entries
  int last = 0;
  int top = 0;
  int next = 0;  // the first entry not shown
  int16_t owner = 0;
};

// Writes text from col in fg, dropping what would pass the panel's right edge.
int PutInPanel(Ui& ui, int row, int col, int fg, const std::string& text) {
  int room = kPanelRight - col + 1;
  if (room > 0) Put(ui, row, col, fg, text.substr(0, static_cast<size_t>(room)));
  return col + static_cast<int>(text.size());
}

void ClearPanelRow(Ui& ui, int row) { ClearCells(ui, row, kPanelLeft, kPanelWidth); }

void DrawLabels(Ui& ui) {
  Put(ui, 4, 3, kTitle, kPersonTitle);
  Put(ui, 5, 12, kLabel, kIdLabel);
  Put(ui, 6, 3, kLabel, kSurnameLabel);
  Put(ui, 7, 3, kLabel, kGivenNamesLabel);
  Put(ui, 8, 3, kLabel, kSexLabel);
  Put(ui, 8, 13, kLabel, kCodeLabel);
  Put(ui, 8, 24, kLabel, kStatusLabel);
  for (int base : {10, 16}) {
    Put(ui, base, 3, kTitle, base == 10 ? kFatherTitle : kMotherTitle);
    Put(ui, base + 1, 12, kLabel, kIdLabel);
    Put(ui, base + 2, 3, kLabel, kSurnameLabel);
    Put(ui, base + 3, 3, kLabel, kGivenNamesLabel);
    Put(ui, base + 4, 3, kLabel, kDatesLabel);
  }
  Put(ui, 4, 48, kLabel, kEventsHeading);
  Put(ui, 5, 37, kLabel, kDateLabel);
  Put(ui, 6, 37, kLabel, kCityLabel);
  Put(ui, 7, 37, kLabel, kCountyLabel);
  Put(ui, 8, 37, kLabel, kStateLabel);
}

// A parent block from row base (the title row); the parent goes into the
// second slot.
void DrawParent(Program& prog, int base, int16_t id) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  Put(ui, base + 1, 18, kNumber, PlainNumber(id));
  if (id <= 0) return;
  ReadPersonWithDeath(s, id, s.Person2, s.Death2);
  const PersonRecord& p = s.Person2;
  Put(ui, base + 2, 16, kValue, p.Surname);
  Put(ui, base + 3, 16, kValue, p.GivenNames);
  Put(ui, base + 4, 10, kValue, DateTextOf(p.BirthMonth, p.BirthDay, p.BirthYear));
  const DeathRecord& d = s.Death2;
  if (d.DeathYear > 0) Put(ui, base + 4, 23, kDeath, DateTextOf(d.DeathMonth, d.DeathDay, d.DeathYear));
}

// The page of the person in the current slot.
void DrawPersonPage(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  ui.screen.SetBackground(0);
  DrawColumnDividerAt(ui, 35, 3, 21);
  DrawRowDividerAt(ui, 9, 1, 79);
  DrawRowDividerAt(ui, 15, 1, 35);
  DrawLabels(ui);

  const PersonRecord& p = s.Person;
  Put(ui, 5, 18, kNumber, PlainNumber(p.Id));
  Put(ui, 6, 16, kValue, p.Surname);
  Put(ui, 7, 16, kValue, p.GivenNames);
  Put(ui, 8, 8, kValue, p.Sex);
  Put(ui, 8, 19, kValue, p.Code);
  Put(ui, 8, 32, kValue, p.Status);
  Put(ui, 5, 46, kValue, DateTextOf(p.BirthMonth, p.BirthDay, p.BirthYear));
  Put(ui, 6, 46, kValue, p.BirthCity);
  Put(ui, 7, 46, kValue, p.BirthCounty);
  Put(ui, 8, 46, kValue, p.BirthState);
  const DeathRecord& d = s.Death;
  if (d.DeathYear != 0) {
    Put(ui, 5, 60, kDeath, DateTextOf(d.DeathMonth, d.DeathDay, d.DeathYear));
    Put(ui, 6, 60, kDeath, d.DeathCity);
    Put(ui, 7, 60, kDeath, d.DeathCounty);
    Put(ui, 8, 60, kDeath, d.DeathState);
  }
  // The parents last: they take the second slot, the shown person stays.
  DrawParent(prog, 10, p.FatherId);
  DrawParent(prog, 16, p.MotherId);
}

// Finds the group of entries of the person in the current slot.
Panel OpenPanel(Store& s) {
  Panel panel;
  panel.owner = s.Person.Id;
  panel.first = s.Person.FirstChild();
  if (panel.first == 0) return panel;
  const int entries = s.Counts.ChildEntries();
  panel.last = panel.first;
  for (int e = panel.first; e <= entries; ++e) {
    ReadChildEntry(s, e, s.ChildEntry);
    if (s.ChildEntry.PId1 != panel.owner) break;
    panel.last = e;
  }
  panel.top = panel.first;
  return panel;
}

// A marriage or divorce line, and the spouse's line under it; returns the
// next free row.
int DrawUnion(Program& prog, const ChildIndexEntry& entry, int row, int colour, const char* word,
              const char* spouseWord, size_t nameWidth) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  ui.screen.SetForeground(colour);
  ClearPanelRow(ui, row);
  PutInPanel(ui, row, kPanelLeft, colour,
             OpenIdTag(entry.RecordNumber) + word + DateTextOf(entry.Month, entry.Day, entry.Year));
  ++row;
  if (entry.PId2 > 0) {
    ReadPersonWithDeath(s, entry.PId2, s.Person2, s.Death2);
    ClearPanelRow(ui, row);
    int col = PutInPanel(ui, row, 45, colour, spouseWord);
    col = PutInPanel(ui, row, col, kNumber, IdTag(s.Person2.Id));
    PutInPanel(ui, row, col, colour, NameText(s.Person2, nameWidth));
    ++row;
  }
  return row;
}

void DrawChild(Program& prog, const ChildIndexEntry& entry, int row) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  ClearPanelRow(ui, row);
  const std::string date = DateTextOf(entry.Month, entry.Day, entry.Year);
  if (entry.RecordNumber < 1) {
    PutInPanel(ui, row, 69, kLabel, date);
    return;
  }
  ReadPersonWithDeath(s, entry.RecordNumber, s.Person2, s.Death2);
  int colour = s.Death2.DeathYear > 0 ? kDeath : kLabel;
  int col = PutInPanel(ui, row, 39, kNumber, IdTag(s.Person2.Id));
  PutInPanel(ui, row, col, colour, NameText(s.Person2, 29));
  PutInPanel(ui, row, 69, colour, date);
}

// Lists the panel from panel.top; returns the row after the last one drawn.
int ListPanel(Program& prog, Panel& panel) {
  Store& s = prog.store;
  const int entries = s.Counts.ChildEntries();
  int row = kPanelTop;
  int e = panel.top;
  while (e >= 1 && e <= entries && row <= kPanelLastStart) {
    ReadChildEntry(s, e, s.ChildEntry);
    const ChildIndexEntry entry = s.ChildEntry;
    if (entry.PId1 != panel.owner) break;
    switch (entry.FileKind) {
      case ChildIndexEntry::MarriageKind:
        row = DrawUnion(prog, entry, row, kValue, kMarriageWord, kToWord, 25);
        break;
      case ChildIndexEntry::DivorceKind:
        row = DrawUnion(prog, entry, row, kDeath, kDivorceWord, kFromWord, 24);
        break;
      case ChildIndexEntry::ChildKind:
        DrawChild(prog, entry, row);
        ++row;
        break;
      default:
        break;
    }
    ++e;
  }
  panel.next = e;
  return row;
}

// Blanks the panel below the listing, then the legend.
void FinishPage(Ui& ui, int row) {
  ui.screen.SetBackground(0);
  for (; row <= kPanelBottom; ++row) ClearPanelRow(ui, row);
  ShowDisplayKeys(ui);
  Put(ui, 22, 50, kNumber, kUpLegend);
  Put(ui, 23, 50, kNumber, kDownLegend);
  ui.screen.SetForeground(kLabel);
}

char CtrlJumpTarget(KeyCode k) {
  switch (k) {
    case key::CtrlK:
      return 'K';
    case key::CtrlL:
      return 'L';
    case key::Enter:  // also Ctrl-M
      return 'M';
    case key::CtrlN:
      return 'N';
    default:
      return 0;
  }
}

}  // namespace

ScreenExit PersonBrowserScreen(Program& prog, ScreenEntry how) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  if (how == ScreenEntry::Start) {
    ui.HomePerson = ClampToInt16(RoundedLeadingNumber(ui.EditValue));
  }
  Panel panel;
  for (;;) {
    ui.MenuMode = kBrowserOption;
    DrawOptionHeader(ui);
    if (ui.EditValue.empty()) return {};
    ReadCounts(s);
    long n = RoundedLeadingNumber(ui.EditValue);
    int row = kPanelTop;
    if (n > s.Counts.PersonCount) {
      // No page and no panel; the keys act on the person loaded last. The
      // page is blank already, and clearing the panel would cut the
      // message of a long number.
      ShowInvalidRecord(ui, n);
      row = kPanelBottom + 1;
    } else {
      if (n < 1) n = 1;
      ReadPersonWithDeath(s, static_cast<int>(n), s.Person, s.Death);
      DrawPersonPage(prog);
      panel = OpenPanel(s);
      if (panel.first != 0) row = ListPanel(prog, panel);
    }
    FinishPage(ui, row);

    bool redraw = false;
    while (!redraw) {
      KeyCode k = WaitKey(ui);
      auto relist = [&](int top) {
        if (panel.first == 0) return;
        panel.top = std::min(std::max(top, panel.first), panel.last);
        FinishPage(ui, ListPanel(prog, panel));
      };
      auto showParent = [&](int16_t id) {
        if (id > 0) {
          ui.EditValue = BareNumber(id);
          redraw = true;
        } else {
          ui.screen.Beep();
        }
      };
      switch (k) {
        case key::Esc:
          return {};
        case 'F':
        case 'f':
          showParent(s.Person.FatherId);
          continue;
        case 'M':
        case 'm':
          showParent(s.Person.MotherId);
          continue;
        case key::Down:
          relist(panel.top + 1);
          continue;
        case key::Up:
          relist(panel.top - 1);
          continue;
        case key::PgDn:
          relist(panel.next);
          continue;
        case key::PgUp:
          relist(panel.top - 11);
          continue;
        case key::Home:
          // From the start: the home person becomes the home person again.
          ui.EditValue = BareNumber(ui.HomePerson);
          redraw = true;
          continue;
        case key::F2: {
          char target = DisplayDataChoice(prog);
          if (target != 0) return {target};
          continue;
        }
        default:
          break;
      }
      if (k >= '0' && k <= '9') {
        ui.EditValue = ReadNumberLine(ui, 23, 42, std::string(1, static_cast<char>(k)));
        redraw = true;
        continue;
      }
      if (char target = CtrlJumpTarget(k); target != 0 && DisplayScreenAvailable(target)) return {target};
      ui.screen.Beep();
    }
  }
}

}  // namespace kithly
