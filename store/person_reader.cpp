#include "store/person_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "store/record_codec.h"

namespace kithly {

void FileRecords::Size() {
  sized_ = true;
  const int64_t records = (file_.ByteLength() + length_ - 1) / length_;
  if (records <= 0) return;
  count_ = static_cast<int>(std::min<int64_t>(records, INT_MAX / 2));
  // Not cleared: each chunk's read fills every byte of it.
  bytes_.reset(new uint8_t[static_cast<size_t>(count_) * static_cast<size_t>(length_)]);
  chunkRead_.assign(static_cast<size_t>(count_ - 1) / kChunkRecords + 1, 0);
  if (!whole_) return;
  file_.ReadRange(1, count_, bytes_.get());
  chunkRead_.assign(chunkRead_.size(), 1);
  ready_ = static_cast<size_t>(count_);
}

const uint8_t* FileRecords::RecordNotReady(int n) {
  if (!sized_) Size();
  if (n < 1 || n > count_) return zeros_.data();
  const size_t chunk = static_cast<size_t>(n - 1) / kChunkRecords;
  if (!chunkRead_[chunk]) ReadChunk(chunk);
  return bytes_.get() + static_cast<size_t>(n - 1) * static_cast<size_t>(length_);
}

void FileRecords::ReadChunk(size_t chunk) {
  chunkRead_[chunk] = 1;
  // The chunks read from the first on, as a walk in file order reads them,
  // are found without a test of their own.
  while (ready_ < static_cast<size_t>(count_) && chunkRead_[ready_ / kChunkRecords] != 0)
    ready_ = std::min(ready_ + kChunkRecords, static_cast<size_t>(count_));
  const int first = static_cast<int>(chunk) * kChunkRecords + 1;
  // The last chunk ends with the file, its last record filled out with zeros.
  const int records = std::min(kChunkRecords, count_ - first + 1);
  file_.ReadRange(first, records,
                  bytes_.get() + static_cast<size_t>(first - 1) * static_cast<size_t>(length_));
}

namespace {

// Where the places begin: the persons' birth city and the first field of a
// death record after its dates.
constexpr int kPersonPlacesOffset = 41, kDeathPlacesOffset = 8;

// ByteDecoder of the fields that begin before End alone: the Id and names
// of a person; the others are left as they were.
template <int End>
class LeadingDecoder {
 public:
  explicit LeadingDecoder(const uint8_t* p) : d_(p) {}
  void Int(int off, int16_t& v) {
    if (off < End) d_.Int(off, v);
  }
  void Text(int off, int width, std::string& s) {
    if (off < End) d_.Text(off, width, s);
  }
  template <size_t N>
  void Raw(int off, std::array<uint8_t, N>& a) {
    if (off < End) d_.Raw(off, a);
  }
  void Zeros(int, int) {}

 private:
  ByteDecoder d_;
};
// Where a person's fields after the Id, Surname and GivenNames begin.
constexpr int kPersonNamesEnd = 32;

// ByteDecoder that leaves the texts from an offset on (the places) as they
// were.
class PlacelessDecoder {
 public:
  PlacelessDecoder(const uint8_t* p, int placesOffset) : d_(p), placesOffset_(placesOffset) {}
  void Int(int off, int16_t& v) { d_.Int(off, v); }
  void Text(int off, int width, std::string& s) {
    if (off < placesOffset_) d_.Text(off, width, s);
  }
  template <size_t N>
  void Raw(int off, std::array<uint8_t, N>& a) { d_.Raw(off, a); }
  void Zeros(int, int) {}

 private:
  ByteDecoder d_;
  int placesOffset_;
};

template <class R>
void DecodeWithoutPlaces(const uint8_t* bytes, int placesOffset, R& r) {
  PlacelessDecoder d(bytes, placesOffset);
  R::Layout(r, d);
}

}  // namespace

PersonReader::PersonReader(const FamilyView& family)
    : family_(family),
      persons_(family.s_.files->PER, PersonRecord::Length),
      deaths_(family.s_.files->DET, DeathRecord::Length) {}

void PersonReader::Read(int id, NamedPerson& p) {
  p.id = id >= 1 ? id : 0;
  p.read = id >= 1 && id <= family_.Counts().PersonCount;
  if (!p.read) {
    p.person = PersonRecord{};
    p.death = DeathRecord{};
    return;
  }
  if (readPlaces_) {
    DecodeInto(persons_.Record(id), p.person);
  } else {
    DecodeWithoutPlaces(persons_.Record(id), kPersonPlacesOffset, p.person);
  }
  if (p.person.DeathRecordNumber > 0 && readDeaths_) {
    ReadDeath(p.person.DeathRecordNumber, p.death);
  } else {
    // As BlankDeathRecord: the record's PersonId is kept. Decoded from the
    // blank record's bytes, the texts are overwritten in place.
    const int16_t personId = p.death.PersonId;
    DecodeDeath(blankDeath_.data(), p.death);
    p.death.PersonId = personId;
  }
}

void PersonReader::ReadNames(int id, NamedPerson& p) {
  p.id = id >= 1 ? id : 0;
  p.read = id >= 1 && id <= family_.Counts().PersonCount;
  if (!p.read) {
    // As a blank record's, the texts keeping their storage.
    static const PersonRecord blank{};
    p.person.Id = blank.Id;
    p.person.Surname = blank.Surname;
    p.person.GivenNames = blank.GivenNames;
    return;
  }
  LeadingDecoder<kPersonNamesEnd> d(persons_.Record(id));
  PersonRecord::Layout(p.person, d);
}

void PersonReader::DecodeDeath(const uint8_t* bytes, DeathRecord& d) const {
  if (readPlaces_) {
    DecodeInto(bytes, d);
  } else {
    DecodeWithoutPlaces(bytes, kDeathPlacesOffset, d);
  }
}

FamilyReader::FamilyReader(const FamilyView& family)
    : family_(family),
      persons_(family),
      entries_(family.s_.files->IXC, ChildIndexEntry::Length),
      marriages_(family.s_.files->MAR, MarriageRecord::Length),
      divorces_(family.s_.files->DIV, DivorceRecord::Length),
      notes_(family.s_.files->NOT, NoteRecord::Length) {}

int PersonIndexReader::PersonIdAt(int n) {
  int16_t id = 0;
  ByteDecoder(entries_.Record(n)).Int(PersonIndexEntry::PersonIdOffset, id);
  return id;
}

namespace {

// Where a children index entry's PId1, FileKind, RecordNumber and PId2 lie,
// read alone while looking ahead.
constexpr int kEntryPId1Offset = 0, kEntryKindOffset = 8, kEntryRecordOffset = 10, kEntryPId2Offset = 12;

int16_t IntAt(const uint8_t* bytes, int offset) {
  int16_t v = 0;
  ByteDecoder(bytes).Int(offset, v);
  return v;
}

}  // namespace

int FamilyReader::FirstChildEntryAt(int id) {
  return static_cast<uint16_t>(IntAt(persons_.PersonBytes(id), PersonRecord::FirstChildEntryOffset));
}

int FamilyReader::MarriagePartyAt(int n, bool wife) {
  return IntAt(marriages_.Record(n), wife ? MarriageRecord::WifeIdOffset : MarriageRecord::HusbandIdOffset);
}

void FamilyReader::PrefetchLinks(int id, int step, const Needs& needs) {
  // The later steps read the links the earlier ones brought near; a step
  // with nothing to bring reads none of them.
  const bool deaths = persons_.ReadsDeaths();
  if (!needs.entries && !(step == 2 && deaths)) return;
  const uint8_t* person = persons_.PersonBytes(id);
  if (step == 2 && deaths) {
    const int death = IntAt(person, PersonRecord::DeathRecordNumberOffset);
    if (death > 0) persons_.Deaths().Prefetch(death);
  }
  const int first = static_cast<uint16_t>(IntAt(person, PersonRecord::FirstChildEntryOffset));
  if (!needs.entries || first == 0 || first > ChildIndexEnd()) return;
  // The first few entries, then their persons or the persons' death records.
  constexpr int kEntriesAhead = 8;
  if (step == 2) {
    entries_.Prefetch(first, kEntriesAhead);
    return;
  }
  const int end = std::min(ChildIndexEnd(), first + kEntriesAhead - 1);
  for (int e = first; e <= end; ++e) {
    const uint8_t* entry = entries_.Record(e);
    if (IntAt(entry, kEntryPId1Offset) != id) return;
    const int kind = IntAt(entry, kEntryKindOffset);
    if (needs.namedKind != 0 && kind != needs.namedKind) continue;
    const bool child = kind == ChildIndexEntry::ChildKind;
    const int other = IntAt(entry, kEntryPId2Offset);
    for (int named : {child ? int{IntAt(entry, kEntryRecordOffset)} : other, child && needs.otherParents ? other : 0}) {
      if (named < 1 || named > Counts().PersonCount) continue;
      if (step == 1) {
        persons_.Persons().Prefetch(named);
      } else {
        const int death = IntAt(persons_.PersonBytes(named), PersonRecord::DeathRecordNumberOffset);
        if (death > 0) persons_.Deaths().Prefetch(death);
      }
    }
  }
}

void FamilyReader::ReadWholeFiles() {
  for (FileRecords* f : {&persons_.Persons(), &persons_.Deaths(), &entries_, &marriages_, &divorces_, &notes_})
    f->ReadWhole();
}

int FamilyReader::ChildIndexEnd() {
  if (childIndexEnd_ < 0) childIndexEnd_ = family_.ChildIndexEnd();
  return childIndexEnd_;
}

}  // namespace kithly
