/*
 * Moves a family's records, one whole fixed-length record at a time, between its ten files and the
 * structs the callers pass or the shared buffers in Store. OpenFamilyFiles has to come first,
 * because every read and write goes through s.files. ReadCounts comes next: ReadNamedPerson and
 * ChildIndexEnd take their limits from s.Counts in memory, not from the counts file.
 */
#include "store/store.h"

#include <algorithm>
#include <cstdint>

#include "store/file_names.h"

namespace kithly {
namespace {

// A damaged, negative count is taken as the number of whole records in its
// file, so that the next append lands after every record in use.
void WholeRecordsIfNegative(int16_t& count, RecordFile& file) {
  // The cap is applied before the narrowing cast: 40000 records give 32767, where a bare cast
  // would give -25536. Zero and positive counts pass unchanged, even one beyond the end of the
  // file.
  if (count < 0) count = static_cast<int16_t>(std::min<int64_t>(file.Records(), INT16_MAX));
}

}  // namespace

std::string FamilyFileName(const std::string& familyName, const char* extension) {
  return familyName + extension;
}

FamilyFiles::FamilyFiles(FileSystem& fs, ErrorSink& errors, const std::string& n)
    : SRT(fs, errors, FamilyFileName(n, extension::Sort), SortRecord::Length),
      CNT(fs, errors, FamilyFileName(n, extension::Counts), CountsRecord::Length),
      PER(fs, errors, FamilyFileName(n, extension::Persons), PersonRecord::Length),
      NOT(fs, errors, FamilyFileName(n, extension::Notes), NoteRecord::Length),
      MAR(fs, errors, FamilyFileName(n, extension::Marriages), MarriageRecord::Length),
      DIV(fs, errors, FamilyFileName(n, extension::Divorces), DivorceRecord::Length),
      DET(fs, errors, FamilyFileName(n, extension::Deaths), DeathRecord::Length),
      IXP(fs, errors, FamilyFileName(n, extension::PersonIndex), PersonIndexEntry::Length),
      IXC(fs, errors, FamilyFileName(n, extension::ChildIndex), ChildIndexEntry::Length),
      FIG(fs, errors, FamilyFileName(n, extension::Settings), SettingsRecord::Length) {}

void OpenFamilyFiles(Store& s) {
  // The file names are fixed when the set is made. A set that already exists is opened again under
  // its old names, whatever FamilyName holds by now.
  if (!s.files) s.files = std::make_unique<FamilyFiles>(s.fs, s.errors, s.FamilyName);
  s.files->ForEach([](RecordFile& f) { f.Open(); });
}

void CloseFamilyFiles(Store& s) {
  // Closing leaves the set itself in place, and with no set there is nothing to do.
  if (s.files) s.files->ForEach([](RecordFile& f) { f.Close(); });
}

void BlankPersonRecord(PersonRecord& p) {
  // The assignment below resets every field, so the Id is carried across it. WritePerson picks the
  // record by p.Id, and a blanked person must still go back to its own place.
  int16_t id = p.Id;
  p = PersonRecord{};
  p.Id = id;
}

std::string PersonNameText(const PersonRecord& p) { return TrimRight(p.Surname) + ", " + TrimRight(p.GivenNames); }

int16_t RaiseCount(int16_t& count) {
  // Changes the caller's count as well as returning it: 7 becomes 8, and -5 becomes 1.
  count = NextRecordNumber(count);
  return count;
}

void BlankDeathRecord(DeathRecord& d) {
  int16_t id = d.PersonId;
  d = DeathRecord{};
  d.PersonId = id;
}

void ReadSort(Store& s) { ReadRecord(s.files->SRT, 1, s.Sort); }
void WriteSort(Store& s) { WriteRecord(s.files->SRT, 1, s.Sort); }
void ReadCounts(Store& s) {
  ReadRecord(s.files->CNT, 1, s.Counts);
  FamilyFiles& f = *s.files;
  // These come after the read, which overwrites the whole buffer. The correction is made in memory
  // only; the file keeps its negative count until WriteCounts.
  WholeRecordsIfNegative(s.Counts.PersonCount, f.PER);
  WholeRecordsIfNegative(s.Counts.NoteCount, f.NOT);
  WholeRecordsIfNegative(s.Counts.MarriageCount, f.MAR);
  WholeRecordsIfNegative(s.Counts.DivorceCount, f.DIV);
  WholeRecordsIfNegative(s.Counts.DeathCount, f.DET);
}
void WriteCounts(Store& s) { WriteRecord(s.files->CNT, 1, s.Counts); }
void ReadSettings(Store& s) { ReadRecord(s.files->FIG, 1, s.Settings); }
void WriteSettings(Store& s) { WriteRecord(s.files->FIG, 1, s.Settings); }
void ReadPerson(Store& s, int id, PersonRecord& p) { ReadRecord(s.files->PER, id, p); }
void WritePerson(Store& s, const PersonRecord& p) { WriteRecord(s.files->PER, p.Id, p); }
void ReadDeath(Store& s, int n, DeathRecord& d) { ReadRecord(s.files->DET, n, d); }
void WriteDeath(Store& s, int n, const DeathRecord& d) { WriteRecord(s.files->DET, n, d); }
void ReadNote(Store& s, int n, NoteRecord& r) { ReadRecord(s.files->NOT, n, r); }
void WriteNote(Store& s, int n, const NoteRecord& r) { WriteRecord(s.files->NOT, n, r); }
void ReadMarriage(Store& s, int n, MarriageRecord& r) { ReadRecord(s.files->MAR, n, r); }
void WriteMarriage(Store& s, int n, const MarriageRecord& r) { WriteRecord(s.files->MAR, n, r); }
void ReadDivorce(Store& s, int n, DivorceRecord& r) { ReadRecord(s.files->DIV, n, r); }
void WriteDivorce(Store& s, int n, const DivorceRecord& r) { WriteRecord(s.files->DIV, n, r); }
void ReadChildEntry(Store& s, int n, ChildIndexEntry& e) { ReadRecord(s.files->IXC, n, e); }
void ReadIndexEntry(Store& s, int n, PersonIndexEntry& e) { ReadRecord(s.files->IXP, n, e); }

void ReadPersonWithDeath(Store& s, int id, PersonRecord& p, DeathRecord& d) {
  ReadPerson(s, id, p);
  // The blanking keeps d.PersonId, so for a person without a death record d still carries the
  // PersonId it came in with.
  BlankDeathRecord(d);
  if (p.DeathRecordNumber > 0) ReadDeath(s, p.DeathRecordNumber, d);
}

int ChildIndexEnd(Store& s) {
  // With 12 entries counted and 9 in the file the answer is 9.
  return static_cast<int>(std::min<int64_t>(s.Counts.ChildEntries(), s.files->IXC.Records()));
}

void ReadNamedPerson(Store& s, int id, NamedPerson& p) {
  // With a PersonCount of 6, Id 9 stays 9 but is not read, so that ShownId can still show it; Id
  // -3 becomes 0.
  p.id = id >= 1 ? id : 0;
  p.read = id >= 1 && id <= s.Counts.PersonCount;
  if (p.read) {
    ReadPersonWithDeath(s, id, p.person, p.death);
  } else {
    // Both records are reset completely, Ids included, so that a slot used before shows nothing of
    // the last person.
    p.person = PersonRecord{};
    p.death = DeathRecord{};
  }
}

}  // namespace kithly
