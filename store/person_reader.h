#pragma once
// Records read for a walk that takes many of them (a report over the whole
// family): each file is read a chunk of records at a time, each chunk once,
// instead of one read for every record. The family does not change while
// such a walk runs.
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
  ChunkedRecords(RecordFile& file, int recordLength)
      : file_(file), length_(recordLength), zeros_(static_cast<size_t>(recordLength)) {}
  // The bytes of record n; below 1 and beyond the file's end, zeros.
  const uint8_t* Record(int n);

 private:
  static constexpr int kChunkRecords = 1024;
  RecordFile& file_;
  int length_;
  std::vector<std::unique_ptr<uint8_t[]>> chunks_;
  std::vector<uint8_t> zeros_;
};

class PersonReader {
 public:
  explicit PersonReader(const FamilyView& family);
  // As ReadNamedPerson: only Ids 1 to PersonCount are read, each with its
  // death record when it has one.
  void Read(int id, NamedPerson& p);
  // As FamilyView::ReadDeath.
  void ReadDeath(int n, DeathRecord& d) { DecodeInto(deaths_.Record(n), d); }

 private:
  FamilyView family_;
  ChunkedRecords persons_, deaths_;
  const DeathRecord blankDeath_;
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

// Everything a report or a printed sheet reads: the persons with their
// deaths, the children index entries and the marriages, divorces and notes
// they lead to, each file in chunks. Each read answers as FamilyView's read
// of that name does.
class FamilyReader {
 public:
  explicit FamilyReader(const FamilyView& family);

  const CountsRecord& Counts() const { return family_.Counts(); }
  void ReadNamedPerson(int id, NamedPerson& p) { persons_.Read(id, p); }
  void ReadDeath(int n, DeathRecord& d) { persons_.ReadDeath(n, d); }
  void ReadChildEntry(int n, ChildIndexEntry& e) { DecodeInto(entries_.Record(n), e); }
  void ReadMarriage(int n, MarriageRecord& r) { DecodeInto(marriages_.Record(n), r); }
  void ReadDivorce(int n, DivorceRecord& r) { DecodeInto(divorces_.Record(n), r); }
  void ReadNote(int n, NoteRecord& r) { DecodeInto(notes_.Record(n), r); }
  // As FamilyView::ChildIndexEnd, found at the first call: the index file's
  // length is asked once for the reader's whole walk.
  int ChildIndexEnd();

 private:
  FamilyView family_;
  PersonReader persons_;
  ChunkedRecords entries_, marriages_, divorces_, notes_;
  int childIndexEnd_ = -1;
};

}  // namespace kithly
