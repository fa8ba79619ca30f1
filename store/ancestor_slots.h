#pragma once
// The four generations of ancestors of one person as an ancestor table, the
// one placement that the family tree screen and the printed tree share.
#include <array>

#include "store/family_view.h"

namespace kithly {

// One place of the table and the person it holds, read into records of its
// own; an Id above PersonCount is kept but not read.
using AncestorSlot = NamedPerson;

// Slot 1 is the person, the father of slot k is slot 2k and the mother slot
// 2k + 1: slots 2 and 3 the parents, 4 to 7 the grandparents, 8 to 15 the
// great-grandparents.
struct AncestorTable {
  static constexpr int Slots = 15;
  // The slots whose parents have a place in the table.
  static constexpr int LastWithParents = Slots / 2;
  std::array<AncestorSlot, Slots + 1> slot;  // slot[0] is not used
  const AncestorSlot& operator[](int k) const { return slot[static_cast<size_t>(k)]; }
};

// The generation of slot k: 0 for the person, 3 for the great-grandparents.
constexpr int GenerationOf(int k) { return k >= 8 ? 3 : k >= 4 ? 2 : k >= 2 ? 1 : 0; }

// The slots depth first, each person before the father's line and the
// father's line before the mother's.
inline constexpr std::array<int, AncestorTable::Slots> AncestorsDepthFirst{1, 2, 4, 8, 9, 5, 10, 11,
                                                                           3, 6, 12, 13, 7, 14, 15};

// Places rootId and its ancestors, read from the persons file within the
// in-memory PersonCount. Only a person who was read is followed to his
// parents, so the table is bounded whatever the links say (a person who is
// his own ancestor simply takes several places).
AncestorTable PlaceAncestors(const FamilyView& family, int rootId);

}  // namespace kithly
