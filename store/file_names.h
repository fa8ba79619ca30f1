#pragma once
// The extensions of a family's files: each file's name is the family's name
// and one of these (FamilyFileName).
#include <array>

namespace kithly {
namespace extension {

inline constexpr char Sort[] = ".SRT";
inline constexpr char Counts[] = ".CNT";
inline constexpr char Persons[] = ".PER";
inline constexpr char Notes[] = ".NOT";
inline constexpr char Marriages[] = ".MAR";
inline constexpr char Divorces[] = ".DIV";
inline constexpr char Deaths[] = ".DET";
inline constexpr char PersonIndex[] = ".IXP";
inline constexpr char ChildIndex[] = ".IXC";
inline constexpr char Settings[] = ".FIG";
// Beside the ten files: the family's driver list and its lock file.
inline constexpr char DriverList[] = ".DRI";
inline constexpr char Lock[] = ".LCK";
// The working names of the family's files while they are being made: a
// whole-family save (the import) writes NAME.import.PER and the others
// with its marker NAME.import.DONE, and an index rebuild writes the new
// index as the index's name and ".NEW" (NAME.IXP.NEW, NAME.IXC.NEW).
inline constexpr char SaveTemporary[] = ".import";
inline constexpr char SaveMarker[] = ".DONE";
inline constexpr char Rebuilt[] = ".NEW";

}  // namespace extension

// The ten files of a family, in the order FamilyFiles holds them. A save
// puts them in place in this order, and the check of a family's files
// names the first that is not a plain file in it.
inline constexpr std::array<const char*, 10> FamilyFileExtensions = {
    extension::Sort,     extension::Counts, extension::Persons,     extension::Notes,      extension::Marriages,
    extension::Divorces, extension::Deaths, extension::PersonIndex, extension::ChildIndex, extension::Settings};

}  // namespace kithly
