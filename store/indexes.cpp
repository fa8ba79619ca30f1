#include "store/indexes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace kithly {

namespace {

// The children index counts its entries in an unsigned 16-bit word.
constexpr int kMaxChildEntries = 65535;
// Records read at a time while an index entry moves through the file.
constexpr int kChunk = 1024;

using ChildBytes = std::array<uint8_t, ChildIndexEntry::Length>;
using PersonBytes = std::array<uint8_t, PersonRecord::Length>;
using MarriageBytes = std::array<uint8_t, MarriageRecord::Length>;
using DivorceBytes = std::array<uint8_t, DivorceRecord::Length>;
static_assert(sizeof(PersonKey) == PersonIndexEntry::Length, "keys are stored back to back");
static_assert(sizeof(ChildBytes) == ChildIndexEntry::Length, "entries are stored back to back");

int CompareKeys(const PersonKey& a, const PersonKey& b) {
  return std::memcmp(a.data(), b.data(), a.size());
}

template <class Bytes>
void WriteAll(RecordFile& f, int first, const std::vector<Bytes>& v) {
  if (!v.empty()) f.WriteRange(first, static_cast<int>(v.size()), v.front().data());
}

// Drops the index file and opens it again, empty.
void Recreate(RecordFile& f) {
  f.Remove();
  f.Open();
}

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
  WriteAll(f, stop + 1, out);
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
  WriteAll(f, pos, out);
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
PersonKey KeyOfRecord(const uint8_t* rec) {
  const Offsets& o = At();
  PersonKey k;
  Copy(k.data(), o.keySurname, rec, o.surname);
  Copy(k.data(), o.keyGiven, rec, o.given);
  Copy(k.data(), o.keyYear, rec, o.year);
  Copy(k.data(), o.keyMonth, rec, o.month);
  Copy(k.data(), o.keyDay, rec, o.day);
  Copy(k.data(), o.keyId, rec, o.id);
  return k;
}

// Records held back to back, left unset until read or filled.
template <class Bytes>
class Records {
 public:
  explicit Records(size_t capacity) : data_(new Bytes[capacity]), capacity_(capacity) {}
  Bytes* begin() { return data_.get(); }
  Bytes* end() { return data_.get() + size_; }
  Bytes& operator[](size_t i) { return data_[i]; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Bytes& back() { return data_[size_ - 1]; }
  // A new record at the end, its bytes unset.
  uint8_t* Add() { return data_[size_++].data(); }
  void Resize(size_t n) { size_ = std::min(n, capacity_); }

 private:
  std::unique_ptr<Bytes[]> data_;
  size_t capacity_;
  size_t size_ = 0;
};

// All records 1..count of a file.
template <class Bytes>
Records<Bytes> ReadAll(RecordFile& f, int count) {
  Records<Bytes> r(static_cast<size_t>(std::max(count, 0)));
  r.Resize(static_cast<size_t>(std::max(count, 0)));
  if (!r.empty()) f.ReadRange(1, count, r.begin()->data());
  return r;
}

template <class Bytes>
void WriteAll(RecordFile& f, Records<Bytes>& r) {
  if (!r.empty()) f.WriteRange(1, static_cast<int>(r.size()), r.begin()->data());
}

// Sorting records by their first keyLength bytes, taken as unsigned values;
// records with equal key bytes keep their order. A byte-at-a-time radix sort
// from the first byte: bytes shared by all records of a part are skipped,
// and small parts are finished by insertion.
constexpr size_t kInsertionLimit = 16;

template <class Bytes>
void InsertionSort(Bytes* a, size_t n, int depth, int keyLength) {
  const size_t len = static_cast<size_t>(keyLength - depth);
  for (size_t i = 1; i < n; ++i) {
    Bytes v = a[i];
    size_t j = i;
    while (j > 0 && std::memcmp(a[j - 1].data() + depth, v.data() + depth, len) > 0) {
      a[j] = a[j - 1];
      --j;
    }
    a[j] = v;
  }
}

template <class Bytes>
void RadixSort(Bytes* a, Bytes* spare, size_t n, int depth, int keyLength) {
  for (;;) {
    if (n < 2 || depth >= keyLength) return;
    if (n <= kInsertionLimit) {
      InsertionSort(a, n, depth, keyLength);
      return;
    }
    int common = keyLength - depth;
    const uint8_t* first = a[0].data() + depth;
    for (size_t i = 1; i < n && common > 0; ++i) {
      const uint8_t* other = a[i].data() + depth;
      int m = 0;
      while (m < common && first[m] == other[m]) ++m;
      common = m;
    }
    if (common == 0) break;
    depth += common;
  }
  size_t count[256] = {};
  for (size_t i = 0; i < n; ++i) ++count[a[i][static_cast<size_t>(depth)]];
  size_t next[256];
  size_t at = 0;
  for (int b = 0; b < 256; ++b) {
    next[b] = at;
    at += count[b];
  }
  for (size_t i = 0; i < n; ++i) spare[next[a[i][static_cast<size_t>(depth)]]++] = a[i];
  std::copy(spare, spare + n, a);
  at = 0;
  for (int b = 0; b < 256; ++b) {
    if (count[b] > 1) RadixSort(a + at, spare + at, count[b], depth + 1, keyLength);
    at += count[b];
  }
}

template <class Bytes>
void StableSortBytes(Records<Bytes>& r, int keyLength) {
  if (r.size() < 2) return;
  Records<Bytes> spare(r.size());
  RadixSort(r.begin(), spare.begin(), r.size(), 0, keyLength);
}

}  // namespace

PersonKey PersonKeyOf(const PersonRecord& p) {
  return Encode(PersonIndexEntry{p.Surname, p.GivenNames, p.BirthYear, p.BirthMonth, p.BirthDay, p.Id});
}

void BuildPersonIndex(Store& s) {
  RecordFile& ixp = s.files->IXP;
  Recreate(ixp);
  ReadCounts(s);
  int count = std::max<int>(0, s.Counts.PersonCount);
  auto persons = ReadAll<PersonBytes>(s.files->PER, count);
  Records<PersonKey> keys(persons.size());
  for (auto& rec : persons) *reinterpret_cast<PersonKey*>(keys.Add()) = KeyOfRecord(rec.data());
  StableSortBytes(keys, PersonIndexEntry::Length);
  WriteAll(ixp, keys);
}

namespace {

void AddChildEntry(Records<ChildBytes>& entries, int16_t pid1, int16_t year, int16_t month, int16_t day, int16_t kind,
                   int16_t number, int16_t pid2) {
  const Offsets& o = At();
  uint8_t* e = entries.Add();
  Put(e, o.pid1, pid1);
  Put(e, o.entryYear, year);
  Put(e, o.entryMonth, month);
  Put(e, o.entryDay, day);
  Put(e, o.entryKind, kind);
  Put(e, o.entryNumber, number);
  Put(e, o.entryPid2, pid2);
}

}  // namespace

void BuildChildIndex(Store& s) {
  FamilyFiles& files = *s.files;
  const Offsets& o = At();
  Recreate(files.IXC);
  const int personCount = std::max<int>(0, s.Counts.PersonCount);
  const int marriageCount = std::max<int>(0, s.Counts.MarriageCount);
  const int divorceCount = std::max<int>(0, s.Counts.DivorceCount);
  Records<ChildBytes> entries(2 * (static_cast<size_t>(personCount) + static_cast<size_t>(marriageCount) +
                                   static_cast<size_t>(divorceCount)));

  // Persons: clear FirstChildEntry, drop parents beyond the last person, and
  // file the child under each known parent (the father's entry first).
  // Negative parent Ids are left as they are and make no entry.
  auto persons = ReadAll<PersonBytes>(files.PER, personCount);
  for (auto& rec : persons) {
    uint8_t* r = rec.data();
    Put(r, o.firstChild, 0);
    int16_t father = Get(r, o.father), mother = Get(r, o.mother);
    if (father > personCount) Put(r, o.father, father = 0);
    if (mother > personCount) Put(r, o.mother, mother = 0);
    if (father <= 0 && mother <= 0) continue;
    int16_t year = Get(r, o.year), month = Get(r, o.month), day = Get(r, o.day), id = Get(r, o.id);
    if (father > 0) AddChildEntry(entries, father, year, month, day, 2, id, mother);
    if (mother > 0) AddChildEntry(entries, mother, year, month, day, 2, id, father);
  }
  int currentPerson = personCount;  // the record the current-person buffer ends with

  // Marriages: drop spouses beyond the last person; a marriage of two known
  // spouses is filed under both (the husband's entry first).
  auto marriages = ReadAll<MarriageBytes>(files.MAR, marriageCount);
  for (auto& rec : marriages) {
    uint8_t* r = rec.data();
    int16_t husband = Get(r, o.marHusband), wife = Get(r, o.marWife);
    if (husband > personCount) Put(r, o.marHusband, husband = 0);
    if (wife > personCount) Put(r, o.marWife, wife = 0);
    if (husband > 0 && wife > 0) {
      int16_t year = Get(r, o.marYear), month = Get(r, o.marMonth), day = Get(r, o.marDay), n = Get(r, o.marNumber);
      AddChildEntry(entries, husband, year, month, day, 1, n, wife);
      AddChildEntry(entries, wife, year, month, day, 1, n, husband);
    }
  }
  if (!marriages.empty()) s.Marriage = Decode<MarriageRecord>(marriages.back().data());

  // Divorces are filed the same way but not repaired.
  auto divorces = ReadAll<DivorceBytes>(files.DIV, divorceCount);
  for (auto& rec : divorces) {
    const uint8_t* r = rec.data();
    int16_t husband = Get(r, o.divHusband), wife = Get(r, o.divWife);
    if (husband > 0 && wife > 0) {
      int16_t year = Get(r, o.divYear), month = Get(r, o.divMonth), day = Get(r, o.divDay), n = Get(r, o.divNumber);
      AddChildEntry(entries, husband, year, month, day, 3, n, wife);
      AddChildEntry(entries, wife, year, month, day, 3, n, husband);
    }
  }
  if (!divorces.empty()) s.Divorce = Decode<DivorceRecord>(divorces.back().data());

  // Ordered by PId1 and date, the first 8 bytes.
  StableSortBytes(entries, 8);
  s.ChildIndexCut = entries.size() > static_cast<size_t>(kMaxChildEntries);
  if (s.ChildIndexCut) entries.Resize(kMaxChildEntries);
  const int n = static_cast<int>(entries.size());

  ReadCounts(s);
  s.Counts.SetChildEntries(n);
  WriteCounts(s);
  WriteAll(files.IXC, entries);

  // Each group's first entry goes into its person's FirstChildEntry. A
  // group of an Id beyond the last person (an unrepaired divorce) has no
  // person record to point from.
  int16_t last = 0;
  for (int k = 1; k <= n; ++k) {
    int16_t pid = Get(entries[static_cast<size_t>(k - 1)].data(), o.pid1);
    if (pid == last) continue;
    last = pid;
    if (pid < 1 || pid > personCount) continue;
    Put(persons[static_cast<size_t>(pid - 1)].data(), o.firstChild, static_cast<int16_t>(static_cast<uint16_t>(k)));
    currentPerson = pid;
  }
  if (currentPerson > 0) s.Person = Decode<PersonRecord>(persons[static_cast<size_t>(currentPerson - 1)].data());
  if (n > 0) s.ChildEntry = Decode<ChildIndexEntry>(entries.back().data());

  WriteAll(files.PER, persons);
  WriteAll(files.MAR, marriages);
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
