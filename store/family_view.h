#pragma once
// The open family as code that only reads sees it: the reports, the printed
// sheets, the walks and the screens that only show. It reads into records the
// caller owns and offers no writes, and it does not hand out the store's
// shared record buffers, so nothing read through it disturbs what the entry
// screens hold there. Each read is the store's own (store/store.h).
#include <algorithm>
#include <cstdint>

#include "store/store.h"

namespace kithly {

class FamilyView {
 public:
  // A store converts to its view, so a reader may be handed either.
  FamilyView(Store& s) : s_(s) {}

  // The in-memory counts the reads below go by, and the family's settings.
  const CountsRecord& Counts() const { return s_.Counts; }
  const SettingsRecord& Settings() const { return s_.Settings; }
  // Reads the counts afresh from the counts file, as ReadCounts does.
  void ReadCounts() const { kithly::ReadCounts(s_); }

  void ReadPerson(int id, PersonRecord& p) const { kithly::ReadPerson(s_, id, p); }
  void ReadDeath(int n, DeathRecord& d) const { kithly::ReadDeath(s_, n, d); }
  void ReadPersonWithDeath(int id, PersonRecord& p, DeathRecord& d) const {
    kithly::ReadPersonWithDeath(s_, id, p, d);
  }
  void ReadNamedPerson(int id, NamedPerson& p) const { kithly::ReadNamedPerson(s_, id, p); }
  void ReadNote(int n, NoteRecord& r) const { kithly::ReadNote(s_, n, r); }
  void ReadMarriage(int n, MarriageRecord& r) const { kithly::ReadMarriage(s_, n, r); }
  void ReadDivorce(int n, DivorceRecord& r) const { kithly::ReadDivorce(s_, n, r); }
  void ReadChildEntry(int n, ChildIndexEntry& e) const { kithly::ReadChildEntry(s_, n, e); }
  void ReadIndexEntry(int n, PersonIndexEntry& e) const { kithly::ReadIndexEntry(s_, n, e); }
  // The encoded bytes of `count` children index entries from `first`, as the
  // file holds them (zeros beyond its end).
  void ReadChildEntryBytes(int first, int count, uint8_t* bytes) const {
    s_.files->IXC.ReadRange(first, count, bytes);
  }

  // The last children index entry a walk may read (ChildIndexEnd).
  int ChildIndexEnd() const { return kithly::ChildIndexEnd(s_); }
  // The last persons index position worth reading: the in-memory count, and
  // never past the end of the index file (beyond it every entry reads as
  // zeros).
  int PersonIndexEnd() const {
    return static_cast<int>(std::min<int64_t>(s_.Counts.PersonCount, PersonIndexRecords()));
  }
  // The entries the persons index file holds.
  int64_t PersonIndexRecords() const { return s_.files->IXP.Records(); }

 private:
  // They read the family's files in chunks.
  friend class PersonReader;
  friend class PersonIndexReader;
  friend class FamilyReader;
  Store& s_;
};

}  // namespace kithly
