#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "print/report_run.h"
#include "store/descendant_walk.h"
#include "store/family_view.h"
#include "store/note_chain.h"
#include "ui/dates.h"
#include "ui/numbers.h"
#include "ui/person_text.h"

namespace kithly {
namespace {

constexpr std::string_view kRules = "-----------------------------------------------------------------------";
constexpr std::string_view kWideRule = kRules.substr(0, 71);
constexpr std::string_view kNarrowRule = kRules.substr(0, 50);
constexpr int kNotesColumn = 15;
constexpr size_t kNoteNumberWidth = 4;
constexpr size_t kSixPlaces = sizeof SixPlacePicture - 1;
constexpr size_t kNoteTextWidth = 73;
constexpr char kMale[] = "M";

constexpr char kIdLabel[] = "           Id: ";
constexpr char kSurnameLabel[] = "      Surname: ";
constexpr char kGivenNamesLabel[] = "  Given Names: ";
constexpr char kSexLabel[] = "          Sex: ";
constexpr char kCodeLabel[] = "         Code: ";
constexpr char kStatusLabel[] = "       Status: ";
constexpr char kFatherLabel[] = "       Father: ";
constexpr char kMotherLabel[] = "       Mother: ";
constexpr char kBirthLabel[] = "   Birth Date: ";
constexpr char kDeathLabel[] = "   Death Date: ";
constexpr char kBurialLabel[] = "  Burial Date: ";
constexpr char kCityLabel[] = "         City: ";
constexpr char kCountyLabel[] = "       County: ";
constexpr char kStateLabel[] = "State/Country: ";
constexpr char kRecordNumberLabel[] = "Record Number: ";
constexpr char kToLabel[] = "           To: ";
constexpr char kMarriageDateLabel[] = "Marriage Date: ";
constexpr char kChildLabel[] = "        Child: ";
constexpr char kFromLabel[] = "         From: ";
constexpr char kDivorceDateLabel[] = " Divorce Date: ";
constexpr char kOfLabel[] = "           Of: ";
constexpr char kChildIdLabel[] = "     Child Id: ";
constexpr char kNameLabel[] = "         Name: ";
constexpr char kNotesOfLabel[] = "Notes of: ";

constexpr char kPersonalTitle[] = "Personal Information";
constexpr char kMarriageTitle[] = "Marriage Information";
constexpr char kChildTitle[] = "Child Information";
constexpr char kDivorceTitle[] = "Divorce Information";
constexpr char kNoteTitle[] = "Note Information";
constexpr char kDeathTitle[] = "Death Information";
constexpr char kChildrenTitle[] = "Children Information";

// Marriage line columns.
constexpr int kFirstIdColumn = 9, kFirstSurnameColumn = 16, kFirstGivenColumn = 31;
constexpr int kSpouseIdColumn = 44, kSpouseSurnameColumn = 51, kSpouseGivenColumn = 66;
constexpr size_t kNameWidth = 15, kMarriageGivenWidth = 12;

// A date with its three place fields.
struct Place {
  int month, day, year;
  const std::string &city, &county, &state;
};
Place BirthOf(const PersonRecord& p) {
  return {p.BirthMonth, p.BirthDay, p.BirthYear, p.BirthCity, p.BirthCounty, p.BirthState};
}
Place DeathOf(const DeathRecord& d) {
  return {d.DeathMonth, d.DeathDay, d.DeathYear, d.DeathCity, d.DeathCounty, d.DeathState};
}
Place BurialOf(const DeathRecord& d) {
  return {d.BurialMonth, d.BurialDay, d.BurialYear, d.BurialCity, d.BurialCounty, d.BurialState};
}
Place MarriageOf(const MarriageRecord& m) {
  return {m.MarriageMonth, m.MarriageDay, m.MarriageYear, m.MarriageCity, m.MarriageCounty, m.MarriageState};
}
Place DivorceOf(const DivorceRecord& d) {
  return {d.DivorceMonth, d.DivorceDay, d.DivorceYear, d.DivorceCity, d.DivorceCounty, d.DivorceState};
}

// The id label "(12)" written into the line.
PrintJob& AddIdLabel(PrintJob& job, long id) { return job.Add("(").AddNumber(id).Add(")"); }
// The name text of NamedPerson::Name written into the line.
PrintJob& AddName(PrintJob& job, const NamedPerson& p) {
  if (p.read) job.Add(TrimmedRight(p.person.Surname)).Add(", ").Add(TrimmedRight(p.person.GivenNames));
  return job;
}
// The id label and the name, as a reference to a person shows them.
PrintJob& AddNamed(PrintJob& job, const NamedPerson& p) { return AddName(AddIdLabel(job, p.ShownId()).Add(" "), p); }

// A line of report Y made in place, without the print job's pieces: each
// party's id label, surname and given names at their columns, or (a column
// the line has passed) directly after what went before, as At places them.
class MarriageLineText {
 public:
  // False, with no line made, for a marriage number too wide for its picture.
  bool Make(int marriageNumber, const NamedPerson& first, const NamedPerson& spouse) {
    if (!FillPicture(text_ + kSixPlaces, kSixPlaces, marriageNumber)) return false;
    // Blank from the picture on, so that a column is reached by moving to it.
    std::memset(text_ + kSixPlaces, ' ', sizeof text_ - kSixPlaces);
    char* end = Party(text_ + kSixPlaces, first, kFirstIdColumn, kFirstSurnameColumn, kFirstGivenColumn);
    end = Party(end, spouse, kSpouseIdColumn, kSpouseSurnameColumn, kSpouseGivenColumn);
    size_ = static_cast<size_t>(end - text_);
    return true;
  }
  std::string_view Text() const { return {text_, size_}; }

 private:
  // Each part is written at `end`, and the new end returned.
  char* Party(char* end, const NamedPerson& p, int idColumn, int surnameColumn, int givenColumn) {
    if (!p.Known()) return end;
    end = At(end, idColumn);
    *end++ = '(';
    end = WriteBareNumber(end, p.ShownId());
    *end++ = ')';
    end = Fit<kNameWidth>(At(end, surnameColumn), p.person.Surname);
    return Fit<kMarriageGivenWidth>(At(end, givenColumn), p.person.GivenNames);
  }
  char* At(char* end, int column) { return std::max(end, text_ + column - 1); }
  template <size_t Width>
  static char* Fit(char* end, std::string_view s) {
    // A text read at its field's width (the usual case) is one copy of a
    // known length; a shorter one is followed by the blanks already there.
    if (s.size() >= Width) {
      std::memcpy(end, s.data(), Width);
    } else {
      std::memcpy(end, s.data(), s.size());
    }
    return end + Width;
  }
  // The longest line: the parties' columns, their id labels (at most 13
  // characters each) and their names.
  char text_[2 * kSpouseGivenColumn];
  size_t size_ = 0;
};

// The printing blocks of the detail reports.
class Body {
 public:
  explicit Body(ReportRun& run) : run(run), job(run.job), family(run.reader) {}

  // Labels start at the second print zone (column 15), values after them.
  PrintJob& Label(const char* label) { return job.Zone().Add(label); }
  void Labelled(const char* label, std::string_view value) {
    Label(label).Add(value);
    job.EndLine();
  }
  // The emphasized title, and the line that switches emphasis off.
  void Title(const char* title) {
    job.Emphasize().Add(title);
    job.EndLine();
    job.EndLine();
  }
  void Empty() { job.EndLine(); }
  // An empty line, the rule, an empty line: the start of a person's section.
  void RuleBlock(bool wide) {
    Empty();
    if (wide) {
      job.Add(kWideRule);
    } else {
      job.Zone().Add(kNarrowRule);
    }
    job.EndLine();
    Empty();
  }
  void PlaceBlock(const char* dateLabel, const Place& p) {
    Empty();
    Label(dateLabel).AddDate(p.month, p.day, p.year);
    job.EndLine();
    Labelled(kCityLabel, p.city);
    Labelled(kCountyLabel, p.county);
    Labelled(kStateLabel, p.state);
  }
  // The id label and the full name; a person not read shows the id only.
  void Reference(const char* label, const NamedPerson& p) {
    AddNamed(Label(label), p);
    job.EndLine();
  }
  void ParentReference(const NamedPerson& p) { Reference(p.person.Sex == kMale ? kFatherLabel : kMotherLabel, p); }

  // The birth of a child, and its death and burial when their years are known.
  void ChildDates(const NamedPerson& child) {
    PlaceBlock(kBirthLabel, BirthOf(child.person));
    if (child.death.DeathYear > 0) {
      PlaceBlock(kDeathLabel, DeathOf(child.death));
      run.AddLines(5);
    }
    if (child.death.BurialYear > 0) {
      PlaceBlock(kBurialLabel, BurialOf(child.death));
      run.AddLines(5);
    }
  }

  // The note lines of a chain, followed only through existing records and
  // never twice through one, so a damaged chain cannot loop.
  void NoteLines(int first) {
    WalkNoteChain(first, family.Counts().NoteCount, [&](int n) {
      family.ReadNote(n, note);
      job.AddPicture(kNoteNumberWidth, note.LineNumber).Add(") ").AddFit(note.NoteText, kNoteTextWidth);
      job.EndLine();
      run.CountLine();
      return note.NextNote;
    });
  }

  ReportRun& run;
  PrintJob& job;
  FamilyReader& family;
  NoteRecord& note = run.records.note;
  NamedPerson& other = run.records.other;
};

// A marriage or divorce record as numbered by an entry: read only when the
// number lies within the count, otherwise left blank.
template <class Record>
Record ReadCounted(FamilyReader& family, int n, int count, void (FamilyReader::*read)(int, Record&)) {
  Record r;
  if (n >= 1 && n <= count) (family.*read)(n, r);
  return r;
}

// The children index entries filed under a person, in index order; with
// namedKind, only the entries of that kind have their person read, and
// with NamesOnly only their Ids and names.
template <class Each>
void ForEachEntry(ReportRun& run, const NamedPerson& person, Each each, int namedKind = 0,
                  DescendantWalk::Reading reading = DescendantWalk::WholePersons) {
  const int first = person.person.FirstChild();
  if (first == 0) return;
  DescendantWalk walk(DescendantWalk::FirstLevel, namedKind, reading);
  walk.Start(run.reader, person.ShownId(), first);
  while (walk.Next(run.reader, run.records.step)) each(run.records.step);
}

// Report P, and the first part of report V.
void PersonalSection(Body& b, const NamedPerson& n) {
  const PersonRecord& p = n.person;
  const DeathRecord& d = n.death;
  ReportRun& run = b.run;
  run.NeedRoom(1, 2);
  b.RuleBlock(true);
  b.Title(kPersonalTitle);
  AddIdLabel(b.Label(kIdLabel), p.Id);
  b.job.EndLine();
  b.Labelled(kSurnameLabel, p.Surname);
  b.Labelled(kGivenNamesLabel, p.GivenNames);
  b.Labelled(kSexLabel, p.Sex);
  b.Labelled(kCodeLabel, p.Code);
  b.Labelled(kStatusLabel, p.Status);
  run.AddLines(12);
  run.CountLine();
  auto parent = [&](const char* label, int id) {
    if (id <= 0) return;
    b.family.ReadNamedPerson(id, b.other);
    b.Empty();
    b.Reference(label, b.other);
    run.AddLines(1);
    run.CountLine();
  };
  parent(kFatherLabel, p.FatherId);
  parent(kMotherLabel, p.MotherId);
  b.PlaceBlock(kBirthLabel, BirthOf(p));
  run.AddLines(4);
  run.CountLine();
  if (d.DeathYear > 0) {
    b.PlaceBlock(kDeathLabel, DeathOf(d));
    run.AddLines(4);
    run.CountLine();
  }
  if (d.BurialYear > 0) {
    b.PlaceBlock(kBurialLabel, BurialOf(d));
    run.AddLines(5);
    run.CountLine();
  }
}

// A marriage or a divorce entry: the record's number, the other party
// when the entry names one, and the record's date and place.
struct UnionSection {
  const char* title;
  const char* partyLabel;
  const char* dateLabel;
};
constexpr UnionSection kMarriageSection{kMarriageTitle, kToLabel, kMarriageDateLabel};
constexpr UnionSection kDivorceSection{kDivorceTitle, kFromLabel, kDivorceDateLabel};

void PrintUnion(Body& b, const WalkStep& step, const UnionSection& section, const Place& place) {
  b.run.NeedRoom(1, 2);
  b.Empty();
  b.Title(section.title);
  AddIdLabel(b.Label(kRecordNumberLabel), step.entry.RecordNumber);
  b.job.EndLine();
  if (step.named.Known()) {
    b.Reference(section.partyLabel, step.named);
    b.run.AddLines(1);
  }
  b.PlaceBlock(section.dateLabel, place);
  b.run.AddLines(10);
  b.run.CountLine();
}

void ChildSection(Body& b, const WalkStep& step) {
  b.run.NeedRoom(1, 2);
  b.Empty();
  b.Title(kChildTitle);
  b.Reference(kChildLabel, step.named);
  b.ChildDates(step.named);
  b.run.AddLines(10);
  b.run.CountLine();
}

// Notes follow the entries, and are printed also for a person without any.
void PersonWithFamily(Body& b, const NamedPerson& n) {
  PersonalSection(b, n);
  FamilyReader& family = b.family;
  ForEachEntry(b.run, n, [&](const WalkStep& step) {
    switch (step.entry.FileKind) {
      case ChildIndexEntry::MarriageKind: {
        const auto m =
            ReadCounted(family, step.entry.RecordNumber, family.Counts().MarriageCount, &FamilyReader::ReadMarriage);
        PrintUnion(b, step, kMarriageSection, MarriageOf(m));
        break;
      }
      case ChildIndexEntry::ChildKind: ChildSection(b, step); break;
      case ChildIndexEntry::DivorceKind: {
        const auto d =
            ReadCounted(family, step.entry.RecordNumber, family.Counts().DivorceCount, &FamilyReader::ReadDivorce);
        PrintUnion(b, step, kDivorceSection, DivorceOf(d));
        break;
      }
      default: break;
    }
  });
  if (n.person.FirstNote == 0) return;
  b.run.NeedRoom(1, 2);
  b.Empty();
  b.Title(kNoteTitle);
  b.run.AddLines(4);
  b.NoteLines(n.person.FirstNote);
}

// Report Q: only a person with a counted death record whose year is known.
void DeathSection(Body& b, const NamedPerson& n) {
  FamilyReader& family = b.family;
  const int number = n.person.DeathRecordNumber;
  if (number <= 0 || number > family.Counts().DeathCount) return;
  DeathRecord d;
  family.ReadDeath(number, d);
  if (d.DeathYear == 0) return;
  b.run.NeedRoom(3, 4);
  b.RuleBlock(false);
  b.Title(kDeathTitle);
  AddIdLabel(b.Label(kRecordNumberLabel), number);
  b.job.EndLine();
  b.Reference(kOfLabel, n);
  b.PlaceBlock(kDeathLabel, DeathOf(d));
  if (d.BurialYear > 0) {
    b.PlaceBlock(kBurialLabel, BurialOf(d));
    b.run.AddLines(5);
  }
  b.run.AddLines(13);
  b.run.CountLine();
}

// Report S: one section per child, with both parents.
void ChildrenSections(Body& b, const NamedPerson& n) {
  ForEachEntry(b.run, n, [&](const WalkStep& step) {
    if (step.entry.FileKind != ChildIndexEntry::ChildKind) return;
    b.run.NeedRoom(1, 2);
    b.RuleBlock(false);
    b.Title(kChildrenTitle);
    b.ParentReference(n);
    b.Empty();
    if (step.entry.PId2 > 0) {
      b.family.ReadNamedPerson(step.entry.PId2, b.other);
      b.ParentReference(b.other);
      b.Empty();
      b.run.AddLines(1);
    }
    const NamedPerson& child = step.named;
    AddIdLabel(b.Label(kChildIdLabel), child.ShownId());
    b.job.EndLine();
    AddName(b.Label(kNameLabel), child);
    b.job.EndLine();
    b.ChildDates(child);
    b.run.AddLines(13);
    b.run.CountLine();
  });
}

// Report U.
void NoteSection(Body& b, const NamedPerson& n) {
  if (n.person.FirstNote == 0) return;
  b.run.NeedRoom(1, 2);
  b.RuleBlock(false);
  b.Title(kNoteTitle);
  AddNamed(b.job.At(kNotesColumn, kNotesOfLabel), n);
  b.job.EndLine();
  b.Empty();
  b.run.AddLines(9);
  b.NoteLines(n.person.FirstNote);
}

// Report W: one line per person; the death date only when its year is known.
void PersonLine(ReportRun& run, const NamedPerson& n) {
  const PersonRecord& p = n.person;
  const bool byDriver = run.prog.selection.SortKey == SortOrder::Driver;
  const int count = byDriver ? run.WalkPosition - 8 : run.WalkPosition;
  PrintJob& job = run.job;
  job.AddPicture(kSixPlaces, count).AddPicture(kSixPlaces, p.Id).Add(" ");
  job.AddFit(p.Surname, kNameWidth).AddFit(p.GivenNames, kNameWidth).AddFit(p.Sex, 1).Add("  ");
  job.AddDate(p.BirthMonth, p.BirthDay, p.BirthYear).Add("  ");
  const DeathRecord& d = n.death;
  if (d.DeathYear > 0) job.AddDate(d.DeathMonth, d.DeathDay, d.DeathYear);
  job.EndLine();
  run.CountLine();
}

// Report Y by person: a line for each of the person's marriages.
void MarriageLines(ReportRun& run, const NamedPerson& n) {
  ForEachEntry(
      run, n,
      [&](const WalkStep& step) { PrintMarriageLine(run, step.entry.RecordNumber, n, step.named); },
      ChildIndexEntry::MarriageKind, DescendantWalk::NamesOnly);
}

}  // namespace

void PrintPersonBody(ReportRun& run, const NamedPerson& person) {
  Body b(run);
  switch (run.prog.selection.ReportLetter) {
    case 'P': PersonalSection(b, person); break;
    case 'Q': DeathSection(b, person); break;
    case 'S': ChildrenSections(b, person); break;
    case 'U': NoteSection(b, person); break;
    case 'V': PersonWithFamily(b, person); break;
    case 'W': PersonLine(run, person); break;
    case 'Y': MarriageLines(run, person); break;
    default: break;
  }
}

void PrintMarriageLine(ReportRun& run, int marriageNumber, const NamedPerson& first, const NamedPerson& spouse) {
  PrintJob& job = run.job;
  MarriageLineText line;
  if (line.Make(marriageNumber, first, spouse)) {
    job.Line(line.Text());
  } else {
    // A marriage number too wide for its picture: made piece by piece.
    job.AddPicture(kSixPlaces, marriageNumber);
    auto party = [&](const NamedPerson& p, int idColumn, int surnameColumn, int givenColumn) {
      if (!p.Known()) return;
      AddIdLabel(job.At(idColumn, {}), p.ShownId());
      job.At(surnameColumn, {}).AddFit(p.person.Surname, kNameWidth);
      job.At(givenColumn, {}).AddFit(p.person.GivenNames, kMarriageGivenWidth);
    };
    party(first, kFirstIdColumn, kFirstSurnameColumn, kFirstGivenColumn);
    party(spouse, kSpouseIdColumn, kSpouseSurnameColumn, kSpouseGivenColumn);
    job.EndLine();
  }
  run.CountLine();
}

}  // namespace kithly
