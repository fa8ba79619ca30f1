#include "store/ancestor_slots.h"

namespace kithly {

AncestorTable PlaceAncestors(Store& s, int rootId) {
  AncestorTable table;
  for (int k : AncestorsDepthFirst) {
    AncestorSlot& here = table.slot[static_cast<size_t>(k)];
    if (k == 1) ReadNamedPerson(s, rootId, here);
    if (!here.read || k > AncestorTable::LastWithParents) continue;
    ReadNamedPerson(s, here.person.FatherId, table.slot[static_cast<size_t>(2 * k)]);
    ReadNamedPerson(s, here.person.MotherId, table.slot[static_cast<size_t>(2 * k + 1)]);
  }
  return table;
}

}  // namespace kithly
