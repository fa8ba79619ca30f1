/*
 * Stores a driver as fixed 5-character records and turns them back into a purpose text and typed
 * entries. Short or missing records read as blanks, which ParseDriverEntry reports as Blank, so
 * callers can read past the end of a file. The name checks stand apart and open no driver file.
 */
#include "store/driver_file.h"

#include "store/family_lock.h"
#include "store/file_names.h"
#include "store/leading_number.h"
#include "store/record_codec.h"
#include "store/records.h"
#include "store/store.h"

namespace kithly {

std::string DriverFileName(const std::string& driverName) { return TrimRight(driverName) + extension::DriverList; }

DriverNameFault CheckDriverName(FileSystem& fs, ErrorSink& errors, const std::string& familyName,
                                const std::string& driverName) {
  const std::string name = TrimRight(driverName);
  // Checked before NamesAFamily, so only a name that passes is looked up among the files.
  if (!IsSafeFamilyName(name)) return DriverNameFault::NotAFileName;
  if (name.empty()) return DriverNameFault::None;
  if (name == familyName || NamesAFamily(fs, errors, name)) return DriverNameFault::FamilysName;
  return DriverNameFault::None;
}

std::optional<std::string> OddDriverFileText(FileSystem& fs, const std::string& fileName) {
  FileKind kind = FileKind::Missing;
  if (fs.KindOf(fileName, kind) != 0 || kind == FileKind::Missing || kind == FileKind::Plain) return std::nullopt;
  return fileName + " is " + OddFileKindText(kind) + " - KITHLY opens only plain files";
}

std::string ReadDriverRecord(RecordFile& f, int n) {
  // A file of 3 records therefore still gives a 40-character purpose, the last 25 of them blank.
  if (n < 1 || n > f.Records()) return std::string(DriverEntryRecord::Length, ' ');
  DriverEntryRecord r;
  ReadRecord(f, n, r);
  // A NUL byte of a damaged record would end the text on the screen.
  for (char& c : r.Text)
    if (c == '\0') c = ' ';
  return r.Text;
}

void WriteDriverRecord(RecordFile& f, int n, const std::string& text) {
  DriverEntryRecord r;
  r.Text = Fit(text, DriverEntryRecord::Length);
  WriteRecord(f, n, r);
}

std::string ReadDriverPurpose(RecordFile& f) {
  std::string purpose;
  for (int k = 1; k <= DriverPurposeRecords; ++k) purpose += ReadDriverRecord(f, k);
  return purpose;
}

void WriteDriverPurpose(RecordFile& f, const std::string& purpose) {
  // The fixed width keeps every substr start in range: record 8 takes its five characters from
  // offset 35.
  const std::string p = Fit(purpose, DriverPurposeWidth);
  for (int k = 1; k <= DriverPurposeRecords; ++k)
    WriteDriverRecord(f, k, p.substr(static_cast<size_t>(5 * (k - 1)), DriverEntryRecord::Length));
}

DriverEntry ParseDriverEntry(const std::string& text) {
  // Records are padded to five characters, so a stored "P" followed by four blanks matches the
  // mark only once trimmed. Leading blanks stay, and such text goes on to the number test.
  const std::string t = TrimRight(text);
  if (t.empty()) return {DriverEntry::Blank};
  if (t == "P") return {DriverEntry::NewPage};
  if (t == "E") return {DriverEntry::End};
  const long v = RoundedLeadingNumber(t);
  // Zero cannot name a person, so "0" ends up here with id 0, while "12" gives Person 12.
  if (v == 0) return {DriverEntry::Other};
  return {DriverEntry::Person, v};
}

}  // namespace kithly
