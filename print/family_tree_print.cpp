#include "print/family_tree_print.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/child_index_upkeep.h"
#include "print/print_job.h"
#include "store/ancestor_slots.h"
#include "store/family_view.h"
#include "ui/dates.h"
#include "ui/numbers.h"
#include "ui/person_text.h"

namespace kithly {
namespace {

// The boxes in the vertical order of the screen's tree.
constexpr std::array<int, AncestorTable::Slots> kBoxOrder{8, 4, 9, 2, 10, 5, 11, 1, 12, 6, 13, 3, 14, 7, 15};

constexpr char kTreeTitle[] = "Family Tree of ";
constexpr int kTreeTitleColumn = 15;
constexpr size_t kFamilyTitleWidth = 15;

// A box line is built in a buffer of the box lines' width; the "!" columns
// join each generation's boxes.
constexpr int kLineWidth = 79;
constexpr std::array<int, 4> kJoinColumns{1, 21, 41, 61};
// A box's texts: the title and the name take 18 columns, values stand 7
// columns to the right of the labels.
constexpr size_t kBoxTextWidth = 18;
constexpr int kValueOffset = 7;
// After a line is printed its box's columns are blanked, up to 18 columns
// to the right of the box column.
constexpr int kBlankedWidth = 19;
constexpr int kTitleDashes = 20;

// Column of the box of slot k: 2, 22, 42 or 62 by generation.
int BoxColumn(int k) { return 2 + 20 * GenerationOf(k); }

// The columns of "!" that a box leaves out: the boxes above a generation's
// first box and below its last do not join that generation.
bool KeepsJoin(int k, int column) {
  if (column == 1) return k == 1;
  if (column == 21) return !(k == 4 || k == 9 || k == 14 || k == 7 || k == 8 || k == 15);
  if (column == 41) return !(k == 8 || k == 15);
  return true;
}

// The print buffer of one box.
class BoxLines {
 public:
  BoxLines(PrintJob& job, int k) : job_(job), column_(BoxColumn(k)) {
    line_.fill(' ');
    for (int c : kJoinColumns)
      if (KeepsJoin(k, c)) line_[static_cast<size_t>(c - 1)] = '!';
  }
  // Text at a column of the box, cut at the buffer's end.
  void Put(int column, std::string_view text) {
    const size_t at = static_cast<size_t>(column - 1);
    if (at >= line_.size()) return;
    text = text.substr(0, line_.size() - at);
    std::copy(text.begin(), text.end(), line_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // The box's column: title and name, cut to the box width.
  void Text(std::string_view text) {
    Put(column_, text.substr(0, kBoxTextWidth));
    Print();
  }
  void Labelled(std::string_view label, std::string_view value) {
    Put(column_, label);
    Put(column_ + kValueOffset, value);
    Print();
  }

 private:
  void Print() {
    job_.Line(std::string_view(line_.data(), line_.size()));
    const int last = std::min(column_ + kBlankedWidth - 1, kLineWidth);
    for (int c = column_; c <= last; ++c) line_[static_cast<size_t>(c - 1)] = ' ';
  }
  PrintJob& job_;
  int column_;
  std::array<char, kLineWidth> line_;
};

// " 8 ---------------": the slot number as a plain number without its
// trailing blank, a blank and dashes, cut to the box width.
std::string BoxTitle(int k) {
  std::string number = PlainNumber(k);
  number.pop_back();
  return number + " " + std::string(kTitleDashes, '-');
}

// How the tree names a person: the person text, or the Id alone for an Id
// beyond the persons file.
std::string SlotText(const AncestorSlot& a) { return a.read ? PersonText(a.person) : IdTag(a.id); }

// The marriages and divorces with a known year, from the person's entries
// in the children index.
void PrintUnions(const FamilyView& family, BoxLines& box, const PersonRecord& p) {
  const int end = family.ChildIndexEnd();
  ChildIndexEntry e;
  for (int n = p.FirstChild(); n >= 1 && n <= end; ++n) {
    family.ReadChildEntry(n, e);
    if (e.PId1 != p.Id) break;
    if (e.Year <= 0) continue;
    if (e.FileKind == ChildIndexEntry::MarriageKind) box.Labelled("  Mar:", DateTextOf(e.Month, e.Day, e.Year));
    if (e.FileKind == ChildIndexEntry::DivorceKind) box.Labelled("  Div:", DateTextOf(e.Month, e.Day, e.Year));
  }
}

void PrintBox(const FamilyView& family, PrintJob& job, const AncestorSlot& a, int k) {
  BoxLines box(job, k);
  box.Text(BoxTitle(k));
  if (!a.Known()) return;
  box.Text(SlotText(a));
  if (!a.read) return;
  const PersonRecord& p = a.person;
  box.Labelled("Birth:", BirthDateText(p));
  box.Labelled(" City:", p.BirthCity);
  box.Labelled("State:", p.BirthState);
  PrintUnions(family, box, p);
  const DeathRecord& d = a.death;
  if (p.DeathRecordNumber <= 0 || d.DeathYear == 0) return;
  box.Labelled("Death:", DeathDateText(d));
  box.Labelled(" City:", d.DeathCity);
  box.Labelled("State:", d.DeathState);
  box.Labelled("  Bur:", DateTextOf(d.BurialMonth, d.BurialDay, d.BurialYear));
  box.Labelled(" City:", d.BurialCity);
  box.Labelled("State:", d.BurialState);
}

}  // namespace

void PrintFamilyTree(Program& prog, int rootId) {
  UseCurrentChildIndex(prog);
  const FamilyView family(prog.store);
  const AncestorTable tree = PlaceAncestors(family, std::max(rootId, 1));
  PrintJob job(prog);
  ProgramTitle(job, Fit(prog.ui.FamilyTitle, kFamilyTitleWidth));
  job.EndLine();
  job.Line();
  DateTimeLine(job, prog.ui.clock);
  job.Line();
  job.At(kTreeTitleColumn, kTreeTitle + SlotText(tree[1]));
  job.EndLine();
  job.Line();
  for (int k : kBoxOrder) PrintBox(family, job, tree[k], k);
  job.Finish();
}

}  // namespace kithly
