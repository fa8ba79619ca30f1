/*
 * Shows one person's page, with both parents on the left and a scrolling panel of marriages,
 * divorces and children on the right, and runs its keys until the user leaves. The outer loop of
 * the screen reads and draws the person asked for; the inner loop scrolls the panel and ends when
 * a key asks for another person. The person shown is kept in the program's display state, which
 * the key reader also takes the parents' numbers from. The panel is a range of children index
 * entries, found once per person and drawn again from a new top at each scroll.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/child_index_upkeep.h"
#include "display/display.h"
#include "store/family_view.h"
#include "ui/dates.h"
#include "ui/field_editor.h"
#include "ui/colours.h"
#include "ui/heading.h"
#include "ui/legends.h"
#include "ui/menus.h"
#include "ui/numbers.h"
#include "ui/person_text.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

constexpr int16_t kBrowserOption = MenuModeOf('K');


// Labels.
constexpr char kFatherTitle[] = "Father:";
constexpr char kMotherTitle[] = "Mother:";
constexpr char kIdLabel[] = "Id:";
constexpr char kDatesLabel[] = "Dates:";
constexpr char kSexLabel[] = "Sex:";
constexpr char kCodeLabel[] = "Code:";
constexpr char kStatusLabel[] = "Status:";
constexpr char kDateLabel[] = "  Date:";
constexpr char kCityLabel[] = "  City:";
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
// Both edges count as panel columns: 78 - 37 + 1 = 42 cells are cleared per row.
constexpr int kPanelLeft = 37, kPanelRight = 78, kPanelWidth = kPanelRight - kPanelLeft + 1;
// PgUp steps back by the entries a full panel of single lines shows.
constexpr int kPanelPageBack = 11;


// The panel's place in the person's group of children index entries.
struct Panel {
  int first = 0;  // 0: no entries
  int last = 0;
  // The entry listed on the panel's first row; once the group is open, scrolling keeps it within
  // first..last.
  int top = 0;
  int next = 0;  // the first entry not shown
  // The person whose entries these are; an entry with another PId1 marks the end of the group.
  int16_t owner = 0;
};

// Writes text from col in fg, dropping what would pass the panel's right edge.
int PutInPanel(Ui& ui, int row, int col, int fg, const std::string& text) {
  // The column returned is where the next piece of text goes, so callers can chain an id tag and a
  // name after it.
  return PutUpTo(ui, row, col, kPanelRight, fg, text);
}

void ClearPanelRow(Ui& ui, int row) { ClearCells(ui, row, kPanelLeft, kPanelWidth); }

void DrawLabels(Ui& ui) {
  Put(ui, 4, 3, colour::Title, PersonTitle);
  Put(ui, 5, 12, colour::Label, kIdLabel);
  Put(ui, 6, 3, colour::Label, SurnameLabel);
  Put(ui, 7, 3, colour::Label, GivenNamesLabel);
  Put(ui, 8, 3, colour::Label, kSexLabel);
  Put(ui, 8, 13, colour::Label, kCodeLabel);
  Put(ui, 8, 24, colour::Label, kStatusLabel);
  // The bases are the title rows DrawParent is called with. Each block fills base to base + 4, so
  // the father's ends at row 14, just above the divider on row 15.
  for (int base : {10, 16}) {
    Put(ui, base, 3, colour::Title, base == 10 ? kFatherTitle : kMotherTitle);
    Put(ui, base + 1, 12, colour::Label, kIdLabel);
    Put(ui, base + 2, 3, colour::Label, SurnameLabel);
    Put(ui, base + 3, 3, colour::Label, GivenNamesLabel);
    Put(ui, base + 4, 3, colour::Label, kDatesLabel);
  }
  Put(ui, 4, 48, colour::Label, BirthDeathHeading);
  Put(ui, 5, 37, colour::Label, kDateLabel);
  Put(ui, 6, 37, colour::Label, kCityLabel);
  Put(ui, 7, 37, colour::Label, CountyLabel);
  Put(ui, 8, 37, colour::Label, kStateLabel);
}

// A parent block from row base (the title row).
void DrawParent(Program& prog, int base, int16_t id) {
  Ui& ui = prog.ui;
  Put(ui, base + 1, 18, colour::Number, PlainNumber(id));
  // With no parent recorded the number is still shown, but there is no record to read and the rest
  // of the block stays blank.
  if (id <= 0) return;
  PersonRecord p;
  DeathRecord d;
  FamilyView(prog.store).ReadPersonWithDeath(id, p, d);
  Put(ui, base + 2, 16, colour::Value, p.Surname);
  Put(ui, base + 3, 16, colour::Value, p.GivenNames);
  Put(ui, base + 4, 10, colour::Value, BirthDateText(p));
  if (HasDied(d)) Put(ui, base + 4, 23, colour::Death, DeathDateText(d));
}

// The page of person p.
void DrawPersonPage(Program& prog, const PersonRecord& p, const DeathRecord& d) {
  Ui& ui = prog.ui;
  ui.screen.SetBackground(colour::Black);
  DrawColumnDividerAt(ui, 35, 3, 21);
  DrawRowDividerAt(ui, 9, 1, 79);
  DrawRowDividerAt(ui, 15, 1, 35);
  DrawLabels(ui);

  Put(ui, 5, 18, colour::Number, PlainNumber(p.Id));
  Put(ui, 6, 16, colour::Value, p.Surname);
  Put(ui, 7, 16, colour::Value, p.GivenNames);
  Put(ui, 8, 8, colour::Value, p.Sex);
  Put(ui, 8, 19, colour::Value, p.Code);
  Put(ui, 8, 32, colour::Value, p.Status);
  Put(ui, 5, 46, colour::Value, BirthDateText(p));
  Put(ui, 6, 46, colour::Value, p.BirthCity);
  Put(ui, 7, 46, colour::Value, p.BirthCounty);
  Put(ui, 8, 46, colour::Value, p.BirthState);
  if (d.DeathYear != 0) {
    Put(ui, 5, 60, colour::Death, DeathDateText(d));
    Put(ui, 6, 60, colour::Death, d.DeathCity);
    Put(ui, 7, 60, colour::Death, d.DeathCounty);
    Put(ui, 8, 60, colour::Death, d.DeathState);
  }
  DrawParent(prog, 10, p.FatherId);
  DrawParent(prog, 16, p.MotherId);
}

// Finds the group of entries of person p.
Panel OpenPanel(const FamilyView& family, const PersonRecord& p) {
  Panel panel;
  panel.owner = p.Id;
  panel.first = p.FirstChild();
  if (panel.first == 0) return panel;
  // Taken from the counts last read, so ReadCounts must have run before; the screen calls it at
  // the start of each round.
  const int entries = family.Counts().ChildEntries();
  panel.last = panel.first;
  ChildIndexEntry entry;
  for (int e = panel.first; e <= entries; ++e) {
    family.ReadChildEntry(e, entry);
    // The entries of one person stand together, so the first one of another person ends the group.
    // With first 12 and entry 16 belonging to someone else, last becomes 15.
    if (entry.PId1 != panel.owner) break;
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
  ui.screen.SetForeground(colour);
  ClearPanelRow(ui, row);
  PutInPanel(ui, row, kPanelLeft, colour,
             OpenIdTag(entry.RecordNumber) + word + DateTextOf(entry.Month, entry.Day, entry.Year));
  ++row;
  // Without a spouse number the union takes one row instead of two, which is why the next row is
  // returned and not assumed by the caller.
  if (entry.PId2 > 0) {
    PersonRecord spouse;
    DeathRecord death;
    FamilyView(prog.store).ReadPersonWithDeath(entry.PId2, spouse, death);
    ClearPanelRow(ui, row);
    int col = PutInPanel(ui, row, 45, colour, spouseWord);
    col = PutInPanel(ui, row, col, colour::Number, IdTag(spouse.Id));
    PutInPanel(ui, row, col, colour, NameText(spouse, nameWidth));
    ++row;
  }
  return row;
}

void DrawChild(Program& prog, const ChildIndexEntry& entry, int row) {
  Ui& ui = prog.ui;
  ClearPanelRow(ui, row);
  const std::string date = DateTextOf(entry.Month, entry.Day, entry.Year);
  // No person record belongs to such an entry, so its row carries only the date.
  if (entry.RecordNumber < 1) {
    PutInPanel(ui, row, 69, colour::Label, date);
    return;
  }
  PersonRecord child;
  DeathRecord death;
  FamilyView(prog.store).ReadPersonWithDeath(entry.RecordNumber, child, death);
  int colour = HasDied(death) ? colour::Death : colour::Label;
  int col = PutInPanel(ui, row, 39, colour::Number, IdTag(child.Id));
  PutInPanel(ui, row, col, colour, NameText(child, 29));
  PutInPanel(ui, row, 69, colour, date);
}

// Lists the panel from panel.top; returns the row after the last one drawn.
int ListPanel(Program& prog, Panel& panel) {
  const FamilyView family(prog.store);
  const int entries = family.Counts().ChildEntries();
  int row = kPanelTop;
  int e = panel.top;
  // A listing may start an entry on row 19 at the latest: a union there puts its spouse on row 20,
  // the panel's last row.
  while (e >= 1 && e <= entries && row <= kPanelLastStart) {
    ChildIndexEntry entry;
    family.ReadChildEntry(e, entry);
    if (entry.PId1 != panel.owner) break;
    switch (entry.FileKind) {
      case ChildIndexEntry::MarriageKind:
        row = DrawUnion(prog, entry, row, colour::Value, kMarriageWord, kToWord, 25);
        break;
      case ChildIndexEntry::DivorceKind:
        row = DrawUnion(prog, entry, row, colour::Death, kDivorceWord, kFromWord, 24);
        break;
      case ChildIndexEntry::ChildKind:
        DrawChild(prog, entry, row);
        ++row;
        break;
      // An entry of another kind takes no row but is still stepped over.
      default:
        break;
    }
    ++e;
  }
  // Either the first entry that did not fit or the one just past the group. In a group 12..15
  // shown whole it is 16, and PgDn then lists from 15, the nearest entry within the group.
  panel.next = e;
  return row;
}

// Blanks the panel below the listing, then the legend.
void FinishPage(Ui& ui, int row) {
  ui.screen.SetBackground(colour::Black);
  // A row of kPanelBottom + 1 makes this loop do nothing, which leaves a message in the panel area
  // standing.
  for (; row <= kPanelBottom; ++row) ClearPanelRow(ui, row);
  ShowDisplayKeys(ui);
  Put(ui, 22, 50, colour::Number, kUpLegend);
  Put(ui, 23, 50, colour::Number, kDownLegend);
  ui.screen.SetForeground(colour::Label);
}

// The browser's keys: those of every display screen and the panel's scrolling.
constexpr auto kBrowserKeys = JoinKeys(DisplayScreenKeys, std::array<CommandKeys, 4>{{
                                                              {key::Down, Command::LineDown},
                                                              {key::Up, Command::LineUp},
                                                              {key::PgDn, Command::PageDown},
                                                              {key::PgUp, Command::PageUp},
                                                          }});

}  // namespace

ScreenExit PersonBrowserScreen(Program& prog, ScreenEntry how, long asked) {
  // Comes before the first read of the children index, on which the whole panel rests.
  UseCurrentChildIndex(prog);
  Ui& ui = prog.ui;
  const FamilyView family(prog.store);
  // The person loaded last, whose parents F and M go to.
  DisplayState& d = prog.display;
  // A reference, not a copy: each read into CurrentPerson below changes the person drawn and the
  // parents that F and M lead to.
  const PersonRecord& person = d.CurrentPerson;
  if (how == ScreenEntry::Start) {
    // Set only when the screen is started, so moving on to other people here leaves it as it was.
    ui.HomePerson = ClampToInt16(asked);
  }
  Panel panel;
  for (;;) {
    ui.MenuMode = kBrowserOption;
    DrawOptionHeader(ui);
    family.ReadCounts();
    // Kept as a long until it has been compared with the person count, so a large typed number is
    // refused before it is narrowed to int.
    long n = asked;
    int row = kPanelTop;
    if (n > family.Counts().PersonCount) {
      // No page and no panel; the keys act on the person loaded last. The
      // page is blank already, and clearing the panel would cut the
      // message of a long number.
      ShowInvalidRecord(ui, n);
      row = kPanelBottom + 1;
    } else {
      // Zero and negative numbers show person 1.
      if (n < 1) n = 1;
      family.ReadPersonWithDeath(static_cast<int>(n), d.CurrentPerson, d.CurrentDeath);
      d.CurrentPersonNew = true;
      DrawPersonPage(prog, person, d.CurrentDeath);
      panel = OpenPanel(family, person);
      // With no entries row stays at 10, and FinishPage blanks the whole panel, including what the
      // person before had there.
      if (panel.first != 0) row = ListPanel(prog, panel);
    }
    FinishPage(ui, row);

    bool redraw = false;
    while (!redraw) {
      auto relist = [&](int top) {
        if (panel.first == 0) return;
        // Holds any step within the group. In a group 12..40 with top at 20, PgUp asks for 20 - 11
        // = 9 and gets 12.
        panel.top = std::min(std::max(top, panel.first), panel.last);
        FinishPage(ui, ListPanel(prog, panel));
      };
      const DisplayCommand c =
          ReadDisplayCommand(prog, kBrowserKeys, {.father = person.FatherId, .mother = person.MotherId});
      // A jump ends this screen and hands its target to the caller; otherwise the command is
      // handled here.
      if (c.jumpTo != 0) return {c.jumpTo};
      switch (c.choice.command) {
        case Command::Leave:
          return {};
        case Command::LineDown:
          relist(panel.top + 1);
          break;
        case Command::LineUp:
          relist(panel.top - 1);
          break;
        case Command::PageDown:
          relist(panel.next);
          break;
        case Command::PageUp:
          relist(panel.top - kPanelPageBack);
          break;
        default:
          // F, M, a typed number or HOME: the person to show.
          asked = c.choice.record;
          // Ends only the inner loop; the outer one then reads the counts again and checks the new
          // number before drawing.
          redraw = true;
      }
    }
  }
}

}  // namespace kithly
