#include "store/ancestor_slots.h"

namespace kithly {
namespace {

void Place(Store& s, AncestorSlot& slot, int id) {
  slot.id = id >= 1 ? id : 0;
  slot.read = slot.id >= 1 && slot.id <= s.Counts.PersonCount;
  if (slot.read) ReadPersonWithDeath(s, slot.id, slot.person, slot.death);
}

}  // namespace

AncestorTable PlaceAncestors(Store& s, int rootId) {
  AncestorTable table;
  for (int k : AncestorsDepthFirst) {
    AncestorSlot& here = table.slot[static_cast<size_t>(k)];
    if (k == 1) Place(s, here, rootId);
    if (!here.read || k > AncestorTable::LastWithParents) continue;
    Place(s, table.slot[static_cast<size_t>(2 * k)], here.person.FatherId);
    Place(s, table.slot[static_cast<size_t>(2 * k + 1)], here.person.MotherId);
  }
  return table;
}

}  // namespace kithly
