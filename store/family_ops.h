#pragma once
#include <cstdint>

#include "store/store.h"

namespace kithly {

// The operations that change a family: the index-currency flags, adding and
// deleting persons, adding note lines, and saving a marriage with its
// divorce. They work in the
// store's shared record buffers and write through the open family files;
// the screens ask and show, and call these for every write.
//
// "Written" below means handed to the file, not synced: a write is on disk
// once the file is closed (CloseFamilyFiles, or a Close of its own).

// --- Index-currency flags (record 1 of .SRT) ----------------------------------

// Sets ChildIndexCurrent (and with personIndexToo PersonIndexCurrent) of sort
// to `current`, in memory only.
void SetIndexFlags(SortRecord& sort, int16_t current, bool personIndexToo);

// ChildIndexCurrent 0 in s.Sort, and s.Sort written at once: one write, so a
// crash leaves the flag as it was or out of date. Called before the change
// that puts the children index out of date is written.
void MarkChildIndexOutOfDate(Store& s);
// The same for PersonIndexCurrent.
void MarkPersonIndexOutOfDate(Store& s);
// Both flags and the reserved word after PersonIndexCurrent 0 in s.Sort, and
// s.Sort written at once (one write), before a deletion writes anything else.
void MarkDeletionStarted(Store& s);

// Reads record 1 of .SRT into s.Sort, sets ChildIndexCurrent (and with
// personIndexToo PersonIndexCurrent) to `current`, writes it and closes .SRT,
// which syncs it; .SRT opens again when next used. A rebuild is framed by a
// write of 0 before it changes anything and of 1 once its files are in
// place, so that a rebuild cut short leaves the indexes marked out of date.
void WriteIndexFlags(Store& s, int16_t current, bool personIndexToo);

// --- Persons -----------------------------------------------------------------

// Status D or d: the person is to be deleted, or its deletion was cut short.
bool MarkedForDeletion(const PersonRecord& p);

// Reads the counts record and appends a new, empty person in s.Person with,
// while the deaths file has room, an empty death record in s.Death (without
// room the person has none: DeathRecordNumber 0). Writes the counts record
// (both counts raised), then the person, then the death record: a crash
// after the counts leaves records counted that are not written yet (they
// read as zero bytes). False, with nothing written and s.Person blank (Id 0), when the
// persons file holds MaxRecordsPerFile records.
bool AppendPerson(Store& s);

// Reads the counts record and gives s.Person (which has none) a new, empty
// death record in s.Death. Writes the counts record, then the person with
// its DeathRecordNumber, then the death record: a crash after the counts
// leaves a death record counted that no person names. False, with nothing
// written, when the deaths file is full.
bool AddDeathRecord(Store& s);

// Writes the current person after an edit: s.Person, its death record from
// s.Death, and its persons index entry. With `deleting` the person is then
// deleted (DeletePerson). In order: the sort record with both flags 0 (only
// when deleting); a persons index entry for a person added since the index
// was last filled (when s.Counts.PersonCount is above indexedPersonCount,
// which then becomes it); the person; the deletion; the persons index entry
// moved to the person's new key when it changed; the death record; then
// every family file is closed (synced) and opened again. A crash before the
// entry is moved leaves it under the person's old key: an edit of the
// names marks the persons index out of date before this is called, an
// edit of the birth date only the children index.
void SavePerson(Store& s, bool deleting, int16_t& indexedPersonCount);

// Deletes person `id` (nothing for an Id below 1), in this order: the sort
// record with both flags 0; the person with status "D" (unless it has D or
// d already); each line of its note chain with OwnerId 0, followed through
// lines 1 to NoteCount and never twice through one; its death record with
// PersonId 0 (when within DeathCount); every marriage, then every divorce,
// that names it as husband or wife, with that Id 0; last the person blanked
// but for its Id. A crash at any point leaves the indexes marked out of date
// and the person whole, marked "D" or blank; deleting it again finishes the
// work, since the links already cleared are simply met again. Reads into and
// leaves s.Person, s.Note, s.Death, s.Marriage and s.Divorce.
void DeletePerson(Store& s, int id);

// --- Notes ---------------------------------------------------------------------

// Reads the counts record and appends a blank note line for s.Person, left
// in s.Note: after line `after` (whose record is in s.Note) when the person
// has lines, otherwise as its first line. Writes the counts record
// (NoteCount raised), then line `after` linked to the new line, or the
// person with FirstNote naming it, then the new line: a crash after the
// counts leaves a line counted that is not written yet (it reads as zero
// bytes), and one after the link a chain that leads to it. Returns the new
// line's number; 0, with nothing written, when the notes file holds
// MaxRecordsPerFile records.
int AddNoteLine(Store& s, int after);

// --- Marriages and divorces --------------------------------------------------

// Writes the marriage in s.Marriage and, when it has one, its divorce in
// s.Divorce. marriageAdded: s.Marriage is a new marriage, numbered here;
// divorceAdded: s.Divorce is a new divorce of it, numbered and linked here
// (m.DivorceNumber). In order: the sort record with ChildIndexCurrent 0 when
// the new divorce names both spouses; the counts record with DivorceCount
// raised (new divorce); the counts record with MarriageCount raised (new
// marriage); the divorce; the marriage; then every family file is closed
// (synced) and opened again. A crash after a count leaves a record counted
// that is not written yet (it reads as zero bytes), or a divorce that no
// marriage names yet.
void SaveMarriage(Store& s, bool marriageAdded, bool divorceAdded);

}  // namespace kithly
