#include "store/person_reader.h"

#include <cstring>

#include "store/record_codec.h"

namespace kithly {

const uint8_t* ChunkedRecords::Record(int n) {
  if (n < 1) return zeros_.data();
  const size_t chunk = static_cast<size_t>((n - 1) / kChunkRecords);
  if (chunk >= chunks_.size()) chunks_.resize(chunk + 1);
  auto& bytes = chunks_[chunk];
  if (!bytes) {
    // Not cleared first: the read fills every byte, with zeros past the file's end.
    bytes.reset(new uint8_t[static_cast<size_t>(kChunkRecords) * static_cast<size_t>(length_)]);
    file_.ReadRange(static_cast<int>(chunk) * kChunkRecords + 1, kChunkRecords, bytes.get());
  }
  return bytes.get() + static_cast<size_t>((n - 1) % kChunkRecords) * static_cast<size_t>(length_);
}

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
  DecodeInto(persons_.Record(id), p.person);
  if (p.person.DeathRecordNumber > 0) {
    ReadDeath(p.person.DeathRecordNumber, p.death);
  } else {
    // As BlankDeathRecord: the record's PersonId is kept.
    const int16_t personId = p.death.PersonId;
    p.death = blankDeath_;
    p.death.PersonId = personId;
  }
}

FamilyReader::FamilyReader(const FamilyView& family)
    : family_(family),
      persons_(family),
      entries_(family.s_.files->IXC, ChildIndexEntry::Length),
      marriages_(family.s_.files->MAR, MarriageRecord::Length),
      divorces_(family.s_.files->DIV, DivorceRecord::Length),
      notes_(family.s_.files->NOT, NoteRecord::Length) {}

int FamilyReader::ChildIndexEnd() {
  if (childIndexEnd_ < 0) childIndexEnd_ = family_.ChildIndexEnd();
  return childIndexEnd_;
}

}  // namespace kithly
