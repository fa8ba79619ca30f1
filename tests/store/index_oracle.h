#pragma once
#include "store/store.h"

namespace kithly::test {

// The two index builds done the plain way, record by record, with a stable
// sort in place of the gap sort: what the fast builds (BuildPersonIndex,
// BuildChildIndex) must write, byte for byte, and leave in the store's
// buffers. Where the order is not fixed by the keys they make the choice the
// fast builds document: equal children
// index entries stay in the order they were made, negative links make no
// entry, entries past 65535 are left out, and a group of a PId1 beyond
// PersonCount (an unrepaired divorce link) gives no person a FirstChildEntry.
void PlainBuildPersonIndex(Store& s);
void PlainBuildChildIndex(Store& s);

}  // namespace kithly::test
