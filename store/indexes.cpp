#include "store/indexes.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <chrono>
#include <cstdio>
static auto T0 = std::chrono::steady_clock::now();
static void Tick(const char* w){auto t=std::chrono::steady_clock::now(); if(getenv("TICK")) fprintf(stderr,"%s %.3f\n",w,std::chrono::duration<double,std::milli>(t-T0).count()); T0=t;}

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

// All records 1..count of a file, back to back.
template <class Bytes>
std::vector<Bytes> ReadAll(RecordFile& f, int count) {
  std::vector<Bytes> v(static_cast<size_t>(std::max(count, 0)));
  if (!v.empty()) f.ReadRange(1, count, v.front().data());
  return v;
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
  FieldAt pid1 = Field(&ChildIndexEntry::PId1);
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
  std::memcpy(to + toField.offset, from + fromField.offset, static_cast<size_t>(fromField.width));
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

uint64_t BigEndian(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// Sorts index entries by their 38 bytes; entries with equal bytes keep
// their order. Each entry becomes five words that compare as its bytes do,
// the last one ending with the entry's place (fewer than 65536 entries).
void SortKeys(std::vector<PersonKey>& keys) {
  struct Words {
    uint64_t w[5];
  };
  std::vector<Words> words(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const uint8_t* k = keys[i].data();
    for (int j = 0; j < 4; ++j) words[i].w[j] = BigEndian(k + 8 * j, 8);
    words[i].w[4] = (BigEndian(k + 32, 6) << 16) | static_cast<uint64_t>(i);
  }
  std::sort(words.begin(), words.end(), [](const Words& a, const Words& b) {
    for (int j = 0; j < 5; ++j)
      if (a.w[j] != b.w[j]) return a.w[j] < b.w[j];
    return false;
  });
  for (size_t i = 0; i < keys.size(); ++i) {
    uint8_t* k = keys[i].data();
    for (int j = 0; j < 4; ++j)
      for (int b = 0; b < 8; ++b) k[8 * j + b] = static_cast<uint8_t>(words[i].w[j] >> (56 - 8 * b));
    for (int b = 0; b < 6; ++b) k[32 + b] = static_cast<uint8_t>(words[i].w[4] >> (56 - 8 * b));
  }
}

// Sorts children index entries by their first 8 bytes, keeping the order
// of entries with equal bytes: a byte-wise radix sort from the last of the
// 8 bytes to the first, which is stable by construction.
void SortChildEntries(std::vector<ChildBytes>& entries) {
  struct Item {
    uint64_t key;
    uint32_t place;
  };
  std::vector<Item> items(entries.size()), spare(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) items[i] = Item{BigEndian(entries[i].data(), 8), static_cast<uint32_t>(i)};
  for (int shift = 0; shift < 64; shift += 8) {
    size_t count[257] = {};
    for (const Item& it : items) ++count[((it.key >> shift) & 0xFF) + 1];
    if (std::any_of(count + 1, count + 257, [&](size_t c) { return c == items.size(); })) continue;  // all alike
    for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
    for (const Item& it : items) spare[count[(it.key >> shift) & 0xFF]++] = it;
    items.swap(spare);
  }
  std::vector<ChildBytes> sorted(entries.size());
  for (size_t i = 0; i < items.size(); ++i) sorted[i] = entries[items[i].place];
  entries.swap(sorted);
}

ChildBytes ChildEntryBytes(int16_t pid1, int16_t year, int16_t month, int16_t day, int16_t kind, int16_t number,
                           int16_t pid2) {
  return Encode(ChildIndexEntry{pid1, year, month, day, kind, number, pid2});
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
  std::vector<PersonKey> keys;
  keys.reserve(persons.size());
  for (const auto& rec : persons) keys.push_back(KeyOfRecord(rec.data()));
  Tick("pkeys");
  SortKeys(keys);
  Tick("psort");
  WriteAll(ixp, 1, keys);
  Tick("pwrite");
}

void BuildChildIndex(Store& s) {
  FamilyFiles& files = *s.files;
  const Offsets& o = At();
  Recreate(files.IXC);
  const int personCount = std::max<int>(0, s.Counts.PersonCount);
  const int marriageCount = std::max<int>(0, s.Counts.MarriageCount);
  const int divorceCount = std::max<int>(0, s.Counts.DivorceCount);
  std::vector<ChildBytes> entries;
  entries.reserve(static_cast<size_t>(personCount) * 2 + static_cast<size_t>(marriageCount + divorceCount) * 2);

  // Persons: clear FirstChildEntry, drop parents beyond the last person, and
  // file the child under each known parent (the father's entry first).
  // Negative parent Ids are left as they are and make no entry.
  Tick("auto persons = ReadA");
  auto persons = ReadAll<PersonBytes>(files.PER, personCount);
  for (auto& rec : persons) {
    uint8_t* r = rec.data();
    Put(r, o.firstChild, 0);
    int16_t father = Get(r, o.father), mother = Get(r, o.mother);
    if (father > personCount) Put(r, o.father, father = 0);
    if (mother > personCount) Put(r, o.mother, mother = 0);
    int16_t year = Get(r, o.year), month = Get(r, o.month), day = Get(r, o.day), id = Get(r, o.id);
    if (father > 0) entries.push_back(ChildEntryBytes(father, year, month, day, 2, id, mother));
    if (mother > 0) entries.push_back(ChildEntryBytes(mother, year, month, day, 2, id, father));
  }
  Tick("int currentPerson = ");
  int currentPerson = personCount;  // the record the current-person buffer ends with

  // Marriages: drop spouses beyond the last person; a marriage of two known
  // spouses is filed under both (the husband's entry first).
  Tick("auto marriages = Rea");
  auto marriages = ReadAll<MarriageBytes>(files.MAR, marriageCount);
  for (auto& rec : marriages) {
    uint8_t* r = rec.data();
    int16_t husband = Get(r, o.marHusband), wife = Get(r, o.marWife);
    if (husband > personCount) Put(r, o.marHusband, husband = 0);
    if (wife > personCount) Put(r, o.marWife, wife = 0);
    if (husband > 0 && wife > 0) {
      int16_t year = Get(r, o.marYear), month = Get(r, o.marMonth), day = Get(r, o.marDay), n = Get(r, o.marNumber);
      entries.push_back(ChildEntryBytes(husband, year, month, day, 1, n, wife));
      entries.push_back(ChildEntryBytes(wife, year, month, day, 1, n, husband));
    }
  }
  if (!marriages.empty()) s.Marriage = Decode<MarriageRecord>(marriages.back().data());

  // Divorces are filed the same way but not repaired.
  auto divorces = ReadAll<DivorceBytes>(files.DIV, divorceCount);
  for (const auto& rec : divorces) {
    const uint8_t* r = rec.data();
    int16_t husband = Get(r, o.divHusband), wife = Get(r, o.divWife);
    if (husband > 0 && wife > 0) {
      int16_t year = Get(r, o.divYear), month = Get(r, o.divMonth), day = Get(r, o.divDay), n = Get(r, o.divNumber);
      entries.push_back(ChildEntryBytes(husband, year, month, day, 3, n, wife));
      entries.push_back(ChildEntryBytes(wife, year, month, day, 3, n, husband));
    }
  }
  if (!divorces.empty()) s.Divorce = Decode<DivorceRecord>(divorces.back().data());

  Tick("SortChildEntries(ent");
  SortChildEntries(entries);
  s.ChildIndexCut = entries.size() > static_cast<size_t>(kMaxChildEntries);
  if (s.ChildIndexCut) entries.resize(kMaxChildEntries);
  const int n = static_cast<int>(entries.size());

  Tick("counts");
  ReadCounts(s);
  s.Counts.SetChildEntries(n);
  WriteCounts(s);
  WriteAll(files.IXC, 1, entries);

  // Each group's first entry goes into its person's FirstChildEntry. A
  // group of an Id beyond the last person (an unrepaired divorce) has no
  // person record to point from.
  Tick("int16_t last = 0;");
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

  Tick("WriteAll(files.PER, ");
  WriteAll(files.PER, 1, persons);
  Tick("WriteAll(files.MAR, ");
  WriteAll(files.MAR, 1, marriages);
  Tick("end");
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
