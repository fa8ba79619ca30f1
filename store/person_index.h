#pragma once
#include "store/store.h"

namespace kithly {

// The persons index (.IXP): one entry per person, in the order of the 38
// entry bytes, built whole and kept in order entry by entry.

// Rebuilds .IXP from the persons file, in the order of the 38 entry bytes
// (equal entries in person order). The new file is written under another
// name and put in the place of the old one when whole. Reads the counts
// record into s.Counts; the person buffers are left as they are.
void BuildPersonIndex(Store& s);
// Keys of the current person (s.Person): the old key when it is loaded, the
// new key (and s.IndexEntry) before it is saved.
void MakeOldPersonKey(Store& s);
void MakeNewPersonKey(Store& s);
// Files s.IndexEntry for a person just added, after all entries equal to it.
void AppendPersonIndexEntry(Store& s);
// Replaces the old key's entry by the new key and moves it to its place.
// When the old key is not in the index, the index is rebuilt.
void RepositionPersonIndexEntry(Store& s);

// The 38 bytes an index entry is compared by, for a person.
PersonKey PersonKeyOf(const PersonRecord& p);

}  // namespace kithly
