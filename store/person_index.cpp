#include "store/person_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <vector>

#include "store/index_common.h"

namespace kithly {

namespace {

using namespace index_detail;

// Records read at a time while an index entry moves through the file.
constexpr int kChunk = 1024;

static_assert(sizeof(PersonKey) == PersonIndexEntry::Length, "keys are stored back to back");

int CompareKeys(const PersonKey& a, const PersonKey& b) { return std::memcmp(a.data(), b.data(), a.size()); }

void Copy(uint8_t* to, FieldAt toField, const uint8_t* from, FieldAt fromField) {
  uint8_t* t = to + toField.offset;
  const uint8_t* f = from + fromField.offset;
  // Fixed sizes let the compiler copy inline.
  if (fromField.width == 2)
    std::memcpy(t, f, 2);
  else if (fromField.width == 15)
    std::memcpy(t, f, 15);
  else
    std::memcpy(t, f, static_cast<size_t>(fromField.width));
}

// The index entry of a person record, straight from its bytes.
void KeyOfRecord(const uint8_t* rec, uint8_t* key) {
  constexpr const Offsets& o = kAt;
  Copy(key, o.keySurname, rec, o.surname);
  Copy(key, o.keyGiven, rec, o.given);
  Copy(key, o.keyYear, rec, o.year);
  Copy(key, o.keyMonth, rec, o.month);
  Copy(key, o.keyDay, rec, o.day);
  Copy(key, o.keyId, rec, o.id);
}

// Records written at a time: a file grows by few, large writes.
constexpr int kWriteRecords = 32768;

void StoreBigEndian8(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

// Sorts a[0..n) ascending by insertion: for the short runs met here.
template <class T>
void InsertionSort(T* a, size_t n) {
  for (size_t i = 1; i < n; ++i) {
    T v = a[i];
    size_t j = i;
    for (; j > 0 && v < a[j - 1]; --j) a[j] = a[j - 1];
    a[j] = v;
  }
}

// ---------------------------------------------------------------- persons index sort

// The two bytes of a 16-bit field, low byte first, as one number.
uint64_t AsStored(int16_t v) {
  const uint16_t u = static_cast<uint16_t>(v);
  return static_cast<uint64_t>(((u & 0xFFu) << 8) | (u >> 8));
}

// An entry is its names (surname and given names, the first 30 bytes) and
// its tail (birth date and Id, the last 8). Entries compare by their names
// first, so the persons are sorted by the rank of their names among the
// different names of the family, then by tail within a name.
constexpr int kNameBytes = 30;
constexpr int kTailBytes = PersonIndexEntry::Length - kNameBytes;
static_assert(kTailBytes == 8, "the tail of an entry is one 64-bit number");

// The different names met, each numbered in the order first met. The
// table grows with the names, so a family with few names keeps it small.
class NameTable {
 public:
  // Empties the table; it keeps the size the last family needed.
  void Reset() {
    Resize(std::max(kFirstSlots, mask_ + 1));
    count_ = 0;
  }

  // The number of the name at p (kNameBytes bytes), added if new.
  uint32_t Find(const uint8_t* p) {
    uint64_t w[4];
    Words(p, w);
    const uint32_t hash = Hash(w);
    size_t at = hash & mask_;
    for (;;) {
      const Slot held = slots_[at];
      if (held.id == 0) break;
      if (held.hash == hash) {
        uint64_t v[4];
        Words(Name(held.id - 1), v);
        if (((v[0] ^ w[0]) | (v[1] ^ w[1]) | (v[2] ^ w[2]) | (v[3] ^ w[3])) == 0) return held.id - 1;
      }
      at = (at + 1) & mask_;
    }
    const uint32_t id = count_++;
    std::memcpy(Room(names_, static_cast<size_t>(count_) * kStride) + static_cast<size_t>(id) * kStride, p, kNameBytes);
    slots_[at] = Slot{hash, id + 1};
    if (2 * static_cast<size_t>(count_) > mask_) Grow();
    return id;
  }

  uint32_t Count() const { return count_; }
  const uint8_t* Name(uint32_t id) const { return names_.data() + static_cast<size_t>(id) * kStride; }

 private:
  struct Slot {
    uint32_t hash;
    uint32_t id;  // name number + 1; 0 for a free slot
  };
  static constexpr size_t kStride = 32;
  static constexpr size_t kFirstSlots = 1024;

  // A name as four words (the last two overlap): equal names have equal words.
  static void Words(const uint8_t* p, uint64_t* w) {
    std::memcpy(&w[0], p, 8);
    std::memcpy(&w[1], p + 8, 8);
    std::memcpy(&w[2], p + 16, 8);
    std::memcpy(&w[3], p + kNameBytes - 8, 8);
  }

  static uint32_t Hash(const uint8_t* p) {
    uint64_t w[4];
    Words(p, w);
    return Hash(w);
  }

  static uint32_t Hash(const uint64_t* w) {
    uint64_t h = w[0] * 0x9E3779B97F4A7C15ULL;
    h = (h ^ (h >> 29) ^ w[1]) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ (h >> 31) ^ w[2]) * 0x94D049BB133111EBULL;
    h = (h ^ (h >> 29) ^ w[3]) * 0x9E3779B97F4A7C15ULL;
    return static_cast<uint32_t>(h >> 32);
  }

  void Resize(size_t slots) {
    mask_ = slots - 1;
    Slot* table = Room(slots_, slots);
    std::fill(table, table + slots, Slot{0, 0});
  }

  void Grow() {
    Resize(2 * (mask_ + 1));
    for (uint32_t id = 0; id < count_; ++id) {
      const uint32_t hash = Hash(Name(id));
      size_t at = hash & mask_;
      while (slots_[at].id != 0) at = (at + 1) & mask_;
      slots_[at] = Slot{hash, id + 1};
    }
  }

  std::vector<Slot> slots_;
  std::vector<uint8_t> names_;
  size_t mask_ = 0;
  uint32_t count_ = 0;
};

}  // namespace

// Working memory of the build, kept by the store from one build to the
// next: fresh memory is slow to touch.
struct PersonIndexScratch {
  std::vector<uint8_t> block, out;
  NameTable names;
  std::vector<uint32_t> nameOf, rankOf, byRank, runEnd;
  std::vector<uint64_t> tails, sortedTails, namePrefix;
};

void IndexScratchDeleter::operator()(PersonIndexScratch* p) const { delete p; }

namespace {

PersonIndexScratch& Work(Store& s) {
  if (!s.personIndexScratch) s.personIndexScratch.reset(new PersonIndexScratch);
  return *s.personIndexScratch;
}

// ---------------------------------------------------------------- moving one persons index entry

// Places e at record pos, then moves it towards record 1 past every entry
// greater than it: it ends right after the nearest entry before pos that is
// not greater. Only the records that change are read and written.
void PlaceTowardStart(RecordFile& f, int pos, const PersonKey& e) {
  std::vector<PersonKey> greater;  // the entries e passes, nearest first
  std::vector<PersonKey> chunk;
  int stop = 0;  // e goes right after this record
  for (int hi = pos - 1; hi >= 1 && stop == 0;) {
    int lo = std::max(1, hi - kChunk + 1);
    chunk.resize(static_cast<size_t>(hi - lo + 1));
    f.ReadRange(lo, hi - lo + 1, chunk.front().data());
    for (int j = hi; j >= lo; --j) {
      const PersonKey& r = chunk[static_cast<size_t>(j - lo)];
      if (CompareKeys(r, e) <= 0) {
        stop = j;
        break;
      }
      greater.push_back(r);
    }
    hi = lo - 1;
  }
  std::vector<PersonKey> out;
  out.reserve(greater.size() + 1);
  out.push_back(e);
  out.insert(out.end(), greater.rbegin(), greater.rend());
  WriteAll(f, stop + 1, static_cast<int>(out.size()), out.front().data());
}

// Places e at record pos, then moves it towards record last past every
// entry less than it: it ends right before the nearest entry after pos that
// is not less.
void PlaceTowardEnd(RecordFile& f, int pos, int last, const PersonKey& e) {
  std::vector<PersonKey> out;  // the entries e passes, then e
  std::vector<PersonKey> chunk;
  bool stopped = false;
  for (int lo = pos + 1; lo <= last && !stopped;) {
    int hi = std::min(last, lo + kChunk - 1);
    chunk.resize(static_cast<size_t>(hi - lo + 1));
    f.ReadRange(lo, hi - lo + 1, chunk.front().data());
    for (const PersonKey& r : chunk) {
      if (CompareKeys(e, r) <= 0) {
        stopped = true;
        break;
      }
      out.push_back(r);
    }
    lo = hi + 1;
  }
  out.push_back(e);
  WriteAll(f, pos, static_cast<int>(out.size()), out.front().data());
}

// Record number of key in the persons index (records 1..count), or 0. A
// plain halving search: it ends after at most 16 probes whatever the file
// holds.
int FindKey(RecordFile& f, int count, const PersonKey& key) {
  int lo = 1, hi = count;
  PersonKey r;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    f.Read(mid, r.data());
    int c = CompareKeys(r, key);
    if (c == 0) return mid;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return 0;
}

}  // namespace

PersonKey PersonKeyOf(const PersonRecord& p) {
  return Encode(PersonIndexEntry{p.Surname, p.GivenNames, p.BirthYear, p.BirthMonth, p.BirthDay, p.Id});
}

void BuildPersonIndex(Store& s) {
  constexpr size_t kLength = PersonIndexEntry::Length;
  static_assert(kAt.keyYear.offset == kNameBytes && kAt.keyId.offset + 2 == static_cast<int>(kLength));
  IndexReplacement replacement(s.fs, s.errors, s.files->IXP);
  RecordFile& ixp = replacement.File();
  ReadCounts(s);
  const int count = std::max<int>(0, s.Counts.PersonCount);
  const size_t n = static_cast<size_t>(count);
  PersonIndexScratch& w = Work(s);

  // Each person's name number and tail.
  NameTable& names = w.names;
  names.Reset();
  uint32_t* nameOf = Room(w.nameOf, n);
  uint64_t* tails = Room(w.tails, n);
  constexpr const Offsets& o = kAt;
  const bool namesTogether = o.given.offset == o.surname.offset + o.surname.width;
  ForEachRecord(s.files->PER, count, w.block, [&](int i, const uint8_t* rec) {
    if (namesTogether) {
      nameOf[i] = names.Find(rec + o.surname.offset);
    } else {
      uint8_t key[kLength];
      KeyOfRecord(rec, key);
      nameOf[i] = names.Find(key);
    }
    tails[i] = AsStored(Get(rec, o.year)) << 48 | AsStored(Get(rec, o.month)) << 32 | AsStored(Get(rec, o.day)) << 16 |
               AsStored(Get(rec, o.id));
  });

  // The different names in order.
  const uint32_t different = names.Count();
  uint32_t* byRank = Room(w.byRank, different);
  uint64_t* prefix = Room(w.namePrefix, different);
  for (uint32_t k = 0; k < different; ++k) {
    byRank[k] = k;
    prefix[k] = BigEndian8(names.Name(k));
  }
  std::sort(byRank, byRank + different, [&](uint32_t a, uint32_t b) {
    if (prefix[a] != prefix[b]) return prefix[a] < prefix[b];
    return std::memcmp(names.Name(a) + 8, names.Name(b) + 8, kNameBytes - 8) < 0;
  });
  uint32_t* rankOf = Room(w.rankOf, different);
  for (uint32_t r = 0; r < different; ++r) rankOf[byRank[r]] = r;

  // The tails gathered by name rank (a counting sort), each name's run then
  // sorted. Entries with equal names and tails are equal as a whole, so
  // their order does not show.
  uint32_t* end = Room(w.runEnd, static_cast<size_t>(different) + 1);
  std::fill(end, end + different + 1, 0u);
  for (size_t i = 0; i < n; ++i) ++end[(nameOf[i] = rankOf[nameOf[i]]) + 1];
  for (uint32_t r = 0; r < different; ++r) end[r + 1] += end[r];
  uint64_t* sorted = Room(w.sortedTails, n);
  for (size_t i = 0; i < n; ++i) sorted[end[nameOf[i]]++] = tails[i];
  // end[r] is now where the run of rank r ends.

  // The entries are written a block at a time.
  uint8_t* block = Room(w.out, static_cast<size_t>(kWriteRecords) * kLength);
  int filled = 0, written = 0;
  uint32_t from = 0;
  for (uint32_t r = 0; r < different; ++r) {
    const uint32_t to = end[r];
    if (to - from <= kInsertionLimit)
      InsertionSort(sorted + from, to - from);
    else
      std::sort(sorted + from, sorted + to);
    const uint8_t* name = names.Name(byRank[r]);
    for (uint32_t k = from; k < to; ++k) {
      uint8_t* e = block + static_cast<size_t>(filled) * kLength;
      std::memcpy(e, name, kNameBytes);
      StoreBigEndian8(e + kNameBytes, sorted[k]);
      if (++filled == kWriteRecords) {
        WriteAll(ixp, written + 1, filled, block);
        written += filled;
        filled = 0;
      }
    }
    from = to;
  }
  WriteAll(ixp, written + 1, filled, block);
  replacement.Commit();
}

void MakeOldPersonKey(Store& s) { s.OldKey = PersonKeyOf(s.Person); }

void MakeNewPersonKey(Store& s) {
  s.NewKey = PersonKeyOf(s.Person);
  s.IndexEntry = Decode<PersonIndexEntry>(s.NewKey.data());
}

void AppendPersonIndexEntry(Store& s) {
  int pos = s.Counts.PersonCount;
  if (pos < 1) return;
  PlaceTowardStart(s.files->IXP, pos, Encode(s.IndexEntry));
}

void RepositionPersonIndexEntry(Store& s) {
  RecordFile& ixp = s.files->IXP;
  int count = std::max<int>(0, s.Counts.PersonCount);
  int found = FindKey(ixp, count, s.OldKey);
  if (found == 0) {
    // The index is out of step with the persons file: build it again.
    BuildPersonIndex(s);
    return;
  }
  if (CompareKeys(s.NewKey, s.OldKey) <= 0)
    PlaceTowardStart(ixp, found, s.NewKey);
  else
    PlaceTowardEnd(ixp, found, count, s.NewKey);
}

}  // namespace kithly
