/*
 * Carries out the changes to a family in the store's shared buffers, in an order that lets work
 * cut short be recognised or repeated. Adding raises a count in s.Counts and writes it before the
 * record it numbers; deleting marks the indexes out of date, clears the links to the person and
 * blanks the person last. Since the buffers are shared, each operation relies on what its caller
 * left in them and may leave other records there.
 */
#include "store/family_ops.h"

#include <algorithm>
#include <cstdint>

#include "store/note_chain.h"
#include "store/person_index.h"

namespace kithly {

namespace {

// A new, blank death record for s.Person in s.Death, its number taken from
// s.Counts.DeathCount.
void LinkNewDeathRecord(Store& s) {
  BlankDeathRecord(s);
  s.Person.DeathRecordNumber = RaiseCount(s.Counts.DeathCount);
  s.Death.PersonId = s.Person.Id;
}

bool DeathsFull(const Store& s) { return s.Counts.DeathCount >= HighestRecordNumber; }

// Clears `id` where it stands as husband or wife in records 1 to count of a
// marriage or divorce file, writing back only the records that named it.
template <class Record>
void ClearSpouse(Store& s, int id, int count, Record& r, void (*read)(Store&, int, Record&),
                 void (*write)(Store&, int, const Record&)) {
  for (int i = 1; i <= count; ++i) {
    read(s, i, r);
    // Noted before the fields are cleared, as the test would fail afterwards. `r` is a shared
    // buffer and ends up holding the last record read.
    bool named = r.HusbandId == id || r.WifeId == id;
    if (r.HusbandId == id) r.HusbandId = 0;
    if (r.WifeId == id) r.WifeId = 0;
    if (named) write(s, i, r);
  }
}

}  // namespace

bool MarkedForDeletion(const PersonRecord& p) { return p.Status == "D" || p.Status == "d"; }

void SetIndexFlags(SortRecord& sort, int16_t current, bool personIndexToo) {
  sort.ChildIndexCurrent = current;
  if (personIndexToo) sort.PersonIndexCurrent = current;
}

void MarkChildIndexOutOfDate(Store& s) {
  s.Sort.ChildIndexCurrent = 0;
  WriteSort(s);
}

void MarkPersonIndexOutOfDate(Store& s) {
  s.Sort.PersonIndexCurrent = 0;
  WriteSort(s);
}

void MarkDeletionStarted(Store& s) {
  SetIndexFlags(s.Sort, 0, true);
  s.Sort.Reserved2 = 0;
  WriteSort(s);
}

void WriteIndexFlags(Store& s, int16_t current, bool personIndexToo) {
  // Read first so that the record's other fields are written back unchanged.
  ReadSort(s);
  SetIndexFlags(s.Sort, current, personIndexToo);
  WriteSort(s);
  s.files->SRT.Close();
}

bool AppendPerson(Store& s) {
  ReadCounts(s);
  if (s.Counts.PersonCount >= MaxRecordsPerFile) {
    s.Person = PersonRecord{};
    return false;
  }
  BlankPersonRecord(s);
  s.Person.Id = RaiseCount(s.Counts.PersonCount);
  // Asked once, before the count is raised: when the new record takes the last place, DeathsFull
  // turns true, and asking again below would leave that record unwritten.
  const bool deathRoom = !DeathsFull(s);
  if (deathRoom) {
    LinkNewDeathRecord(s);
  } else {
    BlankDeathRecord(s);
  }
  WriteCounts(s);
  WritePerson(s, s.Person);
  if (deathRoom) WriteDeath(s, s.Person.DeathRecordNumber, s.Death);
  return true;
}

bool AddDeathRecord(Store& s) {
  ReadCounts(s);
  if (DeathsFull(s)) return false;
  LinkNewDeathRecord(s);
  WriteCounts(s);
  WritePerson(s, s.Person);
  WriteDeath(s, s.Person.DeathRecordNumber, s.Death);
  return true;
}

void SavePerson(Store& s, bool deleting, int16_t& indexedPersonCount) {
  if (deleting) MarkDeletionStarted(s);
  // With 40 persons indexed and a count of 41, one entry is appended and the indexed count becomes
  // 41. For a person already indexed, s.OldKey must still hold the key from before the edit, as
  // nothing here sets it.
  if (s.Counts.PersonCount > indexedPersonCount) {
    indexedPersonCount = s.Counts.PersonCount;
    MakeNewPersonKey(s);
    MakeOldPersonKey(s);
    AppendPersonIndexEntry(s);
  }
  WritePerson(s, s.Person);
  // DeletePerson reads the person back from the file, so the edited record has to be written
  // before it.
  if (deleting) DeletePerson(s, s.Person.Id);
  MakeNewPersonKey(s);
  if (s.NewKey != s.OldKey) RepositionPersonIndexEntry(s);
  // After a deletion s.Person is blank and names no death record, so this write is skipped.
  if (s.Person.DeathRecordNumber > 0) WriteDeath(s, s.Person.DeathRecordNumber, s.Death);
  CloseFamilyFiles(s);
  OpenFamilyFiles(s);
}

void DeletePerson(Store& s, int id) {
  if (id < 1) return;
  MarkDeletionStarted(s);

  ReadPerson(s, id, s.Person);
  // WritePerson gets no record number, so the Id must be right even if the record read back as
  // zero bytes.
  s.Person.Id = static_cast<int16_t>(id);
  if (!MarkedForDeletion(s.Person)) {
    s.Person.Status = "D";
    WritePerson(s, s.Person);
  }

  // Only OwnerId is cleared; NextNote stays, so a repeated deletion can follow the same chain.
  WalkNoteChain(s.Person.FirstNote, s.Counts.NoteCount, [&](int n) {
    ReadNote(s, n, s.Note);
    s.Note.OwnerId = 0;
    WriteNote(s, n, s.Note);
    return s.Note.NextNote;
  });

  int deathNumber = s.Person.DeathRecordNumber;
  if (deathNumber >= 1 && deathNumber <= s.Counts.DeathCount) {
    ReadDeath(s, deathNumber, s.Death);
    s.Death.PersonId = 0;
    WriteDeath(s, deathNumber, s.Death);
  }

  ClearSpouse(s, id, s.Counts.MarriageCount, s.Marriage, ReadMarriage, WriteMarriage);
  ClearSpouse(s, id, s.Counts.DivorceCount, s.Divorce, ReadDivorce, WriteDivorce);

  // Comes last because FirstNote and DeathRecordNumber, which a repeated deletion starts from, are
  // lost here.
  BlankPersonRecord(s);
  WritePerson(s, s.Person);
}

int AddNoteLine(Store& s, int after) {
  ReadCounts(s);
  if (s.Counts.NoteCount >= MaxRecordsPerFile) return 0;
  int added = RaiseCount(s.Counts.NoteCount);
  WriteCounts(s);
  int lineNumber = 1;
  int prev = 0;
  if (s.Person.FirstNote != 0) {
    // The number follows that of line `after`, 3 giving 4, and stops at 32767, the most the field
    // holds.
    lineNumber = std::min<int>(s.Note.LineNumber + 1, INT16_MAX);
    s.Note.NextNote = static_cast<int16_t>(added);
    WriteNote(s, after, s.Note);
    prev = after;
  } else {
    s.Person.FirstNote = static_cast<int16_t>(added);
    WritePerson(s, s.Person);
  }
  // The buffer held line `after` until now, so that line had to be written first. The new line
  // ends the chain, so `after` must be its last line.
  s.Note = NoteRecord{};
  s.Note.OwnerId = s.Person.Id;
  s.Note.LineNumber = static_cast<int16_t>(lineNumber);
  s.Note.PrevNote = static_cast<int16_t>(prev);
  s.Note.NextNote = 0;
  WriteNote(s, added, s.Note);
  return added;
}

void SaveMarriage(Store& s, bool marriageAdded, bool divorceAdded) {
  MarriageRecord& m = s.Marriage;
  // A new divorce of two persons is filed under both in the children
  // index, which is marked out of date before anything is written.
  if (divorceAdded && s.Divorce.HusbandId > 0 && s.Divorce.WifeId > 0) MarkChildIndexOutOfDate(s);
  if (divorceAdded) {
    RaiseCount(s.Counts.DivorceCount);
    WriteCounts(s);
    m.DivorceNumber = s.Counts.DivorceCount;
    s.Divorce.DivorceNumber = s.Counts.DivorceCount;
  }
  if (marriageAdded) {
    RaiseCount(s.Counts.MarriageCount);
    WriteCounts(s);
    m.MarriageNumber = s.Counts.MarriageCount;
  }
  // An existing divorce is rewritten too, so s.Divorce must hold it even when only the marriage
  // changed.
  if (m.DivorceNumber > 0) WriteDivorce(s, m.DivorceNumber, s.Divorce);
  WriteMarriage(s, m.MarriageNumber, m);
  CloseFamilyFiles(s);
  OpenFamilyFiles(s);
}

}  // namespace kithly
