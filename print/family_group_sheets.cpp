#include "print/family_group_sheets.h"

#include <string>

#include "core/child_index_upkeep.h"
#include "print/print_job.h"
#include "store/descendant_walk.h"
#include "store/family_view.h"
#include "ui/dates.h"
#include "ui/numbers.h"
#include "ui/person_text.h"

namespace kithly {
namespace {

constexpr char kFourGenerationTitle[] = "Family Group 4 of ";
constexpr char kOneGenerationTitle[] = "Family Group 1 of ";
constexpr int kTitleColumn = 15;
constexpr int kHeadingLines = 6;

// The four-generation date blocks: the colons of all their lines stand in
// one column, five columns right of the person's level column.
constexpr char kBirthLabel[] = "Birth: ";
constexpr char kDeathLabel[] = "Death: ";
constexpr char kBurialLabel[] = "Burial: ";
constexpr char kCityLabel[] = " City: ";
constexpr char kStateLabel[] = "State: ";

// The one-generation sheet.
const std::string kRule(74, '=');
constexpr char kHusband[] = "HUSBAND";
constexpr char kWife[] = "WIFE";
constexpr char kChild[] = "CHILD";
constexpr char kMale[] = "M";
constexpr char kSexLabel[] = "Sex: ";
constexpr char kFatherLabel[] = "Father: ";
constexpr char kMotherLabel[] = "Mother: ";
constexpr char kOneBirthLabel[] = "   Birth: ";
constexpr char kOneDeathLabel[] = "   Death: ";
constexpr char kOneBurialLabel[] = "  Burial: ";
constexpr char kMarriedLabel[] = " Married: ";
constexpr char kDivorcedLabel[] = "Divorced: ";
constexpr char kPlaceLabel[] = "Place: ";
constexpr char kSpouseLabel[] = "Spouse: ";
constexpr char kPlaceSeparator[] = ", ";
constexpr int kPlaceColumn = 15;

std::string NamedText(const NamedPerson& p) { return IdTag(p.ShownId()) + p.Name(); }

// A sheet's print job with its pages: the heading on each page and the
// line check after each printed item.
class Sheet {
 public:
  Sheet(Program& prog, const char* title, const PersonRecord& root)
      : job(prog), family(prog.store), ui_(prog.ui), title_(title + PersonText(root)), pageLines_(PageLines(prog)) {}

  void Heading() {
    ++pages_.page;
    ProgramTitle(job, TrimRight(ui_.FamilyTitle));
    PageNumber(job, pages_.page);
    job.EndLine();
    job.EndLine();
    DateTimeLine(job, ui_.clock);
    job.EndLine();
    job.At(kTitleColumn, title_);
    job.EndLine();
    job.EndLine();
    pages_.lines = kHeadingLines;
  }

  // Counts an item's lines; on an over-full page, the form feed (which ends
  // a line left open) and the next page's heading. True when the page
  // was broken.
  bool Check(int lines) {
    if (!pages_.Count(lines, pageLines_)) return false;
    job.FormFeed();
    Heading();
    return true;
  }
  // A line left open for its check, then ended unless the form feed did.
  void EndChecked() {
    if (!Check(1)) job.EndLine();
  }
  void Line(const std::string& text) {
    job.Line(text);
    Check(1);
  }

  PrintJob job;
  FamilyView family;

 private:
  Ui& ui_;
  std::string title_;
  int pageLines_;
  PageCounter pages_;
};

// ---- the four-generation sheet ----

// A three-line date block: the label at `col`, city and state under it.
void Block(Sheet& sh, int col, int infoCol, const char* label, const std::string& date, const std::string& city,
           const std::string& state) {
  sh.job.At(col, label + date);
  sh.job.EndLine();
  sh.job.At(infoCol, kCityLabel + city);
  sh.job.EndLine();
  sh.job.At(infoCol, kStateLabel + state);
  sh.job.EndLine();
  sh.Check(3);
}

// The birth, death and burial of a person printed at level column c.
void DateBlocks(Sheet& sh, int c, const PersonRecord& p, const DeathRecord& d) {
  const int col = c + 5;
  Block(sh, col, col, kBirthLabel, BirthDateText(p), p.BirthCity, p.BirthState);
  if (d.DeathYear > 0) Block(sh, col, col, kDeathLabel, DeathDateText(d), d.DeathCity, d.DeathState);
  if (d.BurialYear > 0)
    Block(sh, col - 1, col, kBurialLabel, DateTextOf(d.BurialMonth, d.BurialDay, d.BurialYear), d.BurialCity,
          d.BurialState);
}

void PrintDescendant(Sheet& sh, const WalkStep& step) {
  const ChildIndexEntry& e = step.entry;
  const NamedPerson& n = step.named;
  if (n.id == 0) return;
  const int c = LevelColumn(step.level);
  if (step.IsChild()) {
    sh.job.At(c, "*" + BareNumber(step.level) + "* " + NamedText(n));
  } else if (e.FileKind == ChildIndexEntry::MarriageKind || e.FileKind == ChildIndexEntry::DivorceKind) {
    sh.job.At(c - 5, NamedText(n) + UnionYearText(e));
  } else {
    return;
  }
  sh.EndChecked();
  if (n.read) DateBlocks(sh, c, n.person, n.death);
}

// ---- the one-generation sheet ----

// A two-line date block: the label and date, and the place under it.
void PlaceBlock(Sheet& sh, const char* label, const std::string& date, const std::string& city,
                const std::string& state) {
  sh.job.Line(label + date);
  sh.job.At(kPlaceColumn, kPlaceLabel + TrimRight(city) + kPlaceSeparator + TrimRight(state));
  sh.job.EndLine();
  sh.Check(2);
}

void BirthPlaceBlock(Sheet& sh, const PersonRecord& p) {
  PlaceBlock(sh, kOneBirthLabel, BirthDateText(p), p.BirthCity, p.BirthState);
}

void DeathPlaceBlocks(Sheet& sh, const DeathRecord& d) {
  if (d.DeathYear > 0) PlaceBlock(sh, kOneDeathLabel, DeathDateText(d), d.DeathCity, d.DeathState);
  if (d.BurialYear > 0)
    PlaceBlock(sh, kOneBurialLabel, DateTextOf(d.BurialMonth, d.BurialDay, d.BurialYear), d.BurialCity,
               d.BurialState);
}

void ParentLine(Sheet& sh, const char* label, int id) {
  if (id <= 0) return;
  NamedPerson parent;
  sh.family.ReadNamedPerson(id, parent);
  sh.job.Add(label + NamedText(parent));
  sh.EndChecked();
}

// Both parents' Ids are taken before either is read.
void ParentLines(Sheet& sh, const PersonRecord& p) {
  const int father = p.FatherId, mother = p.MotherId;
  ParentLine(sh, kFatherLabel, father);
  ParentLine(sh, kMotherLabel, mother);
}

// Every marriage and divorce of person n, each with the spouse.
void MarriageLines(Sheet& sh, const NamedPerson& n) {
  if (n.person.FirstChild() == 0) return;
  DescendantWalk walk(DescendantWalk::FirstLevel);
  walk.Start(sh.family, n.id, n.person.FirstChild());
  WalkStep step;
  while (walk.Next(sh.family, step)) {
    const ChildIndexEntry& e = step.entry;
    if (step.IsChild()) continue;
    const char* label = e.FileKind == ChildIndexEntry::MarriageKind ? kMarriedLabel : kDivorcedLabel;
    sh.Line(label + DateTextOf(e.Month, e.Day, e.Year));
    sh.job.At(kPlaceColumn, kSpouseLabel);
    if (step.named.id > 0) sh.job.Add(NamedText(step.named));
    sh.EndChecked();
  }
}

const char* Role(const PersonRecord& p) { return p.Sex == kMale ? kHusband : kWife; }

void SpouseSection(Sheet& sh, const NamedPerson& n) {
  if (!n.read) {
    sh.Line(NamedText(n));
    return;
  }
  sh.Line(Role(n.person));
  sh.Line(PersonText(n.person));
  BirthPlaceBlock(sh, n.person);
  MarriageLines(sh, n);
  DeathPlaceBlocks(sh, n.death);
  ParentLines(sh, n.person);
}

void ChildSection(Sheet& sh, const NamedPerson& n) {
  sh.Line(kChild);
  if (!n.read) {
    sh.Line(NamedText(n));
    return;
  }
  sh.job.Add(PersonText(n.person));
  sh.Check(1);
  sh.job.Zone().Add(kSexLabel + n.person.Sex);
  sh.job.EndLine();
  sh.Check(1);
  BirthPlaceBlock(sh, n.person);
  MarriageLines(sh, n);
  DeathPlaceBlocks(sh, n.death);
}

// A whole sheet: the root read, the first heading, the body, the job's end.
template <class Body>
void PrintSheet(Program& prog, int rootId, const char* title, Body body) {
  UseCurrentChildIndex(prog);
  const FamilyView family(prog.store);
  family.ReadCounts();
  PersonRecord root;
  DeathRecord death;
  family.ReadPersonWithDeath(rootId, root, death);
  Sheet sh(prog, title, root);
  sh.Heading();
  body(sh, rootId, root, death);
  sh.job.Finish();
}

}  // namespace

void PrintFamilyGroup4(Program& prog, int rootId) {
  PrintSheet(prog, rootId, kFourGenerationTitle, [](Sheet& sh, int id, const PersonRecord& root, const DeathRecord& death) {
    sh.job.At(2, "*1* " + PersonText(root));
    sh.job.EndLine();
    sh.Check(1);
    DateBlocks(sh, LevelColumn(1), root, death);
    if (root.FirstChild() == 0) return;
    DescendantWalk walk(DescendantWalk::FourGenerations);
    walk.Start(sh.family, id, root.FirstChild());
    WalkStep step;
    while (walk.Next(sh.family, step)) PrintDescendant(sh, step);
  });
}

void PrintFamilyGroup1(Program& prog, int rootId) {
  PrintSheet(prog, rootId, kOneGenerationTitle, [](Sheet& sh, int id, const PersonRecord& root, const DeathRecord& death) {
    sh.Line(kRule);
    sh.Line(Role(root));
    sh.Line(PersonText(root));
    BirthPlaceBlock(sh, root);
    DeathPlaceBlocks(sh, death);
    ParentLines(sh, root);
    if (root.FirstChild() == 0) return;
    DescendantWalk walk(DescendantWalk::FirstLevel);
    walk.Start(sh.family, id, root.FirstChild());
    WalkStep step;
    while (walk.Next(sh.family, step)) {
      const int kind = step.entry.FileKind;
      if (step.named.id == 0) continue;
      if (kind == ChildIndexEntry::MarriageKind) {
        sh.Line(kRule);
        SpouseSection(sh, step.named);
      } else if (kind == ChildIndexEntry::ChildKind) {
        sh.Line(kRule);
        ChildSection(sh, step.named);
      }
    }
  });
}

}  // namespace kithly
