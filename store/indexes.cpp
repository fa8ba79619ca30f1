#include "store/indexes.h"

#include <algorithm>
#include <bit>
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

// Records 1..count of a file into buf.
uint8_t* ReadAll(RecordFile& f, int count, std::vector<uint8_t>& buf) {
  size_t n = static_cast<size_t>(std::max(count, 0));
  uint8_t* p = Room(buf, n * static_cast<size_t>(f.RecordLength()));
  if (n > 0) f.ReadRange(1, count, p);
  return p;
}

void WriteAll(RecordFile& f, int first, int count, const uint8_t* p) {
  if (count > 0) f.WriteRange(first, count, p);
}

// The span of records 1..count of a file that differ from the disk: the
// ones marked, and every one the file does not hold whole.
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
  // Writes the span from records (all of records 1..count, back to back).
  void Write(const uint8_t* records) {
    if (last_ < first_) return;
    WriteAll(file_, first_ + 1, last_ - first_ + 1, records + static_cast<size_t>(first_) * file_.RecordLength());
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

void StoreBigEndian8(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

// The same for the bytes that are there, zeros after them.
uint64_t BigEndianWord(const uint8_t* p, int available) {
  if (available >= 8) return BigEndian8(p);
  uint8_t b[8] = {};
  std::memcpy(b, p, static_cast<size_t>(std::max(available, 0)));
  return BigEndian8(b);
}

// ---------------------------------------------------------------- persons index sort

// Sorts keys by their 38 bytes taken as unsigned values, keeping keys with
// equal bytes in their order. A radix sort from the first byte over
// (8 key bytes, key number) items: bytes that all keys of a part share are
// skipped 8 at a time, and small parts are finished by insertion.
class KeySorter {
 public:
  struct Item {
    uint64_t word;  // key bytes depth..depth+7, first byte highest
    uint32_t key;
  };

  KeySorter(const uint8_t* keys, Item* spare) : keys_(keys), spare_(spare) {}

  void Load(Item& it, int depth) const { it.word = BigEndianWord(Key(it.key) + depth, kLength - depth); }

  void Sort(Item* a, size_t n, int depth) {
    Item* spare = spare_;
    for (;;) {
      if (n < 2 || depth >= kLength) return;
      if (n <= kInsertionLimit) {
        Insert(a, n, depth);
        return;
      }
      uint64_t differ = 0;
      for (size_t i = 1; i < n; ++i) differ |= a[i].word ^ a[0].word;
      if (differ != 0) {
        Split(a, spare, n, depth, 56 - 8 * (std::countl_zero(differ) / 8));
        return;
      }
      depth += 8;
      if (depth >= kLength) return;
      for (size_t i = 0; i < n; ++i) Load(a[i], depth);
    }
  }

 private:
  static constexpr int kLength = PersonIndexEntry::Length;

  const uint8_t* Key(uint32_t k) const { return keys_ + static_cast<size_t>(k) * kLength; }

  bool Greater(const Item& x, const Item& y, int depth) const {
    if (x.word != y.word) return x.word > y.word;
    int from = depth + 8;
    return from < kLength && std::memcmp(Key(x.key) + from, Key(y.key) + from, static_cast<size_t>(kLength - from)) > 0;
  }

  void Insert(Item* a, size_t n, int depth) const {
    for (size_t i = 1; i < n; ++i) {
      Item v = a[i];
      size_t j = i;
      while (j > 0 && Greater(a[j - 1], v, depth)) {
        a[j] = a[j - 1];
        --j;
      }
      a[j] = v;
    }
  }

  // Distributes by the byte of the word at shift, then sorts each part.
  void Split(Item* a, Item* spare, size_t n, int depth, int shift) {
    unsigned low = 255, high = 0;
    for (size_t i = 0; i < n; ++i) {
      unsigned b = static_cast<unsigned>(a[i].word >> shift) & 0xFF;
      low = std::min(low, b);
      high = std::max(high, b);
    }
    size_t count[256];
    std::fill(count + low, count + high + 1, size_t{0});
    for (size_t i = 0; i < n; ++i) ++count[(a[i].word >> shift) & 0xFF];
    size_t next[256];
    size_t at = 0;
    for (unsigned b = low; b <= high; ++b) {
      next[b] = at;
      at += count[b];
    }
    for (size_t i = 0; i < n; ++i) spare[next[(a[i].word >> shift) & 0xFF]++] = a[i];
    std::copy(spare, spare + n, a);
    at = 0;
    for (unsigned b = low; b <= high; ++b) {
      if (count[b] > 1) {
        spare_ = spare + at;
        Sort(a + at, count[b], depth);
      }
      at += count[b];
    }
    spare_ = spare;
  }

  const uint8_t* keys_;
  Item* spare_;
};

// ---------------------------------------------------------------- children index sort

// An entry while the children index is sorted: its first 8 bytes (PId1 and
// the date) as one number that compares as the bytes do, and the rest.
struct ChildItem {
  uint64_t order;
  uint8_t rest[ChildIndexEntry::Length - 8];
};

// The group of a PId1: its two bytes as stored, low byte first.
size_t GroupOf(uint64_t order) { return static_cast<size_t>(order >> 48); }

// Makes the entries, in the order they are made, and counts the values of
// the two PId1 bytes. PId1, Year, Month and Day are an entry's first 8 bytes.
struct ChildMaker {
  explicit ChildMaker(ChildItem* items) : made(items) {}

  // A field of the entry's last bytes, within ChildItem::rest.
  static FieldAt InRest(FieldAt f) { return FieldAt{f.offset - 8, f.width}; }

  static uint64_t AsStored(int16_t v) {  // the two bytes, low byte first, as one number
    uint16_t u = static_cast<uint16_t>(v);
    return static_cast<uint64_t>(((u & 0xFFu) << 8) | (u >> 8));
  }

  void Add(int16_t pid1, int16_t year, int16_t month, int16_t day, int16_t kind, int16_t number, int16_t pid2) {
    const Offsets& o = At();
    ChildItem& it = made[total++];
    it.order = AsStored(pid1) << 48 | AsStored(year) << 32 | AsStored(month) << 16 | AsStored(day);
    Put(it.rest, InRest(o.entryKind), kind);
    Put(it.rest, InRest(o.entryNumber), number);
    Put(it.rest, InRest(o.entryPid2), pid2);
    ++byPidHigh[(it.order >> 48) & 0xFF];
    ++byPidLow[it.order >> 56];
  }

  ChildItem* made;
  size_t total = 0;
  size_t byPidHigh[256] = {}, byPidLow[256] = {};
};

// One stable counting pass by the byte of order at shift; count holds how
// many items have each byte value. The result ends in a, spare is used.
void DistributeByByte(ChildItem* a, ChildItem* spare, size_t n, const size_t* count, int shift) {
  if (n < 2 || std::find(count, count + 256, n) != count + 256) return;  // one value only
  size_t next[256];
  size_t at = 0;
  for (int b = 0; b < 256; ++b) {
    next[b] = at;
    at += count[b];
  }
  for (size_t i = 0; i < n; ++i) spare[next[(a[i].order >> shift) & 0xFF]++] = a[i];
  std::copy(spare, spare + n, a);
}

void SortGroup(ChildItem* a, size_t n) {
  auto before = [](const ChildItem& x, const ChildItem& y) { return x.order < y.order; };
  if (n <= kInsertionLimit) {
    for (size_t i = 1; i < n; ++i) {
      ChildItem v = a[i];
      size_t j = i;
      while (j > 0 && before(v, a[j - 1])) {
        a[j] = a[j - 1];
        --j;
      }
      a[j] = v;
    }
  } else {
    std::stable_sort(a, a + n, before);
  }
}

// Working memory of the builds, kept from one build to the next: a family's
// files are read whole, and fresh memory is slow to touch.
struct Scratch {
  std::vector<uint8_t> persons, marriages, divorces, keys, out;
  std::vector<KeySorter::Item> items, spareItems;
  std::vector<ChildItem> made, sorted;
  std::vector<uint32_t> firstEntry;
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
  RecordFile& ixp = s.files->IXP;
  Recreate(ixp);
  ReadCounts(s);
  const int count = std::max<int>(0, s.Counts.PersonCount);
  const size_t n = static_cast<size_t>(count);
  Scratch& w = Work();
  const uint8_t* persons = ReadAll(s.files->PER, count, w.persons);
  uint8_t* keys = Room(w.keys, n * kLength);
  for (size_t i = 0; i < n; ++i) KeyOfRecord(persons + i * PersonRecord::Length, keys + i * kLength);

  // Sorted as (8 key bytes, key number) items; the keys are then written in
  // that order.
  KeySorter sorter(keys, Room(w.spareItems, n));
  KeySorter::Item* a = Room(w.items, n);
  for (size_t i = 0; i < n; ++i) {
    a[i].key = static_cast<uint32_t>(i);
    sorter.Load(a[i], 0);
  }
  sorter.Sort(a, n, 0);
  uint8_t* out = Room(w.out, n * kLength);
  for (size_t i = 0; i < n; ++i) std::memcpy(out + i * kLength, keys + a[i].key * kLength, kLength);
  WriteAll(ixp, 1, count, out);
}

void BuildChildIndex(Store& s) {
  FamilyFiles& files = *s.files;
  const Offsets& o = At();
  Recreate(files.IXC);
  const int personCount = std::max<int>(0, s.Counts.PersonCount);
  const int marriageCount = std::max<int>(0, s.Counts.MarriageCount);
  const int divorceCount = std::max<int>(0, s.Counts.DivorceCount);
  Scratch& w = Work();

  // Entries are made in a fixed order (persons, marriages,
  // divorces) and counted per group as they are made.
  const size_t most = 2 * (static_cast<size_t>(personCount) + static_cast<size_t>(marriageCount) +
                           static_cast<size_t>(divorceCount));
  ChildMaker maker(Room(w.made, most));
  auto add = [&maker](int16_t pid1, int16_t year, int16_t month, int16_t day, int16_t kind, int16_t number,
                      int16_t pid2) { maker.Add(pid1, year, month, day, kind, number, pid2); };

  // Persons: clear FirstChildEntry, drop parents beyond the last person, and
  // file the child under each known parent (the father's entry first).
  // Negative parent Ids are left as they are and make no entry.
  uint8_t* persons = ReadAll(files.PER, personCount, w.persons);
  ChangedRecords changedPersons(files.PER, personCount);
  int16_t* oldFirstChild = Room(w.oldFirstChild, static_cast<size_t>(personCount));
  for (int i = 0; i < personCount; ++i) {
    uint8_t* r = persons + static_cast<size_t>(i) * PersonRecord::Length;
    oldFirstChild[i] = Get(r, o.firstChild);
    Put(r, o.firstChild, 0);
    int16_t father = Get(r, o.father), mother = Get(r, o.mother);
    if (father > personCount) {
      Put(r, o.father, father = 0);
      changedPersons.Mark(i);
    }
    if (mother > personCount) {
      Put(r, o.mother, mother = 0);
      changedPersons.Mark(i);
    }
    if (father <= 0 && mother <= 0) continue;
    int16_t year = Get(r, o.year), month = Get(r, o.month), day = Get(r, o.day), id = Get(r, o.id);
    if (father > 0) add(father, year, month, day, 2, id, mother);
    if (mother > 0) add(mother, year, month, day, 2, id, father);
  }

  // Marriages: drop spouses beyond the last person; a marriage of two known
  // spouses is filed under both (the husband's entry first).
  uint8_t* marriages = ReadAll(files.MAR, marriageCount, w.marriages);
  ChangedRecords changedMarriages(files.MAR, marriageCount);
  for (int i = 0; i < marriageCount; ++i) {
    uint8_t* r = marriages + static_cast<size_t>(i) * MarriageRecord::Length;
    int16_t husband = Get(r, o.marHusband), wife = Get(r, o.marWife);
    if (husband > personCount) {
      Put(r, o.marHusband, husband = 0);
      changedMarriages.Mark(i);
    }
    if (wife > personCount) {
      Put(r, o.marWife, wife = 0);
      changedMarriages.Mark(i);
    }
    if (husband > 0 && wife > 0) {
      int16_t year = Get(r, o.marYear), month = Get(r, o.marMonth), day = Get(r, o.marDay), n = Get(r, o.marNumber);
      add(husband, year, month, day, 1, n, wife);
      add(wife, year, month, day, 1, n, husband);
    }
  }
  if (marriageCount > 0)
    s.Marriage = Decode<MarriageRecord>(marriages + static_cast<size_t>(marriageCount - 1) * MarriageRecord::Length);

  // Divorces are filed the same way but not repaired.
  const uint8_t* divorces = ReadAll(files.DIV, divorceCount, w.divorces);
  for (int i = 0; i < divorceCount; ++i) {
    const uint8_t* r = divorces + static_cast<size_t>(i) * DivorceRecord::Length;
    int16_t husband = Get(r, o.divHusband), wife = Get(r, o.divWife);
    if (husband > 0 && wife > 0) {
      int16_t year = Get(r, o.divYear), month = Get(r, o.divMonth), day = Get(r, o.divDay), n = Get(r, o.divNumber);
      add(husband, year, month, day, 3, n, wife);
      add(wife, year, month, day, 3, n, husband);
    }
  }
  if (divorceCount > 0)
    s.Divorce = Decode<DivorceRecord>(divorces + static_cast<size_t>(divorceCount - 1) * DivorceRecord::Length);

  // Order by the first 8 bytes, equal ones as made: by the two bytes of
  // PId1 (high byte, then low byte, each pass keeping the order of the one
  // before), then each group by date (below).
  ChildItem* made = maker.made;
  const size_t total = maker.total;
  ChildItem* sorted = Room(w.sorted, total);
  DistributeByByte(made, sorted, total, maker.byPidHigh, 48);
  DistributeByByte(made, sorted, total, maker.byPidLow, 56);
  s.ChildIndexCut = total > static_cast<size_t>(kMaxChildEntries);
  const int n = static_cast<int>(std::min(total, static_cast<size_t>(kMaxChildEntries)));

  // Each group is put in date order, and each person with a group will
  // point at the group's first entry if the group starts within the entries
  // kept. The current-person buffer ends with the person whose group comes
  // last, as when the persons are written in the order of the index;
  // without any group, with the last person.
  uint32_t* firstEntry = Room(w.firstEntry, static_cast<size_t>(personCount) + 1);
  std::fill(firstEntry, firstEntry + personCount + 1, 0u);
  int current = personCount;
  for (size_t lo = 0; lo < total;) {
    const size_t group = GroupOf(made[lo].order);
    size_t hi = lo + 1;
    while (hi < total && GroupOf(made[hi].order) == group) ++hi;
    if (hi - lo > 1) SortGroup(made + lo, hi - lo);
    int pid = static_cast<int16_t>(static_cast<uint16_t>((group >> 8) | (group & 0xFF) << 8));
    if (lo < static_cast<size_t>(n) && pid >= 1 && pid <= personCount) {
      firstEntry[pid] = static_cast<uint32_t>(lo + 1);
      current = pid;
    }
    lo = hi;
  }

  ReadCounts(s);
  s.Counts.SetChildEntries(n);
  WriteCounts(s);
  uint8_t* out = Room(w.out, static_cast<size_t>(n) * ChildIndexEntry::Length);
  for (int k = 0; k < n; ++k) {
    uint8_t* e = out + static_cast<size_t>(k) * ChildIndexEntry::Length;
    StoreBigEndian8(e, made[k].order);
    std::memcpy(e + 8, made[k].rest, sizeof made[k].rest);
  }
  WriteAll(files.IXC, 1, n, out);

  for (int id = 1; id <= personCount; ++id) {
    int16_t first = static_cast<int16_t>(static_cast<uint16_t>(firstEntry[id]));
    if (first != 0) Put(persons + static_cast<size_t>(id - 1) * PersonRecord::Length, o.firstChild, first);
    if (first != oldFirstChild[id - 1]) changedPersons.Mark(id - 1);
  }
  if (current > 0) s.Person = Decode<PersonRecord>(persons + static_cast<size_t>(current - 1) * PersonRecord::Length);
  if (n > 0) s.ChildEntry = Decode<ChildIndexEntry>(out + static_cast<size_t>(n - 1) * ChildIndexEntry::Length);

  // Every person and marriage is written back; the records whose bytes did
  // not change are already on disk as they are.
  changedPersons.Write(persons);
  changedMarriages.Write(marriages);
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
