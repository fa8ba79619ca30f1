#pragma once
#include <memory>
#include <string>

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/record_file.h"
#include "store/records.h"

namespace kithly {

// The ten files of the open family.
struct FamilyFiles {
  FamilyFiles(FileSystem& fs, ErrorSink& errors, const std::string& familyName);
  RecordFile SRT, CNT, PER, NOT, MAR, DIV, DET, IXP, IXC, FIG;
  template <class F>
  void ForEach(F&& f) {
    for (RecordFile* r : {&SRT, &CNT, &PER, &NOT, &MAR, &DIV, &DET, &IXP, &IXC, &FIG}) f(*r);
  }
};

// Working memory of the two index builds, each known only to its own file
// (store/person_index.cpp, store/child_index.cpp), which also says how it is
// deleted.
struct PersonIndexScratch;
struct ChildIndexScratch;
struct IndexScratchDeleter {
  void operator()(PersonIndexScratch* p) const;
  void operator()(ChildIndexScratch* p) const;
};

// The family database state: the open file set and the program-wide record
// buffers.
struct Store {
  Store(FileSystem& fs, ErrorSink& errors) : fs(fs), errors(errors) {}

  FileSystem& fs;
  ErrorSink& errors;

  std::string FamilyName;             // base of the family's file names
  std::unique_ptr<FamilyFiles> files;  // null while no family is open

  // The shared record buffers, which the operations that change
  // the family (entry screens, index builds, counts updates) read into and
  // write from. Code that only reads - the screens that show, the printed
  // sheets, the reports, the export - reads into records of its own (through
  // FamilyView, store/family_view.h), never into these shared buffers.
  SortRecord Sort;
  CountsRecord Counts;
  SettingsRecord Settings;
  PersonRecord Person, Person2;  // current and second person
  NoteRecord Note;
  MarriageRecord Marriage;
  DivorceRecord Divorce;
  DeathRecord Death, Death2;  // of the current and the second person
  ChildIndexEntry ChildEntry;
  PersonIndexEntry IndexEntry;
  PersonKey OldKey{}, NewKey{};
  // Set when the last children index build had to stop at 65535 entries.
  bool ChildIndexCut = false;

  // The index builds' working memory, made at the first build and kept for
  // the next ones: fresh memory is slow to touch. Only the builds use it.
  std::unique_ptr<PersonIndexScratch, IndexScratchDeleter> personIndexScratch;
  std::unique_ptr<ChildIndexScratch, IndexScratchDeleter> childIndexScratch;
};

// Opens the ten files of FamilyName, creating any that are missing.
void OpenFamilyFiles(Store& s);
// Syncs the data of those written since they were last synced, and closes
// them.
void CloseFamilyFiles(Store& s);

void BlankPersonRecord(PersonRecord& p);
void BlankDeathRecord(DeathRecord& d);
inline void BlankPersonRecord(Store& s) { BlankPersonRecord(s.Person); }
inline void BlankDeathRecord(Store& s) { BlankDeathRecord(s.Death); }
inline void BlankSecondDeathRecord(Store& s) { BlankDeathRecord(s.Death2); }
// The trimmed surname, ", " and the trimmed given names.
std::string PersonNameText(const PersonRecord& p);

// Raises a count for a record about to be appended and returns the new
// record's number. A damaged, negative count is taken as 0, so no record is
// ever appended below record 1.
int16_t RaiseCount(int16_t& count);
// The number the next appended record would get.
inline int16_t NextRecordNumber(int16_t count) { return static_cast<int16_t>((count < 0 ? 0 : count) + 1); }

// Whole-record reads and writes by record number.
template <class R>
void ReadRecord(RecordFile& f, int n, R& r) {
  std::array<uint8_t, R::Length> b;
  f.Read(n, b.data());
  r = Decode<R>(b.data());
}
template <class R>
void WriteRecord(RecordFile& f, int n, const R& r) {
  auto b = Encode(r);
  f.Write(n, b.data());
}

void ReadSort(Store& s);
void WriteSort(Store& s);
// A negative count read from the file is taken as the number of whole
// records in its file.
void ReadCounts(Store& s);
void WriteCounts(Store& s);
void ReadSettings(Store& s);
void WriteSettings(Store& s);
void ReadPerson(Store& s, int id, PersonRecord& p);
void WritePerson(Store& s, const PersonRecord& p);  // as record p.Id
void ReadDeath(Store& s, int n, DeathRecord& d);
void WriteDeath(Store& s, int n, const DeathRecord& d);
void ReadNote(Store& s, int n, NoteRecord& r);
void WriteNote(Store& s, int n, const NoteRecord& r);
void ReadMarriage(Store& s, int n, MarriageRecord& r);
void WriteMarriage(Store& s, int n, const MarriageRecord& r);
void ReadDivorce(Store& s, int n, DivorceRecord& r);
void WriteDivorce(Store& s, int n, const DivorceRecord& r);
void ReadChildEntry(Store& s, int n, ChildIndexEntry& e);
void ReadIndexEntry(Store& s, int n, PersonIndexEntry& e);

// Reads a person into a slot: the death slot is blanked first and the death
// record read only when the person has one.
void ReadPersonWithDeath(Store& s, int id, PersonRecord& p, DeathRecord& d);
// Makes p and d the current person (Person and Death) that the entry
// screens work on.
inline void SetCurrentPerson(Store& s, const PersonRecord& p, const DeathRecord& d) {
  s.Person = p;
  s.Death = d;
}

// The last children index entry a walk may read: the in-memory count, and
// never past the end of the index file (beyond it every entry reads as
// zeros).
int ChildIndexEnd(Store& s);

// A person that an entry or a link names, read into records of its own.
struct NamedPerson {
  int id = 0;         // the Id named; 0 when below 1 (unknown)
  bool read = false;  // 1 to PersonCount; an Id above it is shown as its number only
  PersonRecord person;
  DeathRecord death;  // blank when the person has no death record
  bool Known() const { return id >= 1; }
  // The Id to show: the record's own once read.
  int ShownId() const { return read ? person.Id : id; }
  // The name text, empty for a person not read.
  std::string Name() const { return read ? PersonNameText(person) : std::string(); }
};
// Reads the person `id` names, with the death record, when the Id lies
// within s.Counts.PersonCount; otherwise leaves the records blank.
void ReadNamedPerson(Store& s, int id, NamedPerson& p);

// The file names of a family.
std::string FamilyFileName(const std::string& familyName, const char* extension);

}  // namespace kithly
