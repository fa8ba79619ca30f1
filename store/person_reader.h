#pragma once
// Persons read for a walk that takes many of them (a report over the whole
// family): the persons and deaths files are read a chunk of records at a
// time, each chunk once, instead of two reads for every person. The family
// does not change while such a walk runs.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/record_file.h"
#include "store/family_view.h"
#include "store/record_codec.h"

namespace kithly {

// Records of one file, read in chunks as they are asked for.
class ChunkedRecords {
 public:
  ChunkedRecords(RecordFile& file, int recordLength) : file_(file), length_(recordLength) {}
  // The bytes of record n (n >= 1); beyond the file's end, zeros.
  const uint8_t* Record(int n);

 private:
  static constexpr int kChunkRecords = 1024;
  RecordFile& file_;
  int length_;
  std::vector<std::unique_ptr<uint8_t[]>> chunks_;
};

class PersonReader {
 public:
  explicit PersonReader(const FamilyView& family);
  // As ReadNamedPerson: only Ids 1 to PersonCount are read, each with its
  // death record when it has one.
  void Read(int id, NamedPerson& p);

 private:
  FamilyView family_;
  ChunkedRecords persons_, deaths_;
};

// The persons index read in chunks, for a walk over many of its entries.
class PersonIndexReader {
 public:
  explicit PersonIndexReader(const FamilyView& family) : entries_(family.s_.files->IXP, PersonIndexEntry::Length) {}
  // Entry n (n >= 1); beyond the file's end, zeros.
  PersonIndexEntry Read(int n) { return Decode<PersonIndexEntry>(entries_.Record(n)); }

 private:
  ChunkedRecords entries_;
};

}  // namespace kithly
