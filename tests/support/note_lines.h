#pragma once
// Note lines written straight into a family's files.
#include <cstdint>

#include "store/store.h"

namespace kithly::test {

// Gives person `owner` a chain of `lines` note lines reading "line", as
// notes 1 on of a family that has none yet, and writes the counts.
inline void GiveNoteLines(Store& s, int16_t owner, int lines) {
  for (int n = 1; n <= lines; ++n)
    WriteNote(s, n, NoteRecord{owner, static_cast<int16_t>(n), Fit("line", 73), static_cast<int16_t>(n - 1),
                               static_cast<int16_t>(n < lines ? n + 1 : 0)});
  PersonRecord p;
  ReadPerson(s, owner, p);
  p.FirstNote = lines > 0 ? 1 : 0;
  WritePerson(s, p);
  s.Counts.NoteCount = static_cast<int16_t>(lines);
  WriteCounts(s);
}

}  // namespace kithly::test
