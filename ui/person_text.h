#pragma once
#include <cstddef>
#include <string>

#include "store/records.h"

namespace kithly {

// How screens and printed pages show a person: the Id tag, the names and the
// dates. They format plain records, so a screen or sheet that reads persons
// into records of its own formats them the same way.

// "(12) ": how a person or a record number is tagged.
std::string IdTag(long id);
// "(12": the tag without its closing part.
std::string OpenIdTag(long id);
// The person text: "(12) SMITH, JOHN", the trimmed surname and given names.
std::string PersonText(const PersonRecord& p);
// The name text ("SMITH, JOHN") put into a 40-column field and cut to width.
std::string NameText(const PersonRecord& p, size_t width);
// The birth date as a 10-character date text.
std::string BirthDateText(const PersonRecord& p);
// The death date as a 10-character date text.
std::string DeathDateText(const DeathRecord& d);
// " (Married 1879)" or " (Divorced 1885)", the year in four columns: what
// follows a spouse's name in the family group lists.
std::string UnionYearText(const ChildIndexEntry& e);
// A person counts as dead when the death year is known.
inline bool HasDied(const DeathRecord& d) { return d.DeathYear > 0; }

}  // namespace kithly
