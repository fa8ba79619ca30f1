#include "store/indexes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <climits>
#include <cstring>
#include <vector>

namespace kithly {

namespace {

// The children index counts its entries in an unsigned 16-bit word.
constexpr int kMaxChildEntries = 65535;
// Records read at a time while an index entry moves through the file.
constexpr int kChunk = 1024;
// Parts of a sort this small are finished by insertion.
constexpr size_t kInsertionLimit = 16;

static_assert(sizeof(PersonKey) == PersonIndexEntry::Length, "keys are stored back to back");

int CompareKeys(const PersonKey& a, const PersonKey& b) { return std::memcmp(a.data(), b.data(), a.size()); }

// ---------------------------------------------------------------- field offsets

// Where a field lies in its record, found by walking the record's layout, so
// the byte-level code below follows records.h.
struct FieldAt {
  int offset = -1;
  int width = 0;
};

class FieldProbe {
 public:
  explicit FieldProbe(const void* target) : target_(target) {}
  void Int(int off, const int16_t& v) { Check(off, 2, &v); }
  void Text(int off, int width, const std::string& s) { Check(off, width, &s); }
  template <size_t N>
  void Raw(int off, const std::array<uint8_t, N>& a) { Check(off, static_cast<int>(N), &a); }
  FieldAt found;

 private:
  void Check(int off, int width, const void* field) {
    if (field == target_) found = FieldAt{off, width};
  }
  const void* target_;
};

template <class R, class T>
FieldAt Field(T R::*member) {
  const R r{};
  FieldProbe probe(&(r.*member));
  R::Layout(r, probe);
  return probe.found;
}

struct Offsets {
  // PersonRecord
  FieldAt id = Field(&PersonRecord::Id), surname = Field(&PersonRecord::Surname),
          given = Field(&PersonRecord::GivenNames), year = Field(&PersonRecord::BirthYear),
          month = Field(&PersonRecord::BirthMonth), day = Field(&PersonRecord::BirthDay),
          mother = Field(&PersonRecord::MotherId), father = Field(&PersonRecord::FatherId),
          firstChild = Field(&PersonRecord::FirstChildEntry);
  // PersonIndexEntry
  FieldAt keySurname = Field(&PersonIndexEntry::Surname), keyGiven = Field(&PersonIndexEntry::GivenNames),
          keyYear = Field(&PersonIndexEntry::BirthYear), keyMonth = Field(&PersonIndexEntry::BirthMonth),
          keyDay = Field(&PersonIndexEntry::BirthDay), keyId = Field(&PersonIndexEntry::PersonId);
  // MarriageRecord
  FieldAt marNumber = Field(&MarriageRecord::MarriageNumber), marHusband = Field(&MarriageRecord::HusbandId),
          marWife = Field(&MarriageRecord::WifeId), marYear = Field(&MarriageRecord::MarriageYear),
          marMonth = Field(&MarriageRecord::MarriageMonth), marDay = Field(&MarriageRecord::MarriageDay);
  // DivorceRecord
  FieldAt divNumber = Field(&DivorceRecord::DivorceNumber), divHusband = Field(&DivorceRecord::HusbandId),
          divWife = Field(&DivorceRecord::WifeId), divYear = Field(&DivorceRecord::DivorceYear),
          divMonth = Field(&DivorceRecord::DivorceMonth), divDay = Field(&DivorceRecord::DivorceDay);
  // ChildIndexEntry
  FieldAt pid1 = Field(&ChildIndexEntry::PId1), entryYear = Field(&ChildIndexEntry::Year),
          entryMonth = Field(&ChildIndexEntry::Month), entryDay = Field(&ChildIndexEntry::Day),
          entryKind = Field(&ChildIndexEntry::FileKind), entryNumber = Field(&ChildIndexEntry::RecordNumber),
          entryPid2 = Field(&ChildIndexEntry::PId2);
};

const Offsets& At() {
  static const Offsets offsets;
  return offsets;
}

int16_t Get(const uint8_t* rec, FieldAt f) {
  int16_t v;
  ByteDecoder(rec).Int(f.offset, v);
  return v;
}
void Put(uint8_t* rec, FieldAt f, int16_t v) { ByteEncoder(rec).Int(f.offset, v); }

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
  const Offsets& o = At();
  Copy(key, o.keySurname, rec, o.surname);
  Copy(key, o.keyGiven, rec, o.given);
  Copy(key, o.keyYear, rec, o.year);
  Copy(key, o.keyMonth, rec, o.month);
  Copy(key, o.keyDay, rec, o.day);
  Copy(key, o.keyId, rec, o.id);
}

// ---------------------------------------------------------------- bulk transfer

template <class T>
T* Room(std::vector<T>& v, size_t n) {
  if (v.size() < n) v.resize(n);
  return v.data();
}

// Records read at a time when a whole file is gone through: few enough to
// stay in the processor's cache while they are looked at.
constexpr int kScanRecords = 512;

// Calls visit(i, record) for records 1..count of a file in turn (i from 0),
// reading them a block at a time into buf; visit may change the record's
// bytes in the block.
template <class Visit>
void ForEachRecord(RecordFile& f, int count, std::vector<uint8_t>& buf, Visit visit) {
  const size_t length = static_cast<size_t>(f.RecordLength());
  uint8_t* block = Room(buf, static_cast<size_t>(kScanRecords) * length);
  for (int first = 0; first < count; first += kScanRecords) {
    const int n = std::min(kScanRecords, count - first);
    f.ReadRange(first + 1, n, block);
    for (int k = 0; k < n; ++k) visit(first + k, block + static_cast<size_t>(k) * length);
  }
}

// Records written at a time: a file grows by few, large writes.
constexpr int kWriteRecords = 32768;

void WriteAll(RecordFile& f, int first, int count, const uint8_t* p) {
  if (count > 0) f.WriteRange(first, count, p);
}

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

// Drops the index file and opens it again, empty.
void Recreate(RecordFile& f) {
  f.Remove();
  f.Open();
}

// 8 bytes as one number that compares as the bytes do (first byte highest).
uint64_t BigEndian8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

// A 16-bit field as the low half of a word.
uint64_t Half(int16_t v) { return static_cast<uint16_t>(v); }

// A word stored low byte first.
void StoreLittleEndian8(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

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

// Working memory of the builds, kept from one build to the next: fresh
// memory is slow to touch.
struct Scratch {
  std::vector<uint8_t> block, rewrite, out;
  // Persons index.
  NameTable names;
  std::vector<uint32_t> nameOf, rankOf, byRank, runEnd;
  std::vector<uint64_t> tails, sortedTails, namePrefix;
  // Children index.
  std::vector<EntrySource> sources;
  std::vector<std::array<uint8_t, 16>> staged;
  std::vector<std::array<uint8_t, 16>> spare;
  std::vector<uint32_t> groups;
  std::vector<int16_t> oldFirstChild;
};

Scratch& Work() {
  static Scratch scratch;
  return scratch;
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
  assert(At().keyYear.offset == kNameBytes && At().keyId.offset + 2 == static_cast<int>(kLength));
  RecordFile& ixp = s.files->IXP;
  Recreate(ixp);
  ReadCounts(s);
  const int count = std::max<int>(0, s.Counts.PersonCount);
  const size_t n = static_cast<size_t>(count);
  Scratch& w = Work();

  // Each person's name number and tail.
  NameTable& names = w.names;
  names.Reset();
  uint32_t* nameOf = Room(w.nameOf, n);
  uint64_t* tails = Room(w.tails, n);
  const Offsets& o = At();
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
}

void BuildChildIndex(Store& s) {
  constexpr size_t kEntry = ChildIndexEntry::Length;
  FamilyFiles& files = *s.files;
  const Offsets& o = At();
  Recreate(files.IXC);
  const int personCount = std::max<int>(0, s.Counts.PersonCount);
  const int marriageCount = std::max<int>(0, s.Counts.MarriageCount);
  const int divorceCount = std::max<int>(0, s.Counts.DivorceCount);
  Scratch& w = Work();

  // What the entries are made from, in the order they are made (persons,
  // marriages, divorces), and the number of entries of each group.
  EntrySource* sources = Room(w.sources, static_cast<size_t>(personCount) + static_cast<size_t>(marriageCount) +
                                             static_cast<size_t>(divorceCount));
  size_t made = 0, total = 0;
  uint32_t* groups = Room(w.groups, kGroupSlots);
  std::fill(groups, groups + kGroupSlots, 0u);
  auto add = [&](int16_t first, int16_t second, int16_t year, int16_t month, int16_t day, int16_t number) {
    sources[made++] = EntrySource{first, second, year, month, day, number};
    if (first > 0) ++groups[SlotOf(first)], ++total;
    if (second > 0) ++groups[SlotOf(second)], ++total;
  };

  // Persons: FirstChildEntry is to be cleared, parents beyond the last
  // person dropped, and the child filed under each known parent (the
  // father's entry first). Negative parent Ids are left as they are and
  // make no entry. The records are mended and written back at the end.
  ChangedRecords changedPersons(files.PER, personCount);
  int16_t* oldFirstChild = Room(w.oldFirstChild, static_cast<size_t>(personCount));
  ForEachRecord(files.PER, personCount, w.block, [&](int i, const uint8_t* r) {
    oldFirstChild[i] = Get(r, o.firstChild);
    int16_t father = Get(r, o.father), mother = Get(r, o.mother);
    if (father > personCount) {
      father = 0;
      changedPersons.Mark(i);
    }
    if (mother > personCount) {
      mother = 0;
      changedPersons.Mark(i);
    }
    if (father > 0 || mother > 0) add(father, mother, Get(r, o.year), Get(r, o.month), Get(r, o.day), Get(r, o.id));
  });
  const size_t childSources = made;
  auto mendPerson = [&](uint8_t* r) {
    if (Get(r, o.father) > personCount) Put(r, o.father, 0);
    if (Get(r, o.mother) > personCount) Put(r, o.mother, 0);
  };

  // Marriages: spouses beyond the last person are dropped; a marriage of
  // two known spouses is filed under both (the husband's entry first).
  ChangedRecords changedMarriages(files.MAR, marriageCount);
  auto mendMarriage = [&](uint8_t* r) {
    if (Get(r, o.marHusband) > personCount) Put(r, o.marHusband, 0);
    if (Get(r, o.marWife) > personCount) Put(r, o.marWife, 0);
  };
  ForEachRecord(files.MAR, marriageCount, w.block, [&](int i, uint8_t* r) {
    int16_t husband = Get(r, o.marHusband), wife = Get(r, o.marWife);
    if (husband > personCount || wife > personCount) {
      changedMarriages.Mark(i);
      mendMarriage(r);
      husband = Get(r, o.marHusband);
      wife = Get(r, o.marWife);
    }
    if (husband > 0 && wife > 0)
      add(husband, wife, Get(r, o.marYear), Get(r, o.marMonth), Get(r, o.marDay), Get(r, o.marNumber));
    if (i == marriageCount - 1) s.Marriage = Decode<MarriageRecord>(r);
  });
  const size_t marriageSources = made;

  // Divorces are filed the same way but not repaired.
  ForEachRecord(files.DIV, divorceCount, w.block, [&](int i, const uint8_t* r) {
    int16_t husband = Get(r, o.divHusband), wife = Get(r, o.divWife);
    if (husband > 0 && wife > 0)
      add(husband, wife, Get(r, o.divYear), Get(r, o.divMonth), Get(r, o.divDay), Get(r, o.divNumber));
    if (i == divorceCount - 1) s.Divorce = Decode<DivorceRecord>(r);
  });

  // Order by the first 8 bytes, equal ones as made: each entry goes after
  // the ones made before it in its group, the groups in the order of their
  // PId1 bytes, and each group is then put in date order. groups[g] becomes
  // where group g starts; partNext[b] where the entries whose PId1 has b as
  // first byte start.
  uint32_t at = 0;
  uint32_t partNext[256];
  for (size_t g = 0; g < kGroupSlots; ++g) {
    if ((g & 0x7F) == 0) partNext[g >> 7] = at;
    const uint32_t size = groups[g];
    groups[g] = at;
    at += size;
  }
  [[maybe_unused]] const FieldAt pid1 = o.pid1, year = o.entryYear, month = o.entryMonth, day = o.entryDay, kind = o.entryKind,
                number = o.entryNumber, pid2 = o.entryPid2;
  // Two passes that each write to few places at a time: the first makes
  // the entries in order and files them by the first PId1 byte, the second
  // moves each to its group's place; both read their input in turn.
  // An entry is made as two words whose bytes, low first, are the stored
  // entry: PId1, Year, Month, Day in the first, the rest in the second.
  assert(pid1.offset == 0 && year.offset == 2 && month.offset == 4 && day.offset == 6 && kind.offset == 8 &&
         number.offset == 10 && pid2.offset == 12);
  using Staged = std::array<uint8_t, 16>;
  Staged* staged = Room(w.staged, total);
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
  stage(0, childSources, ChildIndexEntry::ChildKind);
  stage(childSources, marriageSources, ChildIndexEntry::MarriageKind);
  stage(marriageSources, made, ChildIndexEntry::DivorceKind);
  s.ChildIndexCut = total > static_cast<size_t>(kMaxChildEntries);
  const int n = static_cast<int>(std::min(total, static_cast<size_t>(kMaxChildEntries)));

  // The entries of one first PId1 byte at a time are moved to their groups
  // and the groups put in date order while they are still in the cache.
  // Each person with a group will point at the group's first entry if the
  // group starts within the entries kept; groups[g] is set to that entry
  // number (0 for none). The current-person buffer ends with the person
  // whose group comes last, as when the persons are written in the order
  // of the index; without any group, with the last person.
  uint8_t* out = Room(w.out, total * kEntry);
  int current = personCount;
  uint32_t lo = 0;
  size_t j = 0;
  for (size_t part = 0; part < 256; ++part) {
    for (const size_t partEnd = partNext[part]; j < partEnd; ++j) {
      const uint8_t* e = staged[j].data();
      std::memcpy(out + static_cast<size_t>(groups[SlotOf(Get(e, pid1))]++) * kEntry, e, kEntry);
    }
    // groups[g] is now where group g of this part ends.
    for (size_t g = part << 7; g < (part + 1) << 7; ++g) {
      const uint32_t hi = groups[g];
      groups[g] = 0;
      if (hi == lo) continue;
      if (lo < static_cast<uint32_t>(n)) {
        SortEntries(out + static_cast<size_t>(lo) * kEntry, hi - lo, w.spare);
        const int pid = static_cast<int>((g & 0x7F) << 8 | g >> 7);
        if (pid <= personCount) {
          groups[g] = lo + 1;
          current = pid;
        }
      }
      lo = hi;
    }
  }

  ReadCounts(s);
  s.Counts.SetChildEntries(n);
  WriteCounts(s);
  WriteAll(files.IXC, 1, n, out);
  if (n > 0) s.ChildEntry = Decode<ChildIndexEntry>(out + static_cast<size_t>(n - 1) * kEntry);

  // Every person and marriage is written back; the records whose bytes do
  // not change are already on disk as they are.
  auto firstOf = [&](int i) { return static_cast<int16_t>(static_cast<uint16_t>(groups[SlotOf(static_cast<int16_t>(i + 1))])); };
  for (int i = 0; i < personCount; ++i)
    if (firstOf(i) != oldFirstChild[i]) changedPersons.Mark(i);
  changedPersons.Rewrite(w.rewrite, [&](int i, uint8_t* r) {
    mendPerson(r);
    Put(r, o.firstChild, firstOf(i));
  });
  if (current > 0) {
    if (changedPersons.Contains(current - 1)) {
      s.Person = Decode<PersonRecord>(changedPersons.Written(w.rewrite, current - 1));
    } else {
      std::array<uint8_t, PersonRecord::Length> r;
      files.PER.Read(current, r.data());
      s.Person = Decode<PersonRecord>(r.data());
    }
  }
  changedMarriages.Rewrite(w.rewrite, [&](int, uint8_t* r) { mendMarriage(r); });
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
