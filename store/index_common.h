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

inline const Offsets& At() {
  static const Offsets offsets;
  return offsets;
}

inline int16_t Get(const uint8_t* rec, FieldAt f) {
  int16_t v;
  ByteDecoder(rec).Int(f.offset, v);
  return v;
}
inline void Put(uint8_t* rec, FieldAt f, int16_t v) { ByteEncoder(rec).Int(f.offset, v); }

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
      : fs_(fs), errors_(errors), target_(target), file_(fs, errors, target.Name() + ".NEW", target.RecordLength()) {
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
