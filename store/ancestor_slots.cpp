/*
 * Fills the table outward from the root, since a slot has to be read before its parents' Ids can
 * be taken from it.
 */
#include "store/ancestor_slots.h"

namespace kithly {

AncestorTable PlaceAncestors(const FamilyView& family, int rootId) {
  AncestorTable table;
  for (int k : AncestorsDepthFirst) {
    AncestorSlot& here = table.slot[static_cast<size_t>(k)];
    if (k == 1) family.ReadNamedPerson(rootId, here);
    // Slot 7 still fills 14 and 15; slot 8 would need 16, past the array's end.
    if (!here.read || k > AncestorTable::LastWithParents) continue;
    family.ReadNamedPerson(here.person.FatherId, table.slot[static_cast<size_t>(2 * k)]);
    family.ReadNamedPerson(here.person.MotherId, table.slot[static_cast<size_t>(2 * k + 1)]);
  }
  return table;
}

}  // namespace kithly
