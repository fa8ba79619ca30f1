#include "store/person_reader.h"

#include <cstring>

#include "store/record_codec.h"

namespace kithly {

const uint8_t* ChunkedRecords::Record(int n) {
  const size_t chunk = static_cast<size_t>((n - 1) / kChunkRecords);
  if (chunk >= chunks_.size()) chunks_.resize(chunk + 1);
  auto& bytes = chunks_[chunk];
  if (!bytes) {
    bytes = std::make_unique<uint8_t[]>(static_cast<size_t>(kChunkRecords) * static_cast<size_t>(length_));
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
  p.person = PersonRecord{};
  p.death = DeathRecord{};
  if (!p.read) return;
  p.person = Decode<PersonRecord>(persons_.Record(id));
  BlankDeathRecord(p.death);
  if (p.person.DeathRecordNumber > 0) p.death = Decode<DeathRecord>(deaths_.Record(p.person.DeathRecordNumber));
}

}  // namespace kithly
