/*
 * Reads the files of a family whole into memory, compares what they say about each other and
 * returns the faults as findings, without writing anything. A Checker does one such run: it first
 * makes sure the files can be read, then loads counts and records, and then goes through links,
 * note chains, indexes, driver files and dates. The passes share member tables that earlier ones
 * fill, so their order in Run matters. They report through one Findings object, which limits how
 * often a fault is listed but counts them all. At the end FindingLine turns a finding into a line
 * of text with the option that repairs it.
 */
#include "store/family_check.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "store/driver_file.h"
#include "store/family_lock.h"
#include "store/family_ops.h"
#include "store/family_save.h"
#include "store/file_names.h"
#include "store/index_common.h"
#include "store/note_chain.h"
#include "store/person_index.h"
#include "store/records.h"
#include "store/store.h"

namespace kithly {

namespace {

using Kind = CheckFinding::Kind;
using Repair = CheckFinding::Repair;

// The children index counts its entries in an unsigned 16-bit word; a
// build keeps at most this many.
constexpr size_t kMostChildEntries = 65535;
// Bytes asked for in one read of a file.
constexpr size_t kReadBytes = size_t{4} << 20;
// A person's marriages compared with each other for overlaps: more are
// not looked at.
constexpr size_t kMostMarriagesCompared = 64;

std::string Num(int64_t n) { return std::to_string(n); }
std::string Counted(int64_t n, const char* one, const char* many) { return Num(n) + " " + (n == 1 ? one : many); }

// The findings, at most MostFindingsOfOneKind of each kind of fault
// (`fault` names it); the rest are counted.
class Findings {
 public:
  void Add(const char* fault, Kind kind, std::string text, Repair repair = Repair::None) {
    // Moving the text out works because AddMade calls the lambda at most once, and before Add
    // returns.
    AddMade(fault, kind, [&] { return std::move(text); }, repair);
  }
  // The text is made only for a finding that is given.
  template <class MakeText>
  void AddMade(const char* fault, Kind kind, MakeText make, Repair repair = Repair::None) {
    // Counts findings that are not listed as well, so a total may be larger than the number of
    // lines shown for it.
    ++totals_[static_cast<size_t>(kind)];
    // The map keeps a view of `fault`, not a copy, so the name must outlive this object; the
    // callers pass string literals. A new name gets the next index, and the tally for it is
    // appended right after: the first fault has 0, the second 1.
    auto [at, added] = tallyOf_.try_emplace(fault, tallies_.size());
    if (added) tallies_.emplace_back();
    Tally& t = tallies_[at->second];
    // Past the limit `make` is not called, which spares a badly damaged family the cost of texts
    // nobody sees.
    if (++t.count <= MostFindingsOfOneKind) {
      list_.push_back({kind, make(), repair});
      // Kept as a copy, since Take needs a sample of the fault for its closing line.
      t.last = list_.back();
    }
  }
  // The findings in the order met, then a line for each kind of fault met
  // more often than told.
  std::vector<CheckFinding> Take() {
    // With three findings over the limit the line reads "3 more findings like: " and the last text
    // given. These lines are not added to the totals.
    for (const Tally& t : tallies_)
      if (t.count > MostFindingsOfOneKind)
        list_.push_back({t.last.kind, Num(t.count - MostFindingsOfOneKind) + " more findings like: " + t.last.text,
                         t.last.repair});
    // Empties the object's list, so this is called once, after the last finding.
    return std::move(list_);
  }
  int Total(Kind kind) const { return totals_[static_cast<size_t>(kind)]; }

 private:
  struct Tally {
    int count = 0;
    CheckFinding last;  // the last one given
  };
  std::vector<CheckFinding> list_;
  std::vector<Tally> tallies_;  // in the order first met
  std::map<std::string_view, size_t> tallyOf_;
  // One total for each Kind, whose value is the index.
  std::array<int, 3> totals_{};
};

// Reads a whole file that must be a plain file; 0 or the error.
int ReadWhole(FileSystem& fs, const std::string& name, std::vector<uint8_t>& bytes) {
  int handle = -1;
  if (int e = fs.OpenExisting(name, handle)) return e;
  int64_t length = 0;
  int e = fs.Length(handle, length);
  if (!e) {
    // A negative length counts as empty instead of turning into a huge size.
    bytes.resize(static_cast<size_t>(std::max<int64_t>(0, length)));
    size_t at = 0;
    // Reads on until the buffer is full, since one read may give less than was asked. A file of 10
    // MiB takes at least three reads, of 4, 4 and 2 MiB.
    while (!e && at < bytes.size()) {
      size_t got = 0;
      e = fs.ReadAt(handle, static_cast<int64_t>(at), bytes.data() + at, std::min(kReadBytes, bytes.size() - at), got);
      // Cutting the buffer to what was read also ends the loop, because `at` then equals the size.
      if (!e && got == 0) bytes.resize(at);  // the file became shorter
      at += got;
    }
  }
  const int closed = fs.Close(handle);
  return e ? e : closed;
}

// One file of the family, read whole; its records by number, zeros below 1
// and past the end (a last record cut short is filled out with zeros).
struct FileBytes {
  std::string name;
  // Starts at 1 so that Records does not divide by zero before the true length is set.
  int length = 1;  // of a record
  bool present = false;
  std::vector<uint8_t> bytes;
  // Counts whole records: 250 bytes of 100-byte records make 2, though Raw(3) still gives the 50
  // bytes left, filled out with zeros.
  int64_t Records() const { return static_cast<int64_t>(bytes.size()) / length; }
  // The bytes of record n as they are stored.
  template <size_t N>
  std::array<uint8_t, N> Raw(int64_t n) const {
    std::array<uint8_t, N> b{};
    if (n >= 1) {
      // Records are numbered from 1, so record 3 of 10-byte records starts at byte 20. N has to be
      // the file's own record length, or this place and Records disagree.
      const size_t at = static_cast<size_t>(n - 1) * N;
      if (at < bytes.size()) std::memcpy(b.data(), bytes.data() + at, std::min(N, bytes.size() - at));
    }
    return b;
  }
  template <class R>
  R Get(int64_t n) const {
    return Decode<R>(Raw<R::Length>(n).data());
  }
};

FileBytes Named(const std::string& name, int recordLength) {
  FileBytes f;
  f.name = name;
  f.length = recordLength;
  return f;
}

// A stored date (month, day, year, 0 unknown) for comparisons that take
// only what both dates state.
struct Date {
  int month = 0, day = 0, year = 0;
  bool Known() const { return year > 0; }
  // An unknown date stays unknown, so a comparison with it still says nothing. The sum may be a
  // day that does not exist, such as 02/29/1901; that does no harm, as it is used for comparing.
  Date PlusYears(int n) const { return Known() ? Date{month, day, year + n} : *this; }
  // "03/14/1901", "03/1901" or "1901" as far as the parts are known.
  std::string Text() const {
    char b[32];
    // A day without a month is left out, as Compare does not use it either.
    if (month > 0 && day > 0)
      std::snprintf(b, sizeof b, "%02d/%02d/%d", month, day, year);
    else if (month > 0)
      std::snprintf(b, sizeof b, "%02d/%d", month, year);
    else
      std::snprintf(b, sizeof b, "%d", year);
    return b;
  }
};
// -1 when a is before b, 1 when after, as far as both state; 0 when they
// agree that far or either is unknown.
int Compare(const Date& a, const Date& b) {
  // Dates are compared part by part until one lacks the part: 03/1901 is before 04/1901, but 1901
  // and 03/1901 give 0. So 0 does not mean equal, and this is no order to sort by: 1901 gives 0
  // with both 03/1901 and 05/1901.
  if (!a.Known() || !b.Known()) return 0;
  if (a.year != b.year) return a.year < b.year ? -1 : 1;
  if (a.month <= 0 || b.month <= 0) return 0;
  if (a.month != b.month) return a.month < b.month ? -1 : 1;
  if (a.day <= 0 || b.day <= 0) return 0;
  return a.day == b.day ? 0 : (a.day < b.day ? -1 : 1);
}
bool Before(const Date& a, const Date& b) { return Compare(a, b) < 0; }
bool After(const Date& a, const Date& b) { return Compare(a, b) > 0; }

// A person's record blanked by a deletion: nothing left but the Id (and
// the FirstChildEntry of a children index build, which still files the
// children that name it).
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }
// One parent, note or death link, or any text or birth date left, is enough to make the record
// count as a person. The Id is not looked at, since a deletion leaves it.
bool Deleted(const PersonRecord& p) {
  for (const std::string* t : {&p.Surname, &p.GivenNames, &p.Code, &p.Status, &p.Sex, &p.BirthCity, &p.BirthCounty,
                               &p.BirthState})
    if (!Blank(*t)) return false;
  return p.BirthMonth == 0 && p.BirthDay == 0 && p.BirthYear == 0 && p.MotherId == 0 && p.FatherId == 0 &&
         p.FirstNote == 0 && p.DeathRecordNumber == 0;
}

// Serves for one Run. It holds a reference to the file system, which must outlive it.
class Checker {
 public:
  Checker(FileSystem& fs, const std::string& family) : fs_(fs), family_(family) {}

  FamilyCheck Run() {
    FamilyCheck result;
    // If either step fails, the findings so far are all the caller gets and the record counts in
    // the result keep their initial values. A missing file is no failure here.
    if (LookAtKinds() && ReadFiles()) {
      // Comes before the other passes, as they size their tables and judge links by the counts it
      // sets.
      Counts();
      result.persons = personCount_, result.marriages = marriageCount_, result.divorces = divorceCount_,
      result.noteLines = noteCount_;
      // Persons notes who claims each death record, which Plausibility relies on. Marriages must
      // come before Divorces, which asks whether a marriage names the divorce, and both before
      // ChildIndex, which rebuilds from their records.
      Persons();
      NoteChains();
      Deaths();
      Marriages();
      Divorces();
      // An index marked out of date is expected to differ from the records, so comparing it would
      // report faults that are none.
      if (sort_.ChildIndexCurrent == 1) ChildIndex();
      else
        f_.Add("child index flag", Kind::Note,
               "the children index is marked out of date; the program rebuilds it before it is next used");
      if (sort_.PersonIndexCurrent == 1) PersonIndex();
      else
        f_.Add("person index flag", Kind::Note, "the persons index is not marked current, so it was not compared",
               Repair::RebuildIndexes);
      Drivers();
      Plausibility();
    }
    // The totals are taken apart from the list, since the list is shortened.
    result.errors = f_.Total(Kind::Error);
    result.warnings = f_.Total(Kind::Warning);
    result.notes = f_.Total(Kind::Note);
    result.findings = f_.Take();
    return result;
  }

 private:
  std::string FileName(const char* extension) const { return FamilyFileName(family_, extension); }

  // Every file of the family that is there must be a plain file: the
  // program opens no other (the lock file included, which it must take).
  // False when one of the ten is not, since nothing more can be read.
  bool LookAtKinds() {
    bool plain = true;
    const std::string driverList = FileName(extension::DriverList);
    for (const std::string& name : FamilyFileNames(family_)) {
      FileKind kind = FileKind::Missing;
      // A failed look is reported but does not clear `plain`, so the check goes on and tries to
      // read the files.
      if (int e = fs_.KindOf(name, kind)) {
        f_.Add("file kind", Kind::Error, name + " cannot be looked at: " + std::strerror(e));
        continue;
      }
      if (kind == FileKind::Missing || kind == FileKind::Plain) continue;
      // The driver list is not among the files ReadFiles reads, so it does not stop the check;
      // Drivers looks at its kind again and leaves it alone.
      if (name == driverList) {
        f_.Add("file kind", Kind::Error, OddDriverFileText(fs_, name).value_or(name + " is not a plain file"));
        continue;
      }
      const bool lock = name == FileName(extension::Lock);
      f_.Add("file kind", Kind::Error,
             name + " is " + OddFileKindText(kind) +
                 (lock ? "; the family cannot be locked, so KITHLY cannot open it" : "; KITHLY opens only plain files"));
      // The lock file is not read either, so a wrong one is reported while the records can still
      // be checked.
      if (!lock) plain = false;
    }
    return plain;
  }

  bool ReadFiles() {
    struct {
      FileBytes* file;
      const char* extension;
      int length;
    } files[] = {{&srt_, extension::Sort, SortRecord::Length},           {&cnt_, extension::Counts, CountsRecord::Length},
                 {&per_, extension::Persons, PersonRecord::Length},      {&not_, extension::Notes, NoteRecord::Length},
                 {&mar_, extension::Marriages, MarriageRecord::Length},  {&div_, extension::Divorces, DivorceRecord::Length},
                 {&det_, extension::Deaths, DeathRecord::Length},        {&ixp_, extension::PersonIndex, PersonIndexEntry::Length},
                 {&ixc_, extension::ChildIndex, ChildIndexEntry::Length}, {&fig_, extension::Settings, SettingsRecord::Length}};
    bool read = true;
    // An unreadable file does not end the loop, so one run names them all. A missing one leaves
    // its bytes empty, and each record asked of it later is made of zeros.
    for (auto& [file, ext, length] : files) {
      file->name = FileName(ext);
      file->length = length;
      const int e = ReadWhole(fs_, file->name, file->bytes);
      file->present = e == 0;
      if (e == ENOENT) {
        f_.Add("missing file", Kind::Note, file->name + " is missing; the next opening of the family makes it empty");
      } else if (e) {
        f_.Add("unreadable file", Kind::Error, file->name + " cannot be read: " + std::strerror(e));
        read = false;
      }
    }
    // A rebuild writes beside the index under the longer name, so such a file says nothing about
    // the index itself.
    for (const char* ext : {extension::PersonIndex, extension::ChildIndex}) {
      const std::string left = FileName(ext) + extension::Rebuilt;
      if (fs_.Exists(left))
        f_.Add("rebuild left", Kind::Note, left + " is left by an index rebuild that was cut short; the next rebuild removes it");
    }
    if (InterruptedSaveStands(fs_, family_))
      f_.Add("save left", Kind::Note,
             "a whole-family save (an import) was cut short after its files were written; the next opening, "
             "import or export puts them in place, and the files checked here are the ones they replace");
    return read;
  }

  // A count against its file: never more records than the file holds
  // whole, and never negative.
  int CheckCount(const FileBytes& file, int16_t count, const char* field, const char* records) {
    // Reported and then taken as 0, so that tables of count + 1 elements have at least their
    // element 0.
    if (count < 0) {
      f_.Add("count", Kind::Error, std::string(field) + " is " + Num(count), Repair::RecordCounts);
      return 0;
    }
    // With a count of 10, a file of 8 whole records is an error, and one of 12 gives a note about
    // 2 records past the count.
    const int64_t whole = file.Records();
    if (count > whole)
      f_.Add("count", Kind::Error,
             file.name + " holds " + Num(whole) + " whole " + records + " but " + field + " is " + Num(count),
             Repair::RecordCounts);
    else if (count < whole)
      f_.Add("count", Kind::Note, file.name + " holds " + Num(whole - count) + " " + records + " past " + field + " " +
                                      Num(count) + ", which are not part of the family");
    // The stored count is returned even when the file is shorter. The records past its end then
    // read as zeros, so the later passes can use each number up to the count without asking again.
    return count;
  }

  void Counts() {
    // The flags and the counts are each the first record of their file.
    sort_ = srt_.Get<SortRecord>(1);
    counts_ = cnt_.Get<CountsRecord>(1);
    personCount_ = CheckCount(per_, counts_.PersonCount, "PersonCount", "person records");
    noteCount_ = CheckCount(not_, counts_.NoteCount, "NoteCount", "note lines");
    marriageCount_ = CheckCount(mar_, counts_.MarriageCount, "MarriageCount", "marriage records");
    divorceCount_ = CheckCount(div_, counts_.DivorceCount, "DivorceCount", "divorce records");
    deathCount_ = CheckCount(det_, counts_.DeathCount, "DeathCount", "death records");
    // One element more than the count, so that a record's number is its index; element 0 stands
    // for no record.
    persons_.resize(static_cast<size_t>(personCount_) + 1);
    deleted_.assign(static_cast<size_t>(personCount_) + 1, false);
    deaths_.resize(static_cast<size_t>(deathCount_) + 1);
    for (int d = 1; d <= deathCount_; ++d) deaths_[static_cast<size_t>(d)] = det_.Get<DeathRecord>(d);
    // Each person is stored before Deleted looks at it, since Person reads from the table.
    for (int i = 1; i <= personCount_; ++i) {
      persons_[static_cast<size_t>(i)] = per_.Get<PersonRecord>(i);
      deleted_[static_cast<size_t>(i)] = Deleted(Person(i));
    }
  }

  // Does not check the number, so callers test it with IsPerson or PersonLink first.
  const PersonRecord& Person(int id) const { return persons_[static_cast<size_t>(id)]; }
  bool IsPerson(int id) const { return id >= 1 && id <= personCount_; }
  // False for a number that is no person, so links can be tested without a range check before.
  bool IsDeleted(int id) const { return IsPerson(id) && deleted_[static_cast<size_t>(id)]; }

  // A link to a person: 0 is none; negative and past the last person it
  // names nobody (`repair` says what mends one past the last person).
  // True when it names a person.
  bool PersonLink(const std::string& holder, const char* role, int id, Repair repair) {
    if (id == 0) return false;
    // Carries no repair, unlike a number past the last person: an index build sets just the latter
    // to 0, as `mended` in RebuiltChildIndex shows.
    if (id < 0) {
      f_.Add("person link", Kind::Error, holder + " names " + role + " " + Num(id) + ", which is no person");
      return false;
    }
    if (id > personCount_) {
      f_.Add("person link", Kind::Error,
             holder + " names " + role + " " + Num(id) + ", past the last person (" + Num(personCount_) + ")", repair);
      return false;
    }
    return true;
  }
  // A link to a record of another file: true when it lies within the count.
  bool RecordLink(const std::string& holder, const char* what, int n, int count, const char* counted) {
    // 0 means no record and is no fault, but the caller must not follow it, hence false. With a
    // count of 10, the numbers 1 to 10 pass and 11 is reported.
    if (n == 0) return false;
    if (n < 0 || n > count) {
      f_.Add("record link", Kind::Error,
             holder + " names " + what + " " + Num(n) + (n < 0 ? ", which is no record" : ", past " + std::string(counted) + " " + Num(count)));
      return false;
    }
    return true;
  }

  void Persons() {
    // 0 marks a death record that nobody names yet; persons are numbered from 1.
    deathOwner_.assign(static_cast<size_t>(deathCount_) + 1, 0);
    for (int i = 1; i <= personCount_; ++i) {
      const PersonRecord& p = Person(i);
      const std::string who = "person " + Num(i);
      if (p.Id != i) f_.Add("person id", Kind::Error, who + " has the Id " + Num(p.Id));
      // A deletion leaves the parent links of the children: they are
      // still the children's parents.
      PersonLink(who, "father", p.FatherId, Repair::RebuildIndexes);
      PersonLink(who, "mother", p.MotherId, Repair::RebuildIndexes);
      const int d = p.DeathRecordNumber;
      if (RecordLink(who, "death record", d, deathCount_, "DeathCount")) {
        // The first person to name a record keeps it. If persons 3 and 7 both name record 5, the
        // owner stays 3, the finding names both, and Death later gives no date for person 7.
        int& owner = deathOwner_[static_cast<size_t>(d)];
        if (owner != 0) {
          f_.Add("shared death record", Kind::Error,
                 "persons " + Num(owner) + " and " + Num(i) + " both name death record " + Num(d));
        } else {
          owner = i;
          // The link back must agree. Deaths makes the check from the other side, for records
          // whose person does not name them.
          const int named = deaths_[static_cast<size_t>(d)].PersonId;
          if (named != i)
            f_.Add("death owner", Kind::Error,
                   who + " names death record " + Num(d) + ", which names person " + Num(named));
        }
      }
    }
  }

  void NoteChains() {
    // Notes for each line the person whose chain reached it, 0 for none. It is shared by the walks
    // of all persons, which is how crossing chains are found.
    noteChainOf_.assign(static_cast<size_t>(noteCount_) + 1, 0);
    notes_.resize(static_cast<size_t>(noteCount_) + 1);
    for (int n = 1; n <= noteCount_; ++n) notes_[static_cast<size_t>(n)] = not_.Get<NoteRecord>(n);
    for (int i = 1; i <= personCount_; ++i) {
      const int first = Person(i).FirstNote;
      const std::string who = "person " + Num(i);
      if (!RecordLink(who, "first note line", first, noteCount_, "NoteCount")) continue;
      int prev = 0;
      // The lambda is given a line and returns the next one, with 0 as the end of the chain. The
      // walk tells afterwards whether it ended, looped or left the range.
      const NoteChainEnd end = WalkNoteChain(first, noteCount_, [&](int n) {
        const NoteRecord& r = notes_[static_cast<size_t>(n)];
        int& chain = noteChainOf_[static_cast<size_t>(n)];
        // Another chain has been here. Returning 0 ends this walk, so a shared tail is told once
        // for the chain that runs into it and not for each of its lines.
        if (chain != 0) {
          f_.Add("crossed note chain", Kind::Error,
                 "the note chains of persons " + Num(chain) + " and " + Num(i) + " both reach note line " + Num(n));
          return 0;
        }
        chain = i;
        if (r.OwnerId != i)
          f_.Add("note owner", Kind::Error,
                 "note line " + Num(n) + " in the chain of " + who + " names person " + Num(r.OwnerId) + " as its owner");
        // The first line must name 0 as the one before it. In a chain 4, 9, 2 the back links have
        // to be 0, 4 and 9.
        if (r.PrevNote != prev)
          f_.Add("note back link", Kind::Error,
                 "note line " + Num(n) + " of " + who + " names line " + Num(r.PrevNote) + " as the one before it, not " +
                     Num(prev));
        // After the walk `prev` is the last line visited, the one whose link is at fault in the
        // loop and range findings below.
        prev = n;
        return static_cast<int>(r.NextNote);
      });
      if (end == NoteChainEnd::Loop) {
        f_.Add("note loop", Kind::Error,
               "the note chain of " + who + " loops: note line " + Num(prev) + " leads back to line " +
                   Num(notes_[static_cast<size_t>(prev)].NextNote));
      } else if (end == NoteChainEnd::Outside) {
        const int next = notes_[static_cast<size_t>(prev)].NextNote;
        f_.Add("record link", Kind::Error,
               "note line " + Num(prev) + " of " + who + " names the next line " + Num(next) +
                   (next < 0 ? ", which is no record" : ", past NoteCount " + Num(noteCount_)));
      }
    }
    // A line that no chain reaches belongs to nobody (a deletion sets its
    // owner to 0).
    for (int n = 1; n <= noteCount_; ++n) {
      const int owner = notes_[static_cast<size_t>(n)].OwnerId;
      // Reached lines had their owner compared during the walk, and an owner of 0 marks a line
      // that belongs to nobody, so what remains are lines that claim a person without being in the
      // chain.
      if (owner == 0 || noteChainOf_[static_cast<size_t>(n)] != 0) continue;
      const std::string line = "note line " + Num(n);
      if (!PersonLink(line, "owner", owner, Repair::None)) continue;
      if (IsDeleted(owner))
        f_.Add("deleted named", Kind::Error, line + " still names deleted person " + Num(owner) + " as its owner");
      else
        f_.Add("note owner", Kind::Error, line + " names person " + Num(owner) + ", whose note chain does not reach it");
    }
  }

  void Deaths() {
    // Goes from the records to the persons. If record 5 names person 3 and person 3 names no
    // record, Persons finds nothing wrong, and the fault shows here.
    for (int d = 1; d <= deathCount_; ++d) {
      const int owner = deaths_[static_cast<size_t>(d)].PersonId;
      const std::string rec = "death record " + Num(d);
      if (!PersonLink(rec, "person", owner, Repair::None)) continue;
      if (IsDeleted(owner))
        f_.Add("deleted named", Kind::Error, rec + " still names deleted person " + Num(owner));
      else if (Person(owner).DeathRecordNumber != d)
        f_.Add("death owner", Kind::Error,
               rec + " names person " + Num(owner) + ", whose death record is " + Num(Person(owner).DeathRecordNumber));
    }
  }

  // The husband and wife of a marriage or divorce.
  void Spouses(const std::string& rec, int husband, int wife, Repair repair) {
    // PersonLink comes first, so a number that is no person is reported as a bad link, and just a
    // number within the range is asked whether its person was deleted.
    for (auto [role, id] : {std::pair{"husband", husband}, std::pair{"wife", wife}})
      if (PersonLink(rec, role, id, repair) && IsDeleted(id))
        f_.Add("deleted named", Kind::Error, rec + " still names deleted person " + Num(id) + " as " + role);
  }

  void Marriages() {
    // 0 marks a divorce that no marriage names yet; Divorces reads the table afterwards.
    divorceOf_.assign(static_cast<size_t>(divorceCount_) + 1, 0);
    marriages_.resize(static_cast<size_t>(marriageCount_) + 1);
    for (int m = 1; m <= marriageCount_; ++m) {
      // The record is also kept in the table, which ChildIndex and Plausibility use later.
      const MarriageRecord r = marriages_[static_cast<size_t>(m)] = mar_.Get<MarriageRecord>(m);
      const std::string rec = "marriage " + Num(m);
      if (r.MarriageNumber != m) f_.Add("record number", Kind::Error, rec + " has the number " + Num(r.MarriageNumber));
      // Passes on the index rebuild as the repair, as a build sets a spouse past the last person
      // to 0.
      Spouses(rec, r.HusbandId, r.WifeId, Repair::RebuildIndexes);
      const int d = r.DivorceNumber;
      if (!RecordLink(rec, "divorce", d, divorceCount_, "DivorceCount")) continue;
      int& of = divorceOf_[static_cast<size_t>(d)];
      // The first marriage keeps the divorce, so a third one that names it is reported together
      // with the first again.
      if (of != 0)
        f_.Add("shared divorce", Kind::Error, "marriages " + Num(of) + " and " + Num(m) + " both name divorce " + Num(d));
      else
        of = m;
    }
  }

  void Divorces() {
    divorces_.resize(static_cast<size_t>(divorceCount_) + 1);
    for (int d = 1; d <= divorceCount_; ++d) {
      const DivorceRecord r = divorces_[static_cast<size_t>(d)] = div_.Get<DivorceRecord>(d);
      const std::string rec = "divorce " + Num(d);
      if (r.DivorceNumber != d) f_.Add("record number", Kind::Error, rec + " has the number " + Num(r.DivorceNumber));
      // The index build does not mend a divorce's links.
      Spouses(rec, r.HusbandId, r.WifeId, Repair::None);
      // Needs the table filled by Marriages; before that pass every divorce would look alone.
      if (divorceOf_[static_cast<size_t>(d)] == 0)
        f_.Add("lone divorce", Kind::Note, rec + " belongs to no marriage; nothing shows it");
    }
  }

  // The children index a build makes from the records as they are, in its
  // order: entries filed by the first 8 bytes, equal ones in the order
  // they are made, at most 65535 kept.
  std::vector<std::array<uint8_t, ChildIndexEntry::Length>> RebuiltChildIndex() const {
    std::vector<std::array<uint8_t, ChildIndexEntry::Length>> made;
    auto add = [&](int16_t first, int16_t second, int16_t year, int16_t month, int16_t day, int16_t kind,
                   int16_t number) {
      // Files the record under both persons, with the other one as the last field. Parents 3 and 5
      // make one entry under 3 that names 5 and one under 5 that names 3; with the mother unknown,
      // just the entry under 3 is made.
      for (auto [p1, p2] : {std::pair{first, second}, std::pair{second, first}})
        if (p1 > 0) made.push_back(Encode(ChildIndexEntry{p1, year, month, day, kind, number, p2}));
    };
    // Links past the last person are set to 0 by the build, in persons and
    // marriages but not in divorces.
    auto mended = [&](int16_t id) { return id > personCount_ ? int16_t{0} : id; };
    // Children come first, then marriages, then divorces, each by number. The stable sort keeps
    // this order among entries with equal keys, so it is part of the result.
    for (int i = 1; i <= personCount_; ++i) {
      // A deleted parent still counts as a parent: its number lies within the range, so its
      // children stay filed under it.
      const PersonRecord& p = Person(i);
      add(mended(p.FatherId), mended(p.MotherId), p.BirthYear, p.BirthMonth, p.BirthDay, ChildIndexEntry::ChildKind,
          p.Id);
    }
    for (int m = 1; m <= marriageCount_; ++m) {
      const MarriageRecord& r = marriages_[static_cast<size_t>(m)];
      const int16_t h = mended(r.HusbandId), w = mended(r.WifeId);
      // A marriage needs both spouses to be filed, while a child is filed under a single known
      // parent.
      if (h > 0 && w > 0)
        add(h, w, r.MarriageYear, r.MarriageMonth, r.MarriageDay, ChildIndexEntry::MarriageKind, r.MarriageNumber);
    }
    for (int d = 1; d <= divorceCount_; ++d) {
      const DivorceRecord& r = divorces_[static_cast<size_t>(d)];
      // The links are used as stored, so an entry may be filed under a number past the last
      // person; FirstChildEntries passes over such groups.
      if (r.HusbandId > 0 && r.WifeId > 0)
        add(r.HusbandId, r.WifeId, r.DivorceYear, r.DivorceMonth, r.DivorceDay, ChildIndexEntry::DivorceKind,
            r.DivorceNumber);
    }
    // Comparing the bytes as a big-endian number gives the same order as the memcmp in ChildIndex,
    // so a rebuilt index passes that check.
    std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) {
      return index_detail::BigEndian8(a.data()) < index_detail::BigEndian8(b.data());
    });
    // Cut after sorting, so the entries lost are those of the highest person numbers. The limit
    // can be reached: 32767 children with two known parents already make 65534 entries, before any
    // marriage.
    if (made.size() > kMostChildEntries) made.resize(kMostChildEntries);
    return made;
  }

  static std::string EntryText(const std::array<uint8_t, ChildIndexEntry::Length>& bytes) {
    // Gives text such as "child 12 under person 3" for the findings; a kind it does not know is
    // called a record.
    const ChildIndexEntry e = Decode<ChildIndexEntry>(bytes.data());
    const char* kind = e.FileKind == ChildIndexEntry::ChildKind      ? "child "
                       : e.FileKind == ChildIndexEntry::MarriageKind ? "marriage "
                       : e.FileKind == ChildIndexEntry::DivorceKind  ? "divorce "
                                                                     : "record ";
    return kind + Num(e.RecordNumber) + " under person " + Num(e.PId1);
  }

  // Compared with a rebuild in memory: the count, the order, the entries
  // (as a whole, since the order of equal keys is free) and every person's
  // FirstChildEntry.
  void ChildIndex() {
    const auto want = RebuiltChildIndex();
    const int count = counts_.ChildEntries();
    // A short file and a wrong count are told apart, and the second is reported just when the file
    // does hold the counted entries.
    if (count > ixc_.Records())
      f_.Add("child index", Kind::Error,
             ixc_.name + " holds " + Num(ixc_.Records()) + " whole entries but ChildIndexCount is " + Num(count),
             Repair::RebuildIndexes);
    else if (static_cast<size_t>(count) != want.size())
      f_.Add("child index", Kind::Error,
             "ChildIndexCount is " + Num(count) + " where a rebuild of the children index makes " + Num(want.size()) +
                 " entries",
             Repair::RebuildIndexes);
    std::vector<std::array<uint8_t, ChildIndexEntry::Length>> have(static_cast<size_t>(count));
    // Entries past the end of a short file come out as zeros, so they appear below as entries the
    // records do not make.
    for (int k = 1; k <= count; ++k) have[static_cast<size_t>(k - 1)] = ixc_.Raw<ChildIndexEntry::Length>(k);
    // Compares the 8 key bytes alone, so equal keys may stand in any order. The first misplaced
    // entry is enough, as one rebuild puts the whole index right.
    for (size_t k = 1; k < have.size(); ++k)
      if (std::memcmp(have[k - 1].data(), have[k].data(), 8) > 0) {
        f_.Add("child index", Kind::Error,
               "children index entry " + Num(static_cast<int64_t>(k) + 1) + " is out of order", Repair::RebuildIndexes);
        break;
      }
    // The usual case: the index is exactly the rebuilt one, so just the persons' links into it are
    // left to check.
    if (have == want) return FirstChildEntries(want);
    // Sorted by all their bytes, the two lists can be compared whatever order equal keys had. The
    // originals stay as they are, since FirstChildEntries needs the index order.
    auto sortedHave = have, sortedWant = want;
    std::sort(sortedHave.begin(), sortedHave.end());
    std::sort(sortedWant.begin(), sortedWant.end());
    std::vector<std::array<uint8_t, ChildIndexEntry::Length>> missing, extra;
    // Counts repeated entries: if the records make an entry twice and the index holds it once, one
    // is missing.
    std::set_difference(sortedWant.begin(), sortedWant.end(), sortedHave.begin(), sortedHave.end(),
                        std::back_inserter(missing));
    std::set_difference(sortedHave.begin(), sortedHave.end(), sortedWant.begin(), sortedWant.end(),
                        std::back_inserter(extra));
    if (!missing.empty())
      f_.Add("child index", Kind::Error,
             "the children index lacks " + Counted(static_cast<int64_t>(missing.size()), "entry", "entries") +
                 " that the records make (the first: " +
                 EntryText(missing.front()) + ")",
             Repair::RebuildIndexes);
    if (!extra.empty())
      f_.Add("child index", Kind::Error,
             "the children index holds " + Counted(static_cast<int64_t>(extra.size()), "entry", "entries") +
                 " that the records do not make (the first: " +
                 EntryText(extra.front()) + ")",
             Repair::RebuildIndexes);
    // Checked against the rebuilt index even when the stored one differs, so the numbers reported
    // are those a rebuild would store.
    FirstChildEntries(want);
  }

  // Where each group starts is the same in every order of equal keys.
  void FirstChildEntries(const std::vector<std::array<uint8_t, ChildIndexEntry::Length>>& want) {
    // 0 stands for a person under whom nothing is filed.
    std::vector<int> first(static_cast<size_t>(personCount_) + 1, 0);
    // A group starts where the first 2 bytes, the person's number, change. Entries under persons
    // 2, 2 and 5 give person 2 the entry 1 and person 5 the entry 3, counted from 1.
    for (size_t k = 0; k < want.size(); ++k) {
      const int16_t pid = Decode<ChildIndexEntry>(want[k].data()).PId1;
      if ((k == 0 || std::memcmp(want[k - 1].data(), want[k].data(), 2) != 0) && IsPerson(pid))
        first[static_cast<size_t>(pid)] = static_cast<int>(k) + 1;
    }
    for (int i = 1; i <= personCount_; ++i)
      if (Person(i).FirstChild() != first[static_cast<size_t>(i)])
        f_.Add("first child entry", Kind::Error,
               "person " + Num(i) + " has FirstChildEntry " + Num(Person(i).FirstChild()) +
                   " where the children index puts its first entry at " + Num(first[static_cast<size_t>(i)]),
               Repair::RebuildIndexes);
  }

  // Whether the index is what a rebuild makes, without sorting: each entry
  // is the key of the person it names, each person is named once, and the
  // entries are in order. Then it is the keys of all persons in order.
  bool PersonIndexIsRebuilt() const {
    // As many entries as persons, with no person named twice, means that all are named; the flags
    // save a search for each entry.
    std::vector<bool> named(static_cast<size_t>(personCount_) + 1, false);
    PersonKey last{};
    for (int k = 1; k <= personCount_; ++k) {
      const PersonKey e = ixp_.Raw<PersonIndexEntry::Length>(k);
      const int id = Decode<PersonIndexEntry>(e.data()).PersonId;
      // The person's number is tested before it is used as an index or to fetch the record, so the
      // order of these conditions matters.
      if (!IsPerson(id) || named[static_cast<size_t>(id)] || e != PersonKeyOf(Person(id)) || (k > 1 && e < last))
        return false;
      named[static_cast<size_t>(id)] = true;
      last = e;
    }
    return true;
  }

  // Compared with a rebuild in memory entry by entry: every entry is one
  // person's own, so the order is fixed.
  void PersonIndex() {
    // The check goes on after this, so the entries that are lacking also count as differing below.
    if (ixp_.Records() < personCount_)
      f_.Add("person index", Kind::Error,
             ixp_.name + " holds " + Num(ixp_.Records()) + " whole entries but PersonCount is " + Num(personCount_),
             Repair::RebuildIndexes);
    // Saves sorting all keys when the index is in order, which one pass over it can tell.
    if (PersonIndexIsRebuilt()) return;
    // Reached when something differs: now the right index is really made, to say how many entries
    // are wrong and which comes first.
    std::vector<PersonKey> want;
    want.reserve(static_cast<size_t>(personCount_));
    for (int i = 1; i <= personCount_; ++i) want.push_back(PersonKeyOf(Person(i)));
    std::sort(want.begin(), want.end());
    int wrong = 0, firstWrong = 0;
    // wrong++ is reached for differing entries alone and is 0 just at the first, which sets
    // firstWrong. Two neighbours that changed places make 2 wrong entries.
    for (int k = 1; k <= personCount_; ++k)
      if (ixp_.Raw<PersonIndexEntry::Length>(k) != want[static_cast<size_t>(k - 1)] && wrong++ == 0) firstWrong = k;
    if (wrong == 0) return;
    const auto idAt = [](const auto& bytes) { return Decode<PersonIndexEntry>(bytes.data()).PersonId; };
    const int held = idAt(ixp_.Raw<PersonIndexEntry::Length>(firstWrong));
    // If both entries name the same person, the key's other bytes are out of date; otherwise the
    // entry stands in the wrong place.
    const int rebuilt = idAt(want[static_cast<size_t>(firstWrong - 1)]);
    f_.Add("person index", Kind::Error,
           Counted(wrong, "persons index entry differs", "persons index entries differ") +
               " from a rebuild of the index (the first: entry " + Num(firstWrong) +
               (held == rebuilt ? ", of person " + Num(held) + ", holds another name or birth date"
                                : " is of person " + Num(held) + " where a rebuild puts person " + Num(rebuilt)) +
               ")",
           Repair::RebuildIndexes);
  }

  // The drivers the family's driver list names: a driver file must be a
  // plain file, and an entry must name a person of the family.
  void Drivers() {
    const std::string listName = FileName(extension::DriverList);
    FileKind kind = FileKind::Missing;
    if (fs_.KindOf(listName, kind) || kind != FileKind::Plain) return;  // told above
    FileBytes list = Named(listName, DriverNameRecord::Length);
    if (int e = ReadWhole(fs_, listName, list.bytes)) {
      f_.Add("unreadable file", Kind::Error, listName + " cannot be read: " + std::strerror(e));
      return;
    }
    std::set<std::string> seen;
    for (int k = 1; k <= list.Records(); ++k) {
      const std::string name = TrimRight(list.Get<DriverNameRecord>(k).Name);
      // A name is remembered before it is judged, so one that stands in the list several times,
      // good or bad, is dealt with once. Blank entries are passed over.
      if (name.empty() || !seen.insert(name).second) continue;
      if (!IsSafeFamilyName(name)) {
        f_.Add("driver name", Kind::Error, listName + " entry " + Num(k) + " holds no driver name");
        continue;
      }
      const std::string file = DriverFileName(name);
      // A driver whose file name is that of the list itself is skipped, as the list's records are
      // no driver entries. A listed driver without a file is no fault.
      if (file == listName || fs_.KindOf(file, kind) || kind == FileKind::Missing) continue;
      if (kind != FileKind::Plain) {
        f_.Add("driver file", Kind::Error, OddDriverFileText(fs_, file).value_or(file + " is not a plain file"));
        continue;
      }
      FileBytes driver = Named(file, DriverEntryRecord::Length);
      if (int e = ReadWhole(fs_, file, driver.bytes)) {
        f_.Add("unreadable file", Kind::Error, file + " cannot be read: " + std::strerror(e));
        continue;
      }
      // The records before FirstDriverEntry hold no entries, and the number reported leaves the
      // purpose records out of the count.
      for (int64_t r = FirstDriverEntry; r <= driver.Records(); ++r) {
        const DriverEntry entry = ParseDriverEntry(driver.Get<DriverEntryRecord>(r).Text);
        // Entries of other kinds name no person. A deleted person is accepted here, as just the
        // range is tested.
        if (entry.kind != DriverEntry::Person || (entry.id >= 1 && entry.id <= personCount_)) continue;
        f_.Add("driver entry", Kind::Error,
               "driver " + name + " entry " + Num(r - DriverPurposeRecords) + " names person " + Num(entry.id) +
                   (entry.id < 1 ? ", which is no person" : ", past the last person (" + Num(personCount_) + ")"));
      }
    }
  }

  // --- plausibility, from the stored dates of persons not deleted

  Date Birth(int id) const {
    const PersonRecord& p = Person(id);
    return {p.BirthMonth, p.BirthDay, p.BirthYear};
  }
  // The death of a person from its own death record; unknown without one.
  Date Death(int id) const {
    const int d = Person(id).DeathRecordNumber;
    // The record must be the one this person was first to claim and must name the person back. A
    // disputed record gives no date, so a faulty link does not cause warnings about dates as well.
    // The claims come from Persons.
    if (d < 1 || d > deathCount_ || deathOwner_[static_cast<size_t>(d)] != id) return {};
    const DeathRecord& r = deaths_[static_cast<size_t>(d)];
    if (r.PersonId != id) return {};
    return {r.DeathMonth, r.DeathDay, r.DeathYear};
  }
  bool Living(int id) const { return IsPerson(id) && !IsDeleted(id); }

  template <class MakeText>
  void Warn(const char* fault, MakeText make) {
    // Takes a function that makes the text, so the many texts of a family full of doubtful dates
    // are not built once the limit is reached.
    f_.AddMade(fault, Kind::Warning, make);
  }

  void Plausibility() {
    // Dates are gathered once, as a parent's are asked for again with each child. Deleted persons
    // keep unknown dates, which compare as 0 with everything.
    std::vector<Date> births(static_cast<size_t>(personCount_) + 1), deaths(births.size());
    for (int i = 1; i <= personCount_; ++i) {
      if (!Living(i)) continue;
      births[static_cast<size_t>(i)] = Birth(i);
      deaths[static_cast<size_t>(i)] = Death(i);
    }
    // These index without a check, so they are called for persons that passed Living.
    auto birth = [&](int id) { return births[static_cast<size_t>(id)]; };
    auto death = [&](int id) { return deaths[static_cast<size_t>(id)]; };
    for (int i = 1; i <= personCount_; ++i) {
      if (!Living(i)) continue;
      const auto who = [i] { return "person " + Num(i); };
      const Date b = birth(i), d = death(i);
      // A death in 1901 and a birth in 05/1901 give no warning, because the death does not state
      // its month.
      if (Before(d, b))
        Warn("death before birth", [&] { return who() + " died (" + d.Text() + ") before being born (" + b.Text() + ")"; });
      const PersonRecord& p = Person(i);
      // The last value is the years allowed after the parent's death: one for a father, none for a
      // mother. With a father who died in 03/1900, a birth in 02/1901 passes and one in 04/1901 is
      // reported.
      for (const auto& link : {std::tuple{"father", p.FatherId, 1}, std::tuple{"mother", p.MotherId, 0}}) {
        const char* role = std::get<0>(link);
        const int parent = std::get<1>(link), grace = std::get<2>(link);
        if (!Living(parent)) continue;
        const auto of = [&] { return std::string(role) + " " + Num(parent); };
        // A parent born 06/1880 turned 12 in 06/1892: a child of 05/1892 is reported, one dated
        // just 1892 is not.
        if (Before(b, birth(parent).PlusYears(12)))
          Warn("young parent", [&] {
            return who() + " was born (" + b.Text() + ") before " + of() + " (born " + birth(parent).Text() + ") was 12";
          });
        if (After(b, death(parent).PlusYears(grace)))
          Warn("born after death", [&] {
            return who() + " was born (" + b.Text() + ") " + (grace ? "more than a year " : "") + "after the death of " +
                   of() + " (" + death(parent).Text() + ")";
          });
      }
    }
    // Each person's marriages, to find a second one begun while the first
    // still stood.
    std::vector<std::vector<int>> marriagesOf(static_cast<size_t>(personCount_) + 1);
    for (int m = 1; m <= marriageCount_; ++m) {
      const MarriageRecord& r = marriages_[static_cast<size_t>(m)];
      // With an unknown year the two comparisons below give 0, and the marriage is not kept for
      // the search for overlaps.
      const Date md{r.MarriageMonth, r.MarriageDay, r.MarriageYear};
      for (const auto& link : {std::pair{"husband", r.HusbandId}, std::pair{"wife", r.WifeId}}) {
        const char* role = link.first;
        const int id = link.second;
        if (!Living(id)) continue;
        const auto of = [&] { return "marriage " + Num(m) + " (" + md.Text() + ") is "; };
        const auto spouse = [&] { return std::string(role) + " " + Num(id); };
        if (Before(md, birth(id).PlusYears(12)))
          Warn("young spouse", [&] { return of() + "before " + spouse() + " (born " + birth(id).Text() + ") was 12"; });
        if (After(md, death(id)))
          Warn("married after death", [&] { return of() + "after the death of " + spouse() + " (" + death(id).Text() + ")"; });
        // Bounds the pairs looked at further down to 64 times 64, or 4096, for a person.
        if (md.Known() && marriagesOf[static_cast<size_t>(id)].size() < kMostMarriagesCompared)
          marriagesOf[static_cast<size_t>(id)].push_back(m);
      }
    }
    auto dateOf = [&](int m) {
      const MarriageRecord& r = marriages_[static_cast<size_t>(m)];
      return Date{r.MarriageMonth, r.MarriageDay, r.MarriageYear};
    };
    for (int i = 1; i <= personCount_; ++i) {
      const std::vector<int>& ms = marriagesOf[static_cast<size_t>(i)];
      // Goes through the pairs in both orders, and the date test lets through just the one where
      // `a` is the earlier marriage. Two marriages whose dates do not tell which came first are
      // skipped both ways.
      for (int a : ms)
        for (int b : ms) {
          if (!Before(dateOf(a), dateOf(b))) continue;
          const MarriageRecord& first = marriages_[static_cast<size_t>(a)];
          // The other spouse of the earlier marriage, whose death would have ended it.
          const int spouse = first.HusbandId == i ? first.WifeId : first.HusbandId;
          const int divorce = first.DivorceNumber;
          // A divorce number outside the file counts as no divorce, so it cannot index past the
          // table.
          const bool divorced = divorce >= 1 && divorce <= divorceCount_;
          // Stays unknown when neither a divorce nor a spouse's death is known, and then no
          // warning follows.
          Date ended;
          // A divorce decides alone, even without a date. With marriages in 1900 and 1905, a
          // divorce in 1907 gives the warning, while one in 1903 or without a year gives none.
          if (divorced) {
            const DivorceRecord& r = divorces_[static_cast<size_t>(divorce)];
            ended = {r.DivorceMonth, r.DivorceDay, r.DivorceYear};
          } else if (Living(spouse)) {
            ended = death(spouse);
          }
          // Only a known end after the second marriage tells of two
          // spouses at once.
          if (After(ended, dateOf(b)))
            Warn("two spouses", [&] {
              return "person " + Num(i) + " married again in marriage " + Num(b) + " (" + dateOf(b).Text() +
                     ") while marriage " + Num(a) + " still stood (" + (divorced ? "divorced " : "spouse died ") +
                     ended.Text() + ")";
            });
        }
    }
  }

  FileSystem& fs_;
  const std::string family_;
  Findings f_;
  // The settings in fig_ are read to find out whether they can be; no pass looks into them.
  FileBytes srt_, cnt_, per_, not_, mar_, div_, det_, ixp_, ixc_, fig_;
  SortRecord sort_;
  CountsRecord counts_;
  // As CheckCount returned them: not negative, but possibly more than the file holds.
  int personCount_ = 0, noteCount_ = 0, marriageCount_ = 0, divorceCount_ = 0, deathCount_ = 0;
  std::vector<PersonRecord> persons_;  // by Id, from 1
  // By Id like persons_, worked out once when the records are loaded.
  std::vector<bool> deleted_;
  std::vector<DeathRecord> deaths_;
  std::vector<NoteRecord> notes_;
  std::vector<MarriageRecord> marriages_;
  std::vector<DivorceRecord> divorces_;
  std::vector<int> deathOwner_;   // the person naming each death record
  std::vector<int> noteChainOf_;  // the person whose chain reaches each note line
  std::vector<int> divorceOf_;    // the marriage naming each divorce
};

}  // namespace

FamilyCheck CheckFamily(FileSystem& fs, const std::string& familyName) { return Checker(fs, familyName).Run(); }

// Gives the letter of the program's option that mends the fault. 0 for none lets FindingLine use
// the result as a condition.
char RepairOption(CheckFinding::Repair repair) {
  switch (repair) {
    case Repair::RebuildIndexes: return 'S';
    case Repair::RecordCounts: return 'X';
    case Repair::None: break;
  }
  return 0;
}

// A PersonCount of -1 gives "error: PersonCount is -1; option X repairs it"; without a repair the
// line ends after the text.
std::string FindingLine(const CheckFinding& f) {
  const char* kind = f.kind == Kind::Error ? "error: " : f.kind == Kind::Warning ? "warning: " : "note: ";
  std::string line = kind + f.text;
  if (const char option = RepairOption(f.repair)) line += std::string("; option ") + option + " repairs it";
  return line;
}

}  // namespace kithly
