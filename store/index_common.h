#pragma once
// Helpers shared by the two index builds (store/person_index.cpp and
// store/child_index.cpp): where the fields lie in their records, and bulk
// transfer of records. Not for use outside store/.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "store/file_names.h"
#include "store/records.h"

namespace kithly::index_detail {

// Parts of a sort this small are finished by insertion.
constexpr size_t kInsertionLimit = 16;

// ---------------------------------------------------------------- field offsets

// Where a field lies in its record, found by walking the record's layout, so
// the byte-level code of the builds follows records.h.
struct FieldAt {
  int offset = -1;
  int width = 0;
  bool operator==(const FieldAt&) const = default;
};

class FieldProbe {
 public:
  explicit FieldProbe(const void* target) : target_(target) {}
  void Int(int off, const int16_t& v) { Check(off, 2, &v); }
  void Text(int off, int width, const std::string& s) { Check(off, width, &s); }
  template <size_t N>
  void Raw(int off, const std::array<uint8_t, N>& a) { Check(off, static_cast<int>(N), &a); }
  void Zeros(int, int) {}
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

// The fields the builds use, as constants so that the compiler reads them
// with plain loads at fixed places. Probed() finds the same from the
// records' layouts; the tests check that the two agree.
struct Offsets {
  // PersonRecord
  FieldAt id{0, 2}, surname{2, 15}, given{17, 15}, year{39, 2}, month{35, 2}, day{37, 2}, mother{71, 2},
      father{73, 2}, firstChild{75, 2};
  // PersonIndexEntry
  FieldAt keySurname{0, 15}, keyGiven{15, 15}, keyYear{30, 2}, keyMonth{32, 2}, keyDay{34, 2}, keyId{36, 2};
  // MarriageRecord
  FieldAt marNumber{0, 2}, marHusband{2, 2}, marWife{4, 2}, marYear{10, 2}, marMonth{6, 2}, marDay{8, 2};
  // DivorceRecord
  FieldAt divNumber{0, 2}, divHusband{2, 2}, divWife{4, 2}, divYear{10, 2}, divMonth{6, 2}, divDay{8, 2};
  // ChildIndexEntry
  FieldAt pid1{0, 2}, entryYear{2, 2}, entryMonth{4, 2}, entryDay{6, 2}, entryKind{8, 2}, entryNumber{10, 2},
      entryPid2{12, 2};
  bool operator==(const Offsets&) const = default;
};

inline constexpr Offsets kAt{};

inline Offsets Probed() {
  Offsets o;
  o.id = Field(&PersonRecord::Id), o.surname = Field(&PersonRecord::Surname),
  o.given = Field(&PersonRecord::GivenNames), o.year = Field(&PersonRecord::BirthYear),
  o.month = Field(&PersonRecord::BirthMonth), o.day = Field(&PersonRecord::BirthDay),
  o.mother = Field(&PersonRecord::MotherId), o.father = Field(&PersonRecord::FatherId),
  o.firstChild = Field(&PersonRecord::FirstChildEntry);
  o.keySurname = Field(&PersonIndexEntry::Surname), o.keyGiven = Field(&PersonIndexEntry::GivenNames),
  o.keyYear = Field(&PersonIndexEntry::BirthYear), o.keyMonth = Field(&PersonIndexEntry::BirthMonth),
  o.keyDay = Field(&PersonIndexEntry::BirthDay), o.keyId = Field(&PersonIndexEntry::PersonId);
  o.marNumber = Field(&MarriageRecord::MarriageNumber), o.marHusband = Field(&MarriageRecord::HusbandId),
  o.marWife = Field(&MarriageRecord::WifeId), o.marYear = Field(&MarriageRecord::MarriageYear),
  o.marMonth = Field(&MarriageRecord::MarriageMonth), o.marDay = Field(&MarriageRecord::MarriageDay);
  o.divNumber = Field(&DivorceRecord::DivorceNumber), o.divHusband = Field(&DivorceRecord::HusbandId),
  o.divWife = Field(&DivorceRecord::WifeId), o.divYear = Field(&DivorceRecord::DivorceYear),
  o.divMonth = Field(&DivorceRecord::DivorceMonth), o.divDay = Field(&DivorceRecord::DivorceDay);
  o.pid1 = Field(&ChildIndexEntry::PId1), o.entryYear = Field(&ChildIndexEntry::Year),
  o.entryMonth = Field(&ChildIndexEntry::Month), o.entryDay = Field(&ChildIndexEntry::Day),
  o.entryKind = Field(&ChildIndexEntry::FileKind), o.entryNumber = Field(&ChildIndexEntry::RecordNumber),
  o.entryPid2 = Field(&ChildIndexEntry::PId2);
  return o;
}

// A 16-bit field stored low byte first.
inline int16_t Get(const uint8_t* rec, FieldAt f) {
  uint16_t u;
  std::memcpy(&u, rec + f.offset, 2);
  if constexpr (std::endian::native == std::endian::big) u = __builtin_bswap16(u);
  return static_cast<int16_t>(u);
}
inline void Put(uint8_t* rec, FieldAt f, int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  if constexpr (std::endian::native == std::endian::big) u = __builtin_bswap16(u);
  std::memcpy(rec + f.offset, &u, 2);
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

// Writes count records from record first on, if there are any.
inline void WriteAll(RecordFile& f, int first, int count, const uint8_t* p) {
  if (count > 0) f.WriteRange(first, count, p);
}

// A new index file, written under a name of its own and put in the place of
// the old one only when it is whole, so that whenever the program is ended
// the index file is the complete old one or the complete new one.
class IndexReplacement {
 public:
  IndexReplacement(FileSystem& fs, ErrorSink& errors, RecordFile& target)
      : fs_(fs), errors_(errors), target_(target), file_(fs, errors, target.Name() + extension::Rebuilt, target.RecordLength()) {
    file_.Remove();  // what a build cut short left
    file_.Open();
  }
  RecordFile& File() { return file_; }
  // Syncs the new file, renames it over the old one, syncs the folder, and
  // leaves the target open on the new file.
  void Commit() {
    file_.Close();
    target_.Close();
    WithRetry(errors_, [&] { return fs_.Rename(file_.Name(), target_.Name()); });
    WithRetry(errors_, [&] { return fs_.SyncFolder(); });
    target_.Open();
  }

 private:
  FileSystem& fs_;
  ErrorSink& errors_;
  RecordFile& target_;
  RecordFile file_;
};

// 8 bytes as one number that compares as the bytes do (first byte highest).
inline uint64_t BigEndian8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

}  // namespace kithly::index_detail
