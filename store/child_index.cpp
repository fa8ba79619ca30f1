#include "store/child_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "store/index_common.h"

namespace kithly {

namespace {

using namespace index_detail;

// The children index counts its entries in an unsigned 16-bit word.
constexpr int kMaxChildEntries = 65535;

// Records 0..count-1 of a file (numbered from 0) that have to be written
// back: the ones marked, and every one the file does not hold whole. The
// span from the first to the last of them is read again, mended by the
// caller and written.
class ChangedRecords {
 public:
  ChangedRecords(RecordFile& f, int count) : file_(f) {
    int64_t whole = count > 0 ? f.Records() : 0;
    if (whole < count) {
      first_ = static_cast<int>(whole);
      last_ = count - 1;
    }
  }
  void Mark(int i) {
    first_ = std::min(first_, i);
    last_ = std::max(last_, i);
  }
  bool Contains(int i) const { return i >= first_ && i <= last_; }
  // Reads the span into buf, calls mend(i, record) for each record of it
  // and writes it back.
  template <class Mend>
  void Rewrite(std::vector<uint8_t>& buf, Mend mend) {
    if (last_ < first_) return;
    const size_t length = static_cast<size_t>(file_.RecordLength());
    const int n = last_ - first_ + 1;
    uint8_t* p = Room(buf, static_cast<size_t>(n) * length);
    file_.ReadRange(first_ + 1, n, p);
    for (int k = 0; k < n; ++k) mend(first_ + k, p + static_cast<size_t>(k) * length);
    file_.WriteRange(first_ + 1, n, p);
  }
  // Record i as it was written (after Rewrite, and only if Contains(i)).
  const uint8_t* Written(const std::vector<uint8_t>& buf, int i) const {
    return buf.data() + static_cast<size_t>(i - first_) * static_cast<size_t>(file_.RecordLength());
  }

 private:
  RecordFile& file_;
  int first_ = INT_MAX;
  int last_ = -1;
};

// A 16-bit field as the low half of a word.
uint64_t Half(int16_t v) { return static_cast<uint16_t>(v); }

// A word stored low byte first.
void StoreLittleEndian8(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

// ---------------------------------------------------------------- children index sort

// What the entries of one person, marriage or divorce are made from: a
// link to each of two persons, a date and a record number. The entries
// are filed under each link above 0 (the first link's entry first), with
// the other link as PId2.
struct EntrySource {
  int16_t first, second, year, month, day, number;
};

// Puts the count entries at p in the order of their first 8 bytes, equal
// ones kept in their order.
void SortEntries(uint8_t* p, size_t count, std::vector<std::array<uint8_t, 16>>& spare) {
  constexpr size_t kEntry = ChildIndexEntry::Length;
  if (count < 2) return;
  if (count <= kInsertionLimit) {
    for (size_t i = 1; i < count; ++i) {
      uint8_t v[kEntry];
      std::memcpy(v, p + i * kEntry, kEntry);
      const uint64_t key = BigEndian8(v);
      size_t j = i;
      for (; j > 0 && key < BigEndian8(p + (j - 1) * kEntry); --j) std::memcpy(p + j * kEntry, p + (j - 1) * kEntry, kEntry);
      std::memcpy(p + j * kEntry, v, kEntry);
    }
    return;
  }
  std::array<uint8_t, 16>* a = Room(spare, count);
  for (size_t i = 0; i < count; ++i) std::memcpy(a[i].data(), p + i * kEntry, kEntry);
  std::stable_sort(a, a + count, [](const auto& x, const auto& y) { return BigEndian8(x.data()) < BigEndian8(y.data()); });
  for (size_t i = 0; i < count; ++i) std::memcpy(p + i * kEntry, a[i].data(), kEntry);
}

// Groups are counted by PId1 in the order of its bytes as stored, low
// byte first. PId1 is a positive 16-bit number, so its high byte is below
// 128.
constexpr size_t kGroupSlots = 256 * 128;
size_t SlotOf(int16_t pid) {
  const uint16_t u = static_cast<uint16_t>(pid);
  return static_cast<size_t>((u & 0xFFu) << 7 | (u >> 8));
}

}  // namespace

// Working memory of the build, kept by the store from one build to the
// next: fresh memory is slow to touch.
struct ChildIndexScratch {
  std::vector<uint8_t> block, rewrite, out;
  std::vector<EntrySource> sources;
  std::vector<std::array<uint8_t, 16>> staged;
  std::vector<std::array<uint8_t, 16>> spare;
  std::vector<uint32_t> groups;
  std::vector<int16_t> oldFirstChild;
};

void IndexScratchDeleter::operator()(ChildIndexScratch* p) const { delete p; }

namespace {

ChildIndexScratch& Work(Store& s) {
  if (!s.childIndexScratch) s.childIndexScratch.reset(new ChildIndexScratch);
  return *s.childIndexScratch;
}

constexpr size_t kEntry = ChildIndexEntry::Length;
constexpr const Offsets& o = kAt;

// One build of the children index, phase by phase, in the order
// BuildChildIndex runs them; each phase works on what the ones before it
// left in the scratch memory.
class ChildIndexBuild {
 public:
  explicit ChildIndexBuild(Store& s)
      : s_(s),
        files_(*s.files),
        w_(Work(s)),
        personCount_(std::max<int>(0, s.Counts.PersonCount)),
        marriageCount_(std::max<int>(0, s.Counts.MarriageCount)),
        divorceCount_(std::max<int>(0, s.Counts.DivorceCount)) {
    // What the entries are made from, in the order they are made (persons,
    // marriages, divorces), and the number of entries of each group.
    sources_ = Room(w_.sources, static_cast<size_t>(personCount_) + static_cast<size_t>(marriageCount_) +
                                    static_cast<size_t>(divorceCount_));
    groups_ = Room(w_.groups, kGroupSlots);
    std::fill(groups_, groups_ + kGroupSlots, 0u);
  }

  // Persons: FirstChildEntry is to be cleared, parents beyond the last
  // person dropped, and the child filed under each known parent (the
  // father's entry first). Negative parent Ids are left as they are and
  // make no entry. The records are mended and written back at the end.
  void ReadPersons() {
    const int personCount = personCount_;
    ChangedRecords& changed = changedPersons_.emplace(files_.PER, personCount);
    int16_t* oldFirstChild = oldFirstChild_ = Room(w_.oldFirstChild, static_cast<size_t>(personCount));
    ForEachRecord(files_.PER, personCount, w_.block, [&](int i, const uint8_t* r) {
      oldFirstChild[i] = Get(r, o.firstChild);
      int16_t father = Get(r, o.father), mother = Get(r, o.mother);
      if (father > personCount) {
        father = 0;
        changed.Mark(i);
      }
      if (mother > personCount) {
        mother = 0;
        changed.Mark(i);
      }
      if (father > 0 || mother > 0) Add(father, mother, Get(r, o.year), Get(r, o.month), Get(r, o.day), Get(r, o.id));
    });
    childSources_ = made_;
  }

  // Marriages: spouses beyond the last person are dropped; a marriage of
  // two known spouses is filed under both (the husband's entry first).
  // s.Marriage ends with the last marriage as mended.
  void ReadMarriages() {
    const int marriageCount = marriageCount_;
    ChangedRecords& changed = changedMarriages_.emplace(files_.MAR, marriageCount);
    ForEachRecord(files_.MAR, marriageCount, w_.block, [&](int i, uint8_t* r) {
      int16_t husband = Get(r, o.marHusband), wife = Get(r, o.marWife);
      if (husband > personCount_ || wife > personCount_) {
        changed.Mark(i);
        MendMarriage(r);
        husband = Get(r, o.marHusband);
        wife = Get(r, o.marWife);
      }
      if (husband > 0 && wife > 0)
        Add(husband, wife, Get(r, o.marYear), Get(r, o.marMonth), Get(r, o.marDay), Get(r, o.marNumber));
      if (i == marriageCount - 1) s_.Marriage = Decode<MarriageRecord>(r);
    });
    marriageSources_ = made_;
  }

  // Divorces are filed the same way but not repaired. s.Divorce ends with
  // the last divorce.
  void ReadDivorces() {
    const int divorceCount = divorceCount_;
    ForEachRecord(files_.DIV, divorceCount, w_.block, [&](int i, const uint8_t* r) {
      int16_t husband = Get(r, o.divHusband), wife = Get(r, o.divWife);
      if (husband > 0 && wife > 0)
        Add(husband, wife, Get(r, o.divYear), Get(r, o.divMonth), Get(r, o.divDay), Get(r, o.divNumber));
      if (i == divorceCount - 1) s_.Divorce = Decode<DivorceRecord>(r);
    });
  }

  // Order by the first 8 bytes, equal ones as made: each entry goes after
  // the ones made before it in its group, the groups in the order of their
  // PId1 bytes, and each group is then put in date order. groups[g] becomes
  // where group g starts; partNext[b] where the entries whose PId1 has b as
  // first byte start.
  void PlaceGroups() {
    uint32_t* groups = groups_;
    uint32_t at = 0;
    for (size_t g = 0; g < kGroupSlots; ++g) {
      if ((g & 0x7F) == 0) partNext_[g >> 7] = at;
      const uint32_t size = groups[g];
      groups[g] = at;
      at += size;
    }
  }

  // Two passes that each write to few places at a time: this first one
  // makes the entries in order and files them by the first PId1 byte, the
  // second (SortGroups) moves each to its group's place; both read their
  // input in turn. An entry is made as two words whose bytes, low first,
  // are the stored entry: PId1, Year, Month, Day in the first, the rest in
  // the second. At most 65535 of the entries are kept.
  void StageEntries() {
    [[maybe_unused]] const FieldAt pid1 = o.pid1, year = o.entryYear, month = o.entryMonth, day = o.entryDay,
                                   kind = o.entryKind, number = o.entryNumber, pid2 = o.entryPid2;
    assert(pid1.offset == 0 && year.offset == 2 && month.offset == 4 && day.offset == 6 && kind.offset == 8 &&
           number.offset == 10 && pid2.offset == 12);
    Staged* staged = staged_ = Room(w_.staged, total_);
    const EntrySource* sources = sources_;
    uint32_t* partNext = partNext_;
    auto stage = [&](size_t from, size_t to, int16_t fileKind) {
      for (size_t k = from; k < to; ++k) {
        const EntrySource& src = sources[k];
        const uint64_t date = Half(src.year) << 16 | Half(src.month) << 32 | Half(src.day) << 48;
        const uint64_t rest = Half(fileKind) | Half(src.number) << 16;
        if (src.first > 0) {
          uint8_t* e = staged[partNext[static_cast<uint16_t>(src.first) & 0xFFu]++].data();
          StoreLittleEndian8(e, date | Half(src.first));
          StoreLittleEndian8(e + 8, rest | Half(src.second) << 32);
        }
        if (src.second > 0) {
          uint8_t* e = staged[partNext[static_cast<uint16_t>(src.second) & 0xFFu]++].data();
          StoreLittleEndian8(e, date | Half(src.second));
          StoreLittleEndian8(e + 8, rest | Half(src.first) << 32);
        }
      }
    };
    stage(0, childSources_, ChildIndexEntry::ChildKind);
    stage(childSources_, marriageSources_, ChildIndexEntry::MarriageKind);
    stage(marriageSources_, made_, ChildIndexEntry::DivorceKind);
    s_.ChildIndexCut = total_ > static_cast<size_t>(kMaxChildEntries);
    n_ = static_cast<int>(std::min(total_, static_cast<size_t>(kMaxChildEntries)));
  }

  // The entries of one first PId1 byte at a time are moved to their groups
  // and the groups put in date order while they are still in the cache.
  // Each person with a group will point at the group's first entry if the
  // group starts within the entries kept; groups[g] is set to that entry
  // number (0 for none). The current-person buffer ends with the person
  // whose group comes last, as when the persons are written in the order
  // of the index; without any group, with the last person.
  void SortGroups() {
    const Staged* staged = staged_;
    uint32_t* groups = groups_;
    const int n = n_;
    uint8_t* out = out_ = Room(w_.out, total_ * kEntry);
    int current = personCount_;
    uint32_t lo = 0;
    size_t j = 0;
    for (size_t part = 0; part < 256; ++part) {
      for (const size_t partEnd = partNext_[part]; j < partEnd; ++j) {
        const uint8_t* e = staged[j].data();
        std::memcpy(out + static_cast<size_t>(groups[SlotOf(Get(e, o.pid1))]++) * kEntry, e, kEntry);
      }
      // groups[g] is now where group g of this part ends.
      for (size_t g = part << 7; g < (part + 1) << 7; ++g) {
        const uint32_t hi = groups[g];
        groups[g] = 0;
        if (hi == lo) continue;
        if (lo < static_cast<uint32_t>(n)) {
          SortEntries(out + static_cast<size_t>(lo) * kEntry, hi - lo, w_.spare);
          const int pid = static_cast<int>((g & 0x7F) << 8 | g >> 7);
          if (pid <= personCount_) {
            groups[g] = lo + 1;
            current = pid;
          }
        }
        lo = hi;
      }
    }
    current_ = current;
  }

  // The new file takes the place of the old one whole, and ChildIndexCount
  // never names entries the file in place does not hold: a count that falls
  // is written before the new file is put in place, one that grows after.
  void ReplaceIndexFile() {
    const int n = n_;
    IndexReplacement replacement(s_.fs, s_.errors, files_.IXC);
    WriteAll(replacement.File(), 1, n, out_);
    ReadCounts(s_);
    const bool fewer = s_.Counts.ChildEntries() > n;
    s_.Counts.SetChildEntries(n);
    if (fewer) WriteCounts(s_);
    replacement.Commit();
    if (!fewer) WriteCounts(s_);
    if (n > 0) s_.ChildEntry = Decode<ChildIndexEntry>(out_ + static_cast<size_t>(n - 1) * kEntry);
  }

  // Every person and marriage is written back; the records whose bytes do
  // not change are already on disk as they are.
  void RewriteLinks() {
    ChangedRecords& changedPersons = *changedPersons_;
    for (int i = 0; i < personCount_; ++i)
      if (FirstOf(i) != oldFirstChild_[i]) changedPersons.Mark(i);
    changedPersons.Rewrite(w_.rewrite, [&](int i, uint8_t* r) {
      MendPerson(r);
      Put(r, o.firstChild, FirstOf(i));
    });
    const int current = current_;
    if (current > 0) {
      if (changedPersons.Contains(current - 1)) {
        s_.Person = Decode<PersonRecord>(changedPersons.Written(w_.rewrite, current - 1));
      } else {
        std::array<uint8_t, PersonRecord::Length> r;
        files_.PER.Read(current, r.data());
        s_.Person = Decode<PersonRecord>(r.data());
      }
    }
    changedMarriages_->Rewrite(w_.rewrite, [&](int, uint8_t* r) { MendMarriage(r); });
    // What the build changed is on disk before a caller marks the index
    // current; the files open again when next used.
    for (RecordFile* f : {&files_.CNT, &files_.PER, &files_.MAR}) f->Close();
  }

 private:
  using Staged = std::array<uint8_t, 16>;

  void Add(int16_t first, int16_t second, int16_t year, int16_t month, int16_t day, int16_t number) {
    sources_[made_++] = EntrySource{first, second, year, month, day, number};
    if (first > 0) ++groups_[SlotOf(first)], ++total_;
    if (second > 0) ++groups_[SlotOf(second)], ++total_;
  }
  void MendPerson(uint8_t* r) const {
    if (Get(r, o.father) > personCount_) Put(r, o.father, 0);
    if (Get(r, o.mother) > personCount_) Put(r, o.mother, 0);
  }
  void MendMarriage(uint8_t* r) const {
    if (Get(r, o.marHusband) > personCount_) Put(r, o.marHusband, 0);
    if (Get(r, o.marWife) > personCount_) Put(r, o.marWife, 0);
  }
  // The FirstChildEntry of person i + 1, once SortGroups has run.
  int16_t FirstOf(int i) const {
    return static_cast<int16_t>(static_cast<uint16_t>(groups_[SlotOf(static_cast<int16_t>(i + 1))]));
  }

  Store& s_;
  FamilyFiles& files_;
  ChildIndexScratch& w_;
  const int personCount_, marriageCount_, divorceCount_;
  EntrySource* sources_;
  uint32_t* groups_;
  size_t made_ = 0, total_ = 0;
  size_t childSources_ = 0, marriageSources_ = 0;  // where the marriages' and divorces' sources start
  std::optional<ChangedRecords> changedPersons_, changedMarriages_;
  int16_t* oldFirstChild_ = nullptr;
  uint32_t partNext_[256] = {};
  Staged* staged_ = nullptr;
  int n_ = 0;  // the entries kept
  uint8_t* out_ = nullptr;
  int current_ = 0;
};

}  // namespace

void BuildChildIndex(Store& s) {
  ChildIndexBuild build(s);
  build.ReadPersons();
  build.ReadMarriages();
  build.ReadDivorces();
  build.PlaceGroups();
  build.StageEntries();
  build.SortGroups();
  build.ReplaceIndexFile();
  build.RewriteLinks();
}

}  // namespace kithly
