#pragma once
// Records read for a walk that takes many of them (a report over the whole
// family): each file is read a chunk of records at a time, each chunk once,
// into one buffer that holds the whole file, instead of one read for every
// record. A walk in file order finds each chunk in the processor's caches
// just after its read; a walk in no order finds any record by its number
// alone. The family does not change while such a walk runs.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/record_file.h"
#include "store/family_view.h"
#include "store/record_codec.h"

namespace kithly {

// Records of one file, each chunk read when a record of it is first asked
// for. A walk holds at most the files it reads (the full-size family's are
// about 9 MB in all).
class FileRecords {
 public:
  FileRecords(RecordFile& file, int recordLength)
      : file_(file), length_(recordLength), zeros_(static_cast<size_t>(recordLength)) {}
  // The bytes of record n; below 1 and beyond the file's end, zeros (a last
  // record cut short is filled out with zeros).
  const uint8_t* Record(int n) {
    // Records 1 to ready_ are read (n below 1 wraps to past them).
    const size_t at = static_cast<unsigned>(n) - 1U;
    if (at < ready_) return bytes_.get() + at * static_cast<size_t>(length_);
    return RecordNotReady(n);
  }
  // The whole file is read at the first record asked for, in one transfer:
  // for a walk in no order, which would otherwise read every chunk in turn,
  // each at a jump.
  void ReadWhole() { whole_ = true; }
  // Asks the processor to bring record n's bytes near, ahead of its read:
  // every cache line the record touches (a person's 93 bytes may span three).
  void Prefetch(int n) {
    const uint8_t* r = Record(n);
    for (int at = 0; at < length_; at += kCacheLine) __builtin_prefetch(r + at);
    __builtin_prefetch(r + length_ - 1);
  }
  // The same for the records n to n + count - 1 that lie within the file.
  void Prefetch(int n, int count) {
    const int last = std::min(n + count - 1, Count());
    if (n < 1 || last < n) return;
    const uint8_t* r = Record(n);
    const int length = (last - n + 1) * length_;
    for (int at = 0; at < length; at += kCacheLine) __builtin_prefetch(r + at);
    __builtin_prefetch(r + length - 1);
  }

 private:
  static constexpr int kCacheLine = 64;
  static constexpr int kChunkRecords = 1024;
  int Count() {
    if (!sized_) Size();
    return count_;
  }
  // The file's length, asked once, and the buffer for all its records.
  void Size();
  const uint8_t* RecordNotReady(int n);
  void ReadChunk(size_t chunk);
  RecordFile& file_;
  int length_;
  bool sized_ = false;
  bool whole_ = false;
  int count_ = 0;
  size_t ready_ = 0;  // the records from the first on that are read
  std::unique_ptr<uint8_t[]> bytes_;
  std::vector<uint8_t> chunkRead_;  // bytes, not bits: tested at every record
  std::vector<uint8_t> zeros_;
};

class PersonReader {
 public:
  explicit PersonReader(const FamilyView& family);
  // As ReadNamedPerson: only Ids 1 to PersonCount are read, each with its
  // death record when it has one (and deaths are read).
  void Read(int id, NamedPerson& p);
  // As Read, but of the person only the Id, Surname and GivenNames (as a
  // blank record's for a person not read); every other field, and the
  // death record, keeps what it held.
  void ReadNames(int id, NamedPerson& p);
  // Persons are read with their death records, or (for a walk that neither
  // shows nor selects by a death) alone, their death records left blank.
  void ReadDeaths(bool deaths) { readDeaths_ = deaths; }
  bool ReadsDeaths() const { return readDeaths_; }
  // Persons and deaths are read whole, or (for a walk that shows no place)
  // without their places: the birth, death and burial cities, counties and
  // states keep whatever texts they held. Every other field is read.
  void ReadPlaces(bool places) { readPlaces_ = places; }
  // As FamilyView::ReadDeath (without the places, as ReadPlaces says).
  void ReadDeath(int n, DeathRecord& d) { DecodeDeath(deaths_.Record(n), d); }
  // The undecoded bytes of the person `id`, and the two files' records, for
  // looking ahead.
  const uint8_t* PersonBytes(int id) { return persons_.Record(id); }
  FileRecords& Deaths() { return deaths_; }
  FileRecords& Persons() { return persons_; }

 private:
  void DecodeDeath(const uint8_t* bytes, DeathRecord& d) const;
  FamilyView family_;
  FileRecords persons_, deaths_;
  const std::array<uint8_t, DeathRecord::Length> blankDeath_ = Encode(DeathRecord{});
  bool readDeaths_ = true;
  bool readPlaces_ = true;
};

// The persons index read in chunks, for a walk over many of its entries.
class PersonIndexReader {
 public:
  explicit PersonIndexReader(const FamilyView& family) : entries_(family.s_.files->IXP, PersonIndexEntry::Length) {}
  // Entry n (n >= 1); beyond the file's end, zeros.
  PersonIndexEntry Read(int n) { return Decode<PersonIndexEntry>(entries_.Record(n)); }
  void Read(int n, PersonIndexEntry& e) { DecodeInto(entries_.Record(n), e); }
  // Its PersonId alone, and its Surname as stored (blank-padded).
  int PersonIdAt(int n);
  std::string_view SurnameAt(int n) { return {reinterpret_cast<const char*>(entries_.Record(n)), kSurnameWidth}; }

 private:
  static constexpr size_t kSurnameWidth = 15;  // the first field of an entry
  FileRecords entries_;
};

// Everything a report reads: the persons with their
// deaths, the children index entries and the marriages, divorces and notes
// they lead to, each file in chunks. Each read answers as FamilyView's read
// of that name does.
class FamilyReader {
 public:
  explicit FamilyReader(const FamilyView& family);

  const CountsRecord& Counts() const { return family_.Counts(); }
  void ReadNamedPerson(int id, NamedPerson& p) { persons_.Read(id, p); }
  void ReadNames(int id, NamedPerson& p) { persons_.ReadNames(id, p); }
  // PersonReader::ReadDeaths and ReadPlaces.
  void ReadDeaths(bool deaths) { persons_.ReadDeaths(deaths); }
  void ReadPlaces(bool places) { persons_.ReadPlaces(places); }
  void ReadDeath(int n, DeathRecord& d) { persons_.ReadDeath(n, d); }
  // FileRecords::ReadWhole for every file, for a walk in surname order.
  void ReadWholeFiles();
  void ReadChildEntry(int n, ChildIndexEntry& e) { DecodeInto(entries_.Record(n), e); }
  void ReadMarriage(int n, MarriageRecord& r) { DecodeInto(marriages_.Record(n), r); }
  // The first children index entry of the person `id` (1 to PersonCount)
  // alone, read without decoding the person; 0 for none.
  int FirstChildEntryAt(int id);
  // The husband's or the wife's Id of marriage n alone, for looking ahead.
  int MarriagePartyAt(int n, bool wife);
  void ReadDivorce(int n, DivorceRecord& r) { DecodeInto(divorces_.Record(n), r); }
  void ReadNote(int n, NoteRecord& r) { DecodeInto(notes_.Record(n), r); }
  // As FamilyView::ChildIndexEnd, found at the first call: the index file's
  // length is asked once for the reader's whole walk.
  int ChildIndexEnd();

  // What a walk over persons reads of each person it takes: the person with
  // the death record, and (entries) the person's children index entries with
  // the persons that those of namedKind (every kind: 0) name.
  struct Needs {
    bool entries = false;
    int namedKind = 0;
    bool otherParents = false;  // the other parent (PId2) of each child entry too
  };
  // A walk over persons in an order that jumps about the files waits for
  // each record it reads; it calls this with the person it takes a few
  // persons later, once for each step from Steps - 1 (the furthest ahead) to
  // 0, and each step asks the processor to bring near what the step before
  // brought the links to: the person's record, then its death record and
  // first entries, then the persons those name, then their death records.
  // Only the files the walk reads are read, and no result changes.
  static constexpr int PrefetchSteps = 4;
  void Prefetch(int id, int step, const Needs& needs) {
    if (id < 1 || id > Counts().PersonCount) return;
    // The furthest step brings the person's record; the last one only
    // death records.
    if (step == PrefetchSteps - 1) {
      persons_.Persons().Prefetch(id);
    } else if (step != 0 || persons_.ReadsDeaths()) {
      PrefetchLinks(id, step, needs);
    }
  }

 private:
  // Prefetch of the steps that follow links.
  void PrefetchLinks(int id, int step, const Needs& needs);
  FamilyView family_;
  PersonReader persons_;
  FileRecords entries_, marriages_, divorces_, notes_;
  int childIndexEnd_ = -1;
};

}  // namespace kithly
