#pragma once
// Persons read for a walk that takes many of them (a report over the whole
// family): the persons and deaths files are read a chunk of records at a
// time, each chunk once, instead of two reads for every person. The family
// does not change while such a walk runs.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/record_file.h"
#include "store/store.h"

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
  explicit PersonReader(Store& s);
  // As ReadNamedPerson: only Ids 1 to PersonCount are read, each with its
  // death record when it has one.
  void Read(int id, NamedPerson& p);

 private:
  Store& s_;
  ChunkedRecords persons_, deaths_;
};

}  // namespace kithly
