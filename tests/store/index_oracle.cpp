/*
 * Rebuilds the two indexes of an open family in memory: source records are read whole, turned into
 * encoded entries, sorted and written back in one go. The persons build first reloads Counts from
 * the file, while the children build starts from the Counts already in memory, so these must be
 * filled before it runs. The children build also rewrites the persons, marriages and counts, and
 * leaves records in the Store's buffers.
 */
#include "tests/store/index_oracle.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kithly::test {
namespace {

// Records 1..n of a file, and a whole file written, in one transfer each
// (one at a time would be as plain, only slower).
template <class R>
std::vector<R> ReadAll(RecordFile& f, int n) {
  // A count of zero or below gives an empty buffer and so no records.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0, n)) * R::Length);
  f.ReadRange(1, n, bytes.data());
  std::vector<R> records;
  for (size_t at = 0; at < bytes.size(); at += R::Length) records.push_back(Decode<R>(bytes.data() + at));
  return records;
}

template <class Bytes>
void WriteAll(RecordFile& f, const std::vector<Bytes>& records) {
  std::vector<uint8_t> bytes;
  for (const Bytes& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  f.WriteRange(1, static_cast<int>(records.size()), bytes.data());
}

}  // namespace

void PlainBuildPersonIndex(Store& s) {
  s.files->IXP.Remove();
  s.files->IXP.Open();
  ReadCounts(s);
  std::vector<std::array<uint8_t, PersonIndexEntry::Length>> entries;
  for (const PersonRecord& p : ReadAll<PersonRecord>(s.files->PER, s.Counts.PersonCount))
    entries.push_back(Encode(PersonIndexEntry{p.Surname, p.GivenNames, p.BirthYear, p.BirthMonth, p.BirthDay, p.Id}));
  // The whole entry is the key, so entries tie only when all their bytes are equal, and their
  // order then cannot show in the file.
  std::stable_sort(entries.begin(), entries.end());  // arrays of uint8_t compare as unsigned bytes
  WriteAll(s.files->IXP, entries);
}

void PlainBuildChildIndex(Store& s) {
  s.files->IXC.Remove();
  s.files->IXC.Open();
  const int persons = std::max<int>(0, s.Counts.PersonCount);
  std::vector<std::array<uint8_t, ChildIndexEntry::Length>> entries;
  // Called twice for each pair with the two ids swapped, so that the event is filed under both
  // persons. A pid2 of 0 or below is stored as it is.
  auto file = [&](int16_t pid1, int16_t pid2, int16_t year, int16_t month, int16_t day, int16_t kind, int16_t number) {
    if (pid1 > 0) entries.push_back(Encode(ChildIndexEntry{pid1, year, month, day, kind, number, pid2}));
  };
  std::vector<PersonRecord> people = ReadAll<PersonRecord>(s.files->PER, persons);  // person i at i - 1
  for (PersonRecord& p : people) {
    // The cleared link also reaches the persons file below. With 10 persons, a FatherId of 12
    // becomes 0: no entry is filed under 12, and the mother's entry gets 0 as its PId2.
    if (p.FatherId > persons) p.FatherId = 0;
    if (p.MotherId > persons) p.MotherId = 0;
    file(p.FatherId, p.MotherId, p.BirthYear, p.BirthMonth, p.BirthDay, ChildIndexEntry::ChildKind, p.Id);
    file(p.MotherId, p.FatherId, p.BirthYear, p.BirthMonth, p.BirthDay, ChildIndexEntry::ChildKind, p.Id);
  }
  std::vector<MarriageRecord> marriages = ReadAll<MarriageRecord>(s.files->MAR, s.Counts.MarriageCount);
  for (MarriageRecord& m : marriages) {
    if (m.HusbandId > persons) m.HusbandId = 0;
    if (m.WifeId > persons) m.WifeId = 0;
    if (m.HusbandId <= 0 || m.WifeId <= 0) continue;
    file(m.HusbandId, m.WifeId, m.MarriageYear, m.MarriageMonth, m.MarriageDay, ChildIndexEntry::MarriageKind,
         m.MarriageNumber);
    file(m.WifeId, m.HusbandId, m.MarriageYear, m.MarriageMonth, m.MarriageDay, ChildIndexEntry::MarriageKind,
         m.MarriageNumber);
  }
  const std::vector<DivorceRecord> divorces = ReadAll<DivorceRecord>(s.files->DIV, s.Counts.DivorceCount);
  for (const DivorceRecord& d : divorces) {
    // These links are not checked against persons, so a PId1 above it can reach the sorted
    // entries.
    if (d.HusbandId <= 0 || d.WifeId <= 0) continue;
    file(d.HusbandId, d.WifeId, d.DivorceYear, d.DivorceMonth, d.DivorceDay, ChildIndexEntry::DivorceKind,
         d.DivorceNumber);
    file(d.WifeId, d.HusbandId, d.DivorceYear, d.DivorceMonth, d.DivorceDay, ChildIndexEntry::DivorceKind,
         d.DivorceNumber);
  }
  // Only the first 8 bytes are the key; on a tie, children stay before marriages and marriages
  // before divorces.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return std::lexicographical_compare(a.begin(), a.begin() + 8, b.begin(), b.begin() + 8);
  });
  // Cutting after the sort drops the highest keys: of 65537 entries the last two go.
  s.ChildIndexCut = entries.size() > 65535;
  entries.resize(std::min<size_t>(entries.size(), 65535));
  WriteAll(s.files->IXC, entries);
  // Counts in memory may differ from the file's, so they are reloaded before the entry count is
  // set and written.
  ReadCounts(s);
  s.Counts.SetChildEntries(static_cast<int>(entries.size()));
  WriteCounts(s);
  if (!entries.empty()) s.ChildEntry = Decode<ChildIndexEntry>(entries.back().data());
  if (!marriages.empty()) s.Marriage = marriages.back();
  if (!divorces.empty()) s.Divorce = divorces.back();

  // Step 8: each group's first entry, in file order; the current person ends
  // as the one whose group comes last (the last person when there is none).
  int current = persons, previous = 0;
  for (PersonRecord& p : people) p.SetFirstChild(0);
  for (size_t k = 0; k < entries.size(); ++k) {
    const int pid = Decode<ChildIndexEntry>(entries[k].data()).PId1;
    // Entry numbers count from 1: PId1 values 2, 2, 5 give person 2 entry 1 and person 5 entry 3.
    // The upper bound keeps an unchecked divorce link from indexing past people.
    if (pid != previous && pid <= persons) {
      people[static_cast<size_t>(pid - 1)].SetFirstChild(static_cast<int>(k + 1));
      current = pid;
    }
    previous = pid;
  }
  std::vector<std::array<uint8_t, PersonRecord::Length>> personBytes;
  std::vector<std::array<uint8_t, MarriageRecord::Length>> marriageBytes;
  for (const PersonRecord& p : people) personBytes.push_back(Encode(p));
  for (const MarriageRecord& m : marriages) marriageBytes.push_back(Encode(m));
  WriteAll(s.files->PER, personBytes);  // every person and marriage written back
  WriteAll(s.files->MAR, marriageBytes);
  if (persons > 0) s.Person = people[static_cast<size_t>(current - 1)];
}

}  // namespace kithly::test
