#include "display/family_group.h"

#include <optional>
#include <string>

#include "core/child_index_upkeep.h"
#include "print/family_group_sheets.h"
#include "print/file_output.h"
#include "store/descendant_walk.h"
#include "store/family_view.h"
#include "ui/colours.h"
#include "ui/heading.h"
#include "ui/menus.h"
#include "ui/numbers.h"
#include "ui/person_text.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

// The list: the root on row 4, the walk's entries on rows 5 to 20, each row
// blanked from column 2 over 77 columns; texts end before the birth date in
// column 69.
constexpr int kRootRow = 4, kFirstRow = 5, kLastRow = 20;
constexpr int kRowLeft = 2, kRowWidth = 77;
constexpr int kDateColumn = 69, kLastTextColumn = kDateColumn - 1;
constexpr int kSpouseIndent = 5;
constexpr int kRootLevel = 1;
constexpr char kPageKeys[] = "PGUP    PGDN";
// Where the disk-file choice asks for the file.
constexpr int kFilePromptRow = 22, kFilePromptColumn = 47;

// What makes the two screens differ.
struct GroupForm {
  char option;      // the main-menu option that heads the screen
  int deepest;      // the deepest level the walk goes to
  bool redrawLast;  // the next page starts with the entry on row 20 again
  void (*print)(Program&, int);
};
constexpr GroupForm kFourGenerations{'M', DescendantWalk::FourGenerations, true, PrintFamilyGroup4};
constexpr GroupForm kOneGeneration{'N', DescendantWalk::FirstLevel, false, PrintFamilyGroup1};

// The family group screens' keys: those of every display screen, printing
// and paging.
constexpr auto kGroupKeys = JoinKeys(DisplayScreenKeys, std::array<CommandKeys, 4>{{
                                                            {'P', Command::Print},
                                                            {'D', Command::PrintToFile},
                                                            {key::PgUp, Command::PageUp},
                                                            {key::PgDn, Command::PageDown},
                                                        }});

// Writes text from col in fg, cut before the date column; returns the
// column after the text as if it had been written whole.
int PutText(Ui& ui, int row, int col, int fg, const std::string& text) {
  return PutUpTo(ui, row, col, kLastTextColumn, fg, text);
}

// A person's line: the tag before it in colour 14 (for a child or the
// root), the Id, then the name and the words after it in fg, and the birth
// date in column 69. A person not read shows the Id alone.
void PutPerson(Ui& ui, int row, int col, const std::string& tag, const NamedPerson& p, int fg,
               const std::string& after) {
  if (!tag.empty()) col = PutText(ui, row, col, colour::Label, tag);
  col = PutText(ui, row, col, colour::Number, IdTag(p.ShownId()));
  PutText(ui, row, col, fg, p.Name() + after);
  if (p.read) Put(ui, row, kDateColumn, fg, BirthDateText(p.person));
}

int LifeColour(const NamedPerson& p) { return HasDied(p.death) ? colour::Death : colour::Label; }

std::string LevelTag(int level) { return "*" + BareNumber(level) + "* "; }

// One screen's state: the root (slot 1 and the current slot) and its
// walk, which holds the place where the next page starts.
class FamilyGroupView {
 public:
  FamilyGroupView(Program& prog, const GroupForm& form) : prog_(prog), form_(form), walk_(form.deepest) {}

  // The root line and the first page of the person `asked` names, or the
  // Invalid Record message.
  void ShowRoot(long asked) {
    const FamilyView family(prog_.store);
    family.ReadCounts();
    BlankList();
    std::optional<int> n = RecordAsked(prog_.ui, asked, family.Counts().PersonCount);
    shown_ = n.has_value();
    if (!shown_) return;
    rootId_ = *n;
    root_.id = rootId_;
    root_.read = true;
    family.ReadPersonWithDeath(rootId_, root_.person, root_.death);
    DrawRootLine();
    walk_.Start(family, rootId_, root_.person.FirstChild());
    DrawPage();
  }
  void FirstPage() {
    if (shown_) ShowRoot(rootId_);
  }
  void NextPage() {
    if (!shown_) return;
    if (!full_) return ShowRoot(rootId_);
    BlankList();
    if (form_.redrawLast) walk_.RepeatLast();
    DrawPage();
  }
  // The root whose sheet P prints: the one drawn last, or 0.
  int RootId() const { return rootId_; }
  const PersonRecord& Root() const { return root_.person; }

 private:
  void BlankList() {
    Ui& ui = prog_.ui;
    ui.screen.SetBackground(colour::Black);
    ui.ScreenWindow = ScreenWindowRect{kFirstRow, kLastRow, kRowLeft, kRowWidth};
    ClearWindow(ui);
  }

  void DrawRootLine() {
    Ui& ui = prog_.ui;
    ClearCells(ui, kRootRow, kRowLeft, kRowWidth);
    PutPerson(ui, kRootRow, LevelColumn(kRootLevel), LevelTag(kRootLevel), root_, LifeColour(root_), "");
  }

  // Draws the walk's entries from row 5 until the page is full or the walk
  // complete.
  void DrawPage() {
    const FamilyView family(prog_.store);
    full_ = false;
    if (root_.person.FirstChild() == 0) return;
    int row = kFirstRow;
    WalkStep step;
    while (walk_.More()) {
      if (row > kLastRow) {
        full_ = true;
        return;
      }
      // A page that is full ends with the entry drawn on row 20 as the
      // walk's last step.
      if (!walk_.Next(family, step)) return;
      if (DrawEntry(step, row)) ++row;
    }
  }

  // Draws one entry; false when it takes no row.
  bool DrawEntry(const WalkStep& step, int row) {
    Ui& ui = prog_.ui;
    const ChildIndexEntry& e = step.entry;
    const NamedPerson& p = step.named;
    const int c = LevelColumn(step.level);
    switch (e.FileKind) {
      case ChildIndexEntry::ChildKind:
        if (p.id > 0) PutPerson(ui, row, c, LevelTag(step.level), p, LifeColour(p), "");
        return true;
      case ChildIndexEntry::MarriageKind:
      case ChildIndexEntry::DivorceKind: {
        const bool married = e.FileKind == ChildIndexEntry::MarriageKind;
        if (p.id > 0)
          PutPerson(ui, row, c - kSpouseIndent, "", p, married ? colour::Value : colour::Death, UnionYearText(e));
        return true;
      }
      default:
        return false;
    }
  }

  Program& prog_;
  const GroupForm& form_;
  DescendantWalk walk_;
  NamedPerson root_;
  int rootId_ = 0;     // slot 1: 0 until a root is drawn
  bool shown_ = false;  // false while the Invalid Record message stands
  bool full_ = false;   // the last page stopped because it was full
};

void ShowLegend(Ui& ui) {
  ShowDisplayKeys(ui);
  ShowPrintKeys(ui);
  Put(ui, 23, 21, colour::Number, kPageKeys);
  ui.screen.SetForeground(colour::Label);
}

ScreenExit RunFamilyGroup(Program& prog, const GroupForm& form, long person) {
  UseCurrentChildIndex(prog);
  Ui& ui = prog.ui;
  FamilyGroupView view(prog, form);
  ui.MenuMode = MenuModeOf(form.option);
  DrawOptionHeader(ui);
  bool newHome = true;
  for (;;) {
    if (newHome) ui.HomePerson = ClampToInt16(person);
    view.ShowRoot(person);
    ShowLegend(ui);
    bool redraw = false;
    while (!redraw) {
      const PersonRecord& root = view.Root();
      const CommandChoice choice = ReadCommand(ui, kGroupKeys, {.father = root.FatherId, .mother = root.MotherId});
      const Command c = choice.command;
      switch (c) {
        case Command::Leave:
          return {};
        case Command::Father:
        case Command::Mother:
          // The parent becomes the root; the home person stays.
          person = choice.record;
          newHome = false;
          redraw = true;
          break;
        case Command::Number:
        case Command::Home:
          person = choice.record;
          newHome = true;
          redraw = true;
          break;
        case Command::PageUp:
          view.FirstPage();
          break;
        case Command::PageDown:
          view.NextPage();
          break;
        case Command::Print:
        case Command::PrintToFile:
          if (view.RootId() == 0) {
            ui.screen.Beep();
            break;
          }
          if (c == Command::PrintToFile && ChooseFileOutput(prog, kFilePromptRow, kFilePromptColumn) ==
                                                FileOutput::Cancelled)
            return {};
          form.print(prog, view.RootId());
          ShowLegend(ui);
          break;
        case Command::DisplayData:
          if (char target = DisplayDataChoice(prog); target != 0) return {target};
          break;
        default:
          if (char target = JumpTarget(c); target != 0 && DisplayScreenAvailable(target)) return {target};
          ui.screen.Beep();
      }
    }
  }
}

}  // namespace

ScreenExit FamilyGroup4Screen(Program& prog, ScreenEntry, long person) {
  return RunFamilyGroup(prog, kFourGenerations, person);
}
ScreenExit FamilyGroup1Screen(Program& prog, ScreenEntry, long person) {
  return RunFamilyGroup(prog, kOneGeneration, person);
}

}  // namespace kithly
