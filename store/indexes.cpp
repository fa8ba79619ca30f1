#include "store/indexes.h"

namespace kithly {
void BuildPersonIndex(Store&) {}
void BuildChildIndex(Store&) {}
void MakeOldPersonKey(Store&) {}
void MakeNewPersonKey(Store&) {}
void AppendPersonIndexEntry(Store&) {}
void RepositionPersonIndexEntry(Store&) {}
PersonKey PersonKeyOf(const PersonRecord& p) { return Encode(PersonIndexEntry{p.Surname, p.GivenNames, p.BirthYear, p.BirthMonth, p.BirthDay, p.Id}); }
}  // namespace kithly
