#include "display/family_tree.h"

#include <array>
#include <cstdint>
#include <string>

#include "print/family_tree_print.h"
#include "print/file_output.h"
#include "store/ancestor_slots.h"
#include "store/family_view.h"
#include "ui/colours.h"
#include "ui/heading.h"
#include "ui/menus.h"
#include "ui/numbers.h"
#include "ui/person_text.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

constexpr int16_t kTreeOption = MenuModeOf('L');
constexpr int kSkeleton = 3;  // cyan: the tree's lines

// The tree's rows: rows 4 to 20 between the heading and the legend.
constexpr int kFirstRow = 4, kLastRow = 20, kRowLeft = 2, kRowWidth = 77;
// The last column inside the frame.
constexpr int kFrameInside = 78;
constexpr char kBirthHeading[] = "Birth Date";
constexpr int kDateColumn = 68;
// Every run of underscores ends here, just before the date.
constexpr int kRunEnd = 67;
// The disk-file prompt.
constexpr int kFilePromptRow = 22, kFilePromptColumn = 47;

// The row of each slot: the person in the middle, each generation's
// ancestors spread over the rows above and below.
constexpr std::array<int, AncestorTable::Slots + 1> kSlotRow{0, 12, 8, 16, 6, 10, 14, 18, 5, 7, 9, 11, 13, 15, 17, 19};

// Where a slot's number stands, by generation: columns 3, 13, 23 and 33.
int NumberColumn(int k) { return 3 + 10 * GenerationOf(k); }
// Where a slot's person text starts.
int TextColumn(int k) { return NumberColumn(k) + 3; }

// Writes text from col, dropping what would reach the frame.
void PutInFrame(Ui& ui, int row, int col, int fg, const std::string& text) {
  PutUpTo(ui, row, col, kFrameInside, fg, text);
}

// The line from a parent's slot to its child's: a corner and a stroke at the
// parent's row, two columns before its number, and a vertical line towards
// the child's row (the father's line goes down, the mother's up).
void DrawConnector(Ui& ui, int k) {
  const int col = NumberColumn(k) - 2;
  const int row = kSlotRow[static_cast<size_t>(k)];
  const int childRow = kSlotRow[static_cast<size_t>(k / 2)];
  const bool father = k % 2 == 0;
  Put(ui, row, col, kSkeleton, std::string{father ? box::STopLeft : box::SBottomLeft, box::SHoriz});
  const int from = father ? row + 1 : childRow + 1;
  const int to = father ? childRow - 1 : row - 1;
  for (int r = from; r <= to; ++r) Put(ui, r, col, kSkeleton, std::string(1, box::SVert));
}

// Every slot's number and underscores, and the connectors: drawn whole
// whether or not the ancestors are known.
void DrawSkeleton(Ui& ui) {
  for (int k = 1; k <= AncestorTable::Slots; ++k) {
    const int row = kSlotRow[static_cast<size_t>(k)];
    const std::string number = PlainNumber(k);
    Put(ui, row, NumberColumn(k), colour::Label, number);
    const int runStart = NumberColumn(k) + static_cast<int>(number.size());
    Put(ui, row, runStart, kSkeleton, std::string(static_cast<size_t>(kRunEnd - runStart + 1), '_'));
    if (k >= 2) DrawConnector(ui, k);
  }
}

// The person of slot k on its row: the Id tag, the name, and the birth date
// (which overwrites a long name). An Id beyond the persons file shows alone.
void DrawPerson(Ui& ui, int k, const AncestorSlot& a) {
  const int row = kSlotRow[static_cast<size_t>(k)];
  const std::string tag = OpenIdTag(a.id) + ")";
  PutInFrame(ui, row, TextColumn(k), colour::Number, tag);
  if (!a.read) return;
  const int fg = HasDied(a.death) ? colour::Death : colour::Value;
  PutInFrame(ui, row, TextColumn(k) + static_cast<int>(tag.size()), fg, PersonNameText(a.person));
  PutInFrame(ui, row, kDateColumn, fg, BirthDateText(a.person));
}

void DrawTree(Ui& ui, const AncestorTable& tree) {
  ui.screen.SetColours(colour::Label, colour::Black);
  ui.ScreenWindow = ScreenWindowRect{kFirstRow, kLastRow, kRowLeft, kRowWidth};
  ClearWindow(ui);
  Put(ui, kFirstRow, kDateColumn, colour::Label, kBirthHeading);
  DrawSkeleton(ui);
  ui.screen.SetColours(colour::Normal, colour::Black);
  // A slot left unknown keeps its ancestors unknown too.
  for (int k : AncestorsDepthFirst)
    if (tree[k].Known()) DrawPerson(ui, k, tree[k]);
}

void ShowLegend(Ui& ui) {
  ShowDisplayKeys(ui);
  ShowPrintKeys(ui);
  ui.screen.SetForeground(colour::Label);
}

constexpr auto kTreeKeys = JoinKeys(DisplayScreenKeys, std::array<CommandKeys, 2>{{
                                                           {'P', Command::Print},
                                                           {'D', Command::PrintToFile},
                                                       }});

// Where the screen goes on from after a key.
enum class Step {
  Heading,  // the heading again, then as a new home
  NewHome,  // the person asked for becomes the home person and the root
  NewRoot,  // the person asked for becomes the root
};

}  // namespace

ScreenExit FamilyTreeScreen(Program& prog, ScreenEntry, long asked) {
  Ui& ui = prog.ui;
  const FamilyView family(prog.store);
  // The tree drawn last: F, M and printing act on it, also while an
  // Invalid Record message is on view.
  AncestorTable tree;
  // Both on a start and after a jumped-to screen ends, `asked` is the
  // number to show and to make the home person.
  Step step = Step::Heading;
  for (;;) {
    if (step == Step::Heading) {
      ui.MenuMode = kTreeOption;
      DrawOptionHeader(ui);
    }
    if (step != Step::NewRoot) ui.HomePerson = ClampToInt16(asked);
    family.ReadCounts();
    if (asked > family.Counts().PersonCount) {
      // Written over the rows as they are.
      ShowInvalidRecord(ui, asked);
    } else {
      tree = PlaceAncestors(family, asked < 1 ? 1 : static_cast<int>(asked));
      DrawTree(ui, tree);
    }
    ShowLegend(ui);

    bool next = false;
    while (!next) {
      const DisplayCommand command = ReadDisplayCommand(
          prog, kTreeKeys, {.father = static_cast<int16_t>(tree[2].id), .mother = static_cast<int16_t>(tree[3].id)});
      if (command.jumpTo != 0) return {command.jumpTo};
      const Command c = command.choice.command;
      switch (c) {
        case Command::Leave:
          return {};
        case Command::Father:
        case Command::Mother:
          asked = command.choice.record;
          step = Step::NewRoot;
          next = true;
          break;
        case Command::Number:
          asked = command.choice.record;
          step = Step::NewHome;
          next = true;
          break;
        case Command::Home:
          if (ui.HomePerson <= 0) {
            ui.screen.Beep();
            break;
          }
          asked = command.choice.record;
          step = Step::NewRoot;
          next = true;
          break;
        case Command::Print:
        case Command::PrintToFile:
          if (!tree[1].read) {
            ui.screen.Beep();
            break;
          }
          // Esc at the file prompt leaves the screen.
          if (c == Command::PrintToFile &&
              ChooseFileOutput(prog, kFilePromptRow, kFilePromptColumn) == FileOutput::Cancelled)
            return {};
          PrintFamilyTree(prog, tree[1].id);
          ShowLegend(ui);
          break;
        default:
          ui.screen.Beep();
          break;
      }
    }
  }
}

}  // namespace kithly
