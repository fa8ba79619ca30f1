#include "print/reports.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>

#include "core/child_index_upkeep.h"
#include "print/report_run.h"
#include "print/report_selection.h"
#include "store/driver_file.h"
#include "store/person_reader.h"
#include "store/record_codec.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

bool Blank(const std::string& t) { return TrimmedRight(t).empty(); }

// (year, month, day) compared year first.
auto DateKey(int year, int month, int day) { return std::make_tuple(year, month, day); }
auto LimitKey(const DateLimit& d) { return DateKey(d.year, d.month, d.day); }

// The selection's limits, with its surnames trimmed once for a whole walk.
class Limits {
 public:
  explicit Limits(const ReportSelection& sel)
      : sel_(sel), fromSurname_(TrimmedRight(sel.FromSurname)), toSurname_(TrimmedRight(sel.ToSurname)) {}

  bool Pass(const PersonRecord& p, const DeathRecord& d) const {
    const ReportSelection& sel = sel_;
    if (p.Id < sel.FromId.value || p.Id > sel.ToId.value) return false;
    if (!fromSurname_.empty() || !toSurname_.empty()) {
      const std::string_view surname = TrimmedRight(p.Surname);
      if (!fromSurname_.empty() && surname < fromSurname_) return false;
      if (!toSurname_.empty() && surname > toSurname_) return false;
    }
    const auto birth = DateKey(p.BirthYear, p.BirthMonth, p.BirthDay);
    if (sel.FromBirth.year != 0 && (p.BirthYear == 0 || birth < LimitKey(sel.FromBirth))) return false;
    if (sel.ToBirth.year != 0 && birth > LimitKey(sel.ToBirth)) return false;
    const auto death = DateKey(d.DeathYear, d.DeathMonth, d.DeathDay);
    if (sel.FromDeath.year != 0 && (d.DeathYear == 0 || death < LimitKey(sel.FromDeath))) return false;
    if (sel.ToDeath.year != 0 && death > LimitKey(sel.ToDeath)) return false;
    return true;
  }

 private:
  const ReportSelection& sel_;
  std::string_view fromSurname_, toSurname_;
};

// The walks of one report: each takes its records in its order and prints
// the body of the report for those selected.
class ReportWalks {
 public:
  explicit ReportWalks(Program& prog) : family_(prog.store), sel_(prog.selection), limits_(sel_), run_(prog) {
    const char letter = sel_.ReportLetter;
    needs_.entries = letter == 'S' || letter == 'V' || letter == 'Y';
    needs_.namedKind = letter == 'Y' ? ChildIndexEntry::MarriageKind : 0;
    needs_.otherParents = letter == 'S';
    // Reports S and Y print only a person's entries.
    entriesOnly_ = letter == 'S' || letter == 'Y';
    // Reports Y and U show no death; the limits may still select by one.
    const bool deathLimits = sel_.FromDeath.year != 0 || sel_.ToDeath.year != 0;
    run_.reader.ReadDeaths(deathLimits || (letter != 'Y' && letter != 'U'));
    // Reports W and Y show names and dates, and no place.
    run_.reader.ReadPlaces(letter != 'W' && letter != 'Y');
  }

  void ById() {
    const long to = sel_.ToId.value;
    while (run_.WalkPosition <= family_.Counts().PersonCount) {
      if (Stopped()) return;
      // The persons themselves come in file order; their entries do not.
      const int at = run_.WalkPosition;
      if (needs_.entries) LookAhead([&](int k) { return at + k <= to ? at + k : 0; }, needs_);
      TakePerson(run_.WalkPosition, true);
      if (run_.WalkPosition >= to) return;
      ++run_.WalkPosition;
    }
  }

  void BySurname() {
    const long to = std::min<long>(sel_.ToId.value, family_.PersonIndexRecords());
    const std::string from = TrimRight(sel_.FromSurname), last = TrimRight(sel_.ToSurname);
    PersonIndexReader index(family_);
    // The persons come in no order of the files: each file is read whole.
    run_.reader.ReadWholeFiles();
    // The Ids of the places the walk and its look ahead take, each read
    // once, kept by place modulo kAhead.
    int ahead[kAhead] = {};
    auto idAt = [&](int n) { return n <= to ? index.PersonIdAt(n) : 0; };
    const int start = std::max(run_.WalkPosition, 1);
    for (int k = 0; k < kAhead; ++k) ahead[(start + k) % kAhead] = idAt(start + k);
    for (run_.WalkPosition = start; run_.WalkPosition <= to; ++run_.WalkPosition) {
      if (Stopped()) return;
      const int at = run_.WalkPosition;
      const int id = ahead[at % kAhead];
      ahead[at % kAhead] = idAt(at + kAhead);
      LookAhead([&](int k) { return ahead[(at + k) % kAhead]; }, needs_);
      if (!from.empty() || !last.empty()) {
        const std::string_view surname = TrimmedRight(index.SurnameAt(at));
        if (!from.empty() && surname < from) continue;
        if (!last.empty() && surname > last) return;
      }
      if (id != 0) TakePerson(id, true);
    }
  }

  void ByDriver(RecordFile& driver) {
    const int count = static_cast<int>(driver.Records());
    for (run_.WalkPosition = FirstDriverEntry; run_.WalkPosition <= count; ++run_.WalkPosition) {
      if (Stopped()) return;
      const DriverEntry e = ParseDriverEntry(ReadDriverRecord(driver, run_.WalkPosition));
      if (e.kind == DriverEntry::NewPage) run_.NewPage();
      if (e.kind == DriverEntry::End) return;
      if (e.kind == DriverEntry::Person) TakePerson(e.id, false);
    }
  }

  // Report Y by id: the marriages by number.
  void Marriages() {
    const long to = sel_.ToId.value;
    for (int k = run_.WalkPosition; k <= family_.Counts().MarriageCount && k <= to; ++k) {
      run_.WalkPosition = k;
      if (Stopped()) return;
      // The two parties, persons in no order, each alone: only their
      // records are brought near, some marriages ahead.
      const int ahead = k + kPartiesAhead;
      if (ahead <= std::min<long>(family_.Counts().MarriageCount, to)) {
        for (bool wife : {false, true})
          run_.reader.Prefetch(run_.reader.MarriagePartyAt(ahead, wife), FamilyReader::PrefetchSteps - 1, {});
      }
      run_.reader.ReadMarriage(k, marriage_);
      run_.reader.ReadNamedPerson(marriage_.HusbandId, person_);
      run_.reader.ReadNamedPerson(marriage_.WifeId, spouse_);
      PrintMarriageLine(run_, k, person_, spouse_);
    }
  }

  ReportRun& Run() { return run_; }

 private:
  bool Stopped() { return run_.job.Cancelled() || run_.job.StopKeyPressed(); }
  static constexpr int kPartiesAhead = 16;

  // The persons the walk takes next, brought near ahead of their reads:
  // idAt(k) is the person k places on (0 for none), for k up to kAhead.
  static constexpr int kPlacesPerStep = 4;
  static constexpr int kAhead = FamilyReader::PrefetchSteps * kPlacesPerStep;
  template <class IdAt>
  void LookAhead(IdAt idAt, const FamilyReader::Needs& needs) {
    for (int step = FamilyReader::PrefetchSteps - 1; step >= 0; --step)
      run_.reader.Prefetch(idAt((step + 1) * kPlacesPerStep), step, needs);
  }

  // Only persons of the family are read; an Id outside it is skipped.
  void TakePerson(long id, bool limited) {
    if (id < 1 || id > family_.Counts().PersonCount) return;
    // A person without entries prints nothing there, selected or not.
    if (entriesOnly_ && run_.reader.FirstChildEntryAt(static_cast<int>(id)) == 0) return;
    run_.reader.ReadNamedPerson(static_cast<int>(id), person_);
    if (limited && !limits_.Pass(person_.person, person_.death)) return;
    PrintPersonBody(run_, person_);
  }

  FamilyView family_;
  ReportSelection& sel_;
  const Limits limits_;
  ReportRun run_;
  FamilyReader::Needs needs_;
  bool entriesOnly_ = false;
  // Kept from record to record, so that their texts keep their storage.
  NamedPerson person_, spouse_;
  MarriageRecord marriage_;
};

// The driver file of a report by driver: a plain file that holds at least
// its purpose. Otherwise the user is told, and nothing is created or
// printed.
bool OpenDriver(Program& prog, RecordFile& driver) {
  FileSystem& fs = prog.store.fs;
  const std::string name = driver.Name();
  if (const auto odd = OddDriverFileText(fs, name)) {
    ShowMessageUntilKey(prog.ui, *odd);
    return false;
  }
  FileKind kind = FileKind::Missing;
  const bool plain = fs.KindOf(name, kind) == 0 && kind == FileKind::Plain;
  if (plain) {
    driver.Open();
    if (driver.Records() >= DriverPurposeRecords) return true;
    driver.Close();
  }
  ShowMessageUntilKey(prog.ui,
                      plain ? "The driver file " + name + " holds no purpose and no entries"
                            : "There is no driver file " + name);
  return false;
}

// Reports S and V, and Y but by id, read each person's children index
// entries, which must be current before the first is read.
void UseChildIndexFor(Program& prog) {
  const ReportSelection& sel = prog.selection;
  const char letter = sel.ReportLetter;
  if (letter == 'S' || letter == 'V' || (letter == 'Y' && sel.SortKey != SortOrder::Id)) UseCurrentChildIndex(prog);
}

}  // namespace

bool PassesLimits(const ReportSelection& sel, const PersonRecord& p, const DeathRecord& d) {
  return Limits(sel).Pass(p, d);
}

void PrintReport(Program& prog) {
  ReportSelection& sel = prog.selection;
  Store& s = prog.store;
  if (sel.SortKey == SortOrder::Driver) {
    RecordFile driver(s.fs, s.errors, DriverFileName(sel.DriverName), DriverEntryRecord::Length);
    if (Blank(sel.DriverName) || !OpenDriver(prog, driver)) {
      prog.printing.EndFileOutput();
      return;
    }
    sel.Purpose = ReadDriverPurpose(driver);
    UseChildIndexFor(prog);
    ReportWalks walks(prog);
    walks.Run().WalkPosition = FirstDriverEntry;
    walks.Run().PrintPageHeading();
    walks.ByDriver(driver);
    driver.Close();
    walks.Run().job.Finish();
    return;
  }
  const bool marriages = sel.SortKey == SortOrder::Id && sel.ReportLetter == 'Y';
  if (sel.FromId.value == 0) sel.FromId = IdLimit::FirstId();
  // Report Y by id lists every marriage when no upper limit is given.
  if (sel.ToId.value == 0) sel.ToId = IdLimit::Count(marriages ? s.Counts.MarriageCount : s.Counts.PersonCount);
  UseChildIndexFor(prog);
  ReportWalks walks(prog);
  walks.Run().WalkPosition = static_cast<int>(sel.FromId.value);
  walks.Run().PrintPageHeading();
  if (marriages) {
    walks.Marriages();
  } else if (sel.SortKey == SortOrder::Surname) {
    walks.BySurname();
  } else {
    walks.ById();
  }
  walks.Run().job.Finish();
}

void RunReports(Program& prog) {
  while (SelectReport(prog) == ReportChoice::Ready) PrintReport(prog);
}

}  // namespace kithly
