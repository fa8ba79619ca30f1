/*
 * Turns the files of a family into one gzipped tar archive and an archive back into files, with a
 * FamilyFileSet in memory as the form between the two. ReadFamilyFileSet fills a set from the
 * folder; MakeBackupArchive writes its files, then the family list entry and the checksum text
 * that BackupSums makes from the same set. ReadBackupArchive goes the other way: it matches the
 * entries with the checksums first, then derives from the list entry and the driver list which
 * names may occur, and refuses the archive if one is left over. The remaining functions rename a
 * set in memory and make, date and recognise the default backup names.
 */
#include "store/family_backup.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "platform/file_handle.h"
#include "platform/tar_archive.h"
#include "store/driver_file.h"
#include "store/family_list.h"
#include "store/family_lock.h"
#include "store/file_names.h"
#include "store/record_codec.h"
#include "store/records.h"
#include "store/store.h"

namespace kithly {

const std::string BackupSumsName = "KITHLY.SUM";

namespace {

constexpr char kSumsHeading[] = "KITHLY backup";
constexpr char kArchiveEnd[] = ".tar.gz";
// The most files a backup holds: the ten, the driver list, the family
// list's entry, the checksums and every driver of a full driver list.
constexpr size_t kMostEntries = 13 + 4096;
// The largest family file (the notes at 32765 records of 81 bytes is less)
// and a driver of a million entries both fit.
constexpr size_t kMostEntryBytes = size_t{16} << 20;

// The whole file, when it is there: 0 with `there` false when it is missing.
int ReadWhole(FileSystem& fs, const std::string& name, std::string& bytes, bool& there) {
  // Both results are reset first, so a missing file gives empty bytes whatever the caller passed
  // in.
  bytes.clear();
  there = false;
  FileHandle file;
  if (int e = file.OpenExisting(fs, name)) return e == ENOENT ? 0 : e;
  there = true;
  int64_t length = 0;
  int e = fs.Length(file.Get(), length);
  if (e == 0 && length > 0) {
    bytes.resize(static_cast<size_t>(length));
    size_t got = 0;
    e = fs.ReadAt(file.Get(), 0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), got);
    // Fewer bytes than the length just taken is an error, so a file that shrinks during the read
    // cannot enter a backup cut short.
    if (e == 0 && got != bytes.size()) e = EIO;
  }
  const int closed = file.Close();
  // The read's error goes before the close's, as it tells more about what went wrong.
  return e ? e : closed;
}

// The driver files a driver list names, each once, in the list's order:
// names that could not be a driver file here, and the family's own name,
// name none.
std::vector<std::string> DriverFilesOf(const std::string& list, const std::string& familyName) {
  std::vector<std::string> names;
  // Steps by whole records: with records of L bytes and a list of 2L + 3, `at` takes 0 and L, and
  // the last 3 bytes are ignored.
  for (size_t at = 0; at + DriverNameRecord::Length <= list.size(); at += DriverNameRecord::Length) {
    const std::string driver = TrimRight(list.substr(at, DriverNameRecord::Length));
    if (driver.empty() || driver == familyName || !IsSafeFamilyName(driver)) continue;
    const std::string file = DriverFileName(driver);
    // The plain search keeps the list's order, which fixes the order of the files in the set and
    // so of the checksum lines.
    if (std::find(names.begin(), names.end(), file) == names.end()) names.push_back(file);
  }
  return names;
}

// CRC-32 as gzip computes it, a byte at a time from a table.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // One bit a step: 0u - 1 is all ones, so the polynomial is mixed in just when the bit shifted
    // out was 1. For n = 128, seven steps bring c down to 1 and the eighth gives 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    table[n] = c;
  }
  return table;
}();

uint32_t Crc32(const std::string& bytes) {
  // Starting from all ones and inverting at the end is part of this CRC; an empty file therefore
  // gives 0.
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) crc = kCrcTable[(crc ^ c) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

std::string SumLine(const std::string& name, const std::string& bytes) {
  // Eight hex digits, a size of at most 20 digits, two spaces and the end zero take 31 bytes. The
  // name is added outside the buffer, so its length does not matter here. An empty file gives
  // "00000000 0 NAME".
  char line[64];
  std::snprintf(line, sizeof line, "%08x %zu ", static_cast<unsigned>(Crc32(bytes)), bytes.size());
  return line + name + "\n";
}

// Used for the archive entry, for its checksum line and for the set's title, so that all three
// hold the same bytes; ReadBackupArchive demands this length of the entry.
std::string ListEntry(const std::string& title) { return Fit(title, FamilyNameRecord::Length); }

// Checks the entries against the checksums; true when every entry but the
// checksums is listed once and matches.
bool SumsMatch(const std::vector<TarEntry>& entries, const std::string& sums, std::string& error) {
  std::istringstream in(sums);
  std::string line;
  if (!std::getline(in, line) || line != kSumsHeading) {
    error = "it is not a KITHLY backup";
    return false;
  }
  std::set<std::string> listed;
  while (std::getline(in, line)) {
    // The name is everything after the second space, so a name that holds spaces itself stays
    // whole.
    const size_t space = line.find(' ');
    const size_t second = space == std::string::npos ? space : line.find(' ', space + 1);
    if (second == std::string::npos) {
      error = "its checksums are damaged";
      return false;
    }
    const std::string name = line.substr(second + 1);
    // Finds the first entry of the name; a second one with the same name is refused later by the
    // count in ReadBackupArchive.
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const TarEntry& e) { return e.name == name; });
    if (entry == entries.end()) {
      error = "it lacks " + name;
      return false;
    }
    // The line is made anew from the entry's bytes and compared as text, so checksum, size and
    // form must all agree and no number has to be parsed.
    if (SumLine(name, entry->bytes) != line + "\n") {
      error = "its " + name + " is damaged";
      return false;
    }
    listed.insert(name);
  }
  // The other direction: an entry that no line names is refused. The checksums are excepted, since
  // their text could not hold its own checksum.
  for (const TarEntry& e : entries)
    if (e.name != BackupSumsName && !listed.count(e.name)) {
      error = "its " + e.name + " is not in its checksums";
      return false;
    }
  return true;
}

}  // namespace

int ReadFamilyFileSet(FileSystem& fs, ErrorSink& errors, const std::string& familyName, FamilyFileSet& set,
                      std::optional<std::string>& odd) {
  set = {};
  odd = OddFamilyFileText(fs, familyName);
  // The result is 0 here too, so a caller has to look at `odd` as well before it uses the set.
  if (odd) return 0;
  set.familyName = familyName;
  set.title = ListEntry(familyName);
  for (const std::string& listed : ReadFamilyList(fs, errors))
    if (FamilyNameOf(listed) == familyName) {
      set.title = ListEntry(listed);
      break;
    }
  std::vector<std::string> names;
  for (const char* ext : FamilyFileExtensions) names.push_back(FamilyFileName(familyName, ext));
  const std::string listName = FamilyFileName(familyName, extension::DriverList);
  // The driver list comes last of the family's own names, so the driver files found in it follow
  // them all.
  names.push_back(listName);
  // The list of names grows inside this loop, when the driver list is read. It is walked by index
  // because push_back may move the elements and would break a range loop.
  for (size_t k = 0; k < names.size(); ++k) {
    NamedFile file{names[k], {}};
    bool there = false;
    if (int e = ReadWhole(fs, file.name, file.bytes, there)) return e;
    if (!there) continue;
    if (file.name == listName) {
      for (const std::string& driver : DriverFilesOf(file.bytes, familyName)) {
        // Looked at before the name is queued, so a driver file that is not a plain file stops the
        // reading before it is opened.
        if ((odd = OddDriverFileText(fs, driver))) return 0;
        names.push_back(driver);
      }
    }
    set.files.push_back(std::move(file));
  }
  return 0;
}

std::string BackupSums(const FamilyFileSet& set) {
  std::string sums = std::string(kSumsHeading) + "\n";
  for (const NamedFile& f : set.files) sums += SumLine(f.name, f.bytes);
  // The list entry has a line of its own though it is not among the set's files; the archive holds
  // the same bytes for it.
  return sums + SumLine(FamilyListFileName, ListEntry(set.title));
}

bool MakeBackupArchive(const FamilyFileSet& set, int64_t time, std::string& archive, std::string& error) {
  std::vector<TarEntry> entries;
  // The entries' order is the set's, then the list entry and the checksums. The reader finds
  // entries by name and does not depend on it.
  for (const NamedFile& f : set.files) entries.push_back({f.name, f.bytes, 0644, time});
  entries.push_back({FamilyListFileName, ListEntry(set.title), 0644, time});
  entries.push_back({BackupSumsName, BackupSums(set), 0644, time});
  return WriteTarGz(entries, archive, error);
}

std::string WriteFamilyBackup(const FamilyFileSet& set, FileSystem& to, const std::string& file, int64_t time) {
  std::string archive, error;
  // The whole archive is made in memory before the target is touched, so when it cannot be made an
  // older backup of that name stays as it is.
  if (!MakeBackupArchive(set, time, archive, error)) return error;
  if (int e = to.WriteNamedFile(file, archive)) return std::strerror(e);
  return {};
}

bool ReadBackupArchive(const std::string& archive, FamilyFileSet& set, std::string& error) {
  set = {};
  std::vector<TarEntry> entries;
  if (!ReadTar(archive, {kMostEntries, kMostEntryBytes, BackupArchiveLimit}, entries, error)) return false;
  // Gives an iterator into `entries`, which must not change from here on, since `sums`, `list` and
  // `driverList` are kept.
  const auto find = [&](const std::string& name) {
    return std::find_if(entries.begin(), entries.end(), [&](const TarEntry& e) { return e.name == name; });
  };
  const auto sums = find(BackupSumsName), list = find(FamilyListFileName);
  if (sums == entries.end() || list == entries.end()) {
    error = "it is not a KITHLY backup";
    return false;
  }
  // Comes before the entries' contents are used, so damaged bytes are reported as damage and not
  // as a strange family or driver name.
  if (!SumsMatch(entries, sums->bytes, error)) return false;
  for (const TarEntry& e : entries)
    if (std::count_if(entries.begin(), entries.end(), [&](const TarEntry& o) { return o.name == e.name; }) > 1) {
      error = "it holds " + e.name + " twice";
      return false;
    }
  const std::string familyName = FamilyNameOf(list->bytes);
  // The name becomes part of file names in a folder, so it must pass the same test as other family
  // names, and the entry must be exactly one record.
  if (list->bytes.size() != FamilyNameRecord::Length || familyName.empty() || !IsSafeFamilyName(familyName)) {
    error = "its family list entry names no family";
    return false;
  }
  set.familyName = familyName;
  set.title = list->bytes;
  std::vector<std::string> own;
  for (const char* ext : FamilyFileExtensions) own.push_back(FamilyFileName(familyName, ext));
  const std::string listName = FamilyFileName(familyName, extension::DriverList);
  own.push_back(listName);
  const auto driverList = find(listName);
  const std::vector<std::string> drivers =
      driverList == entries.end() ? std::vector<std::string>{} : DriverFilesOf(driverList->bytes, familyName);
  // Of the family's files this one alone must be there; others may be absent, as ReadFamilyFileSet
  // leaves out files it does not find.
  if (find(FamilyFileName(familyName, extension::Persons)) == entries.end()) {
    error = "it holds no persons file of family " + familyName;
    return false;
  }
  // The family's own files in their order, then its drivers in the list's.
  std::vector<std::string> names = own;
  names.insert(names.end(), drivers.begin(), drivers.end());
  for (const std::string& name : names)
    if (const auto e = find(name); e != entries.end()) set.files.push_back({name, e->bytes});
  // Whatever was not placed in the set belongs to no part of this family, such as a driver file
  // its list does not name. The set is filled by now, so it is emptied before the refusal.
  for (const TarEntry& e : entries) {
    const bool known =
        e.name == BackupSumsName || e.name == FamilyListFileName ||
        std::any_of(set.files.begin(), set.files.end(), [&](const NamedFile& f) { return f.name == e.name; });
    if (!known) {
      set = {};
      error = "its " + e.name + " is no file of family " + familyName;
      return false;
    }
  }
  return true;
}

FamilyFileSet RenamedFamily(const FamilyFileSet& set, const std::string& title) {
  FamilyFileSet renamed;
  renamed.title = ListEntry(title);
  // Taken from the fitted title, not from the one passed in, so the file name and the title stored
  // in the list agree.
  renamed.familyName = FamilyNameOf(renamed.title);
  std::vector<std::string> exts(FamilyFileExtensions.begin(), FamilyFileExtensions.end());
  exts.push_back(extension::DriverList);
  for (const NamedFile& f : set.files) {
    NamedFile file = f;
    // A name is changed when it is exactly one of the old family's own names. A driver file
    // matches none of them and keeps its name, so the driver list's bytes need no change.
    for (const std::string& ext : exts)
      if (f.name == FamilyFileName(set.familyName, ext.c_str()))
        file.name = FamilyFileName(renamed.familyName, ext.c_str());
    renamed.files.push_back(std::move(file));
  }
  return renamed;
}

// Picks the parts by position, so both texts must have their full form. 03-14-1999 and 09:05:07
// for SMITH give SMITH-19990314-090507.tar.gz; with the year first, the names sort by time.
std::string BackupFileName(const std::string& familyName, const std::string& date, const std::string& time) {
  // mm-dd-yyyy and hh:mm:ss
  const std::string stamp = date.substr(6, 4) + date.substr(0, 2) + date.substr(3, 2) + "-" + time.substr(0, 2) +
                            time.substr(3, 2) + time.substr(6, 2);
  return familyName + "-" + stamp + kArchiveEnd;
}

// The parts must be digits at their fixed places, since std::stol throws on other text.
int64_t BackupTime(const std::string& date, const std::string& time) {
  const auto number = [](const std::string& text, size_t at, size_t n) {
    return static_cast<int64_t>(std::stol(text.substr(at, n)));
  };
  int64_t y = number(date, 6, 4), m = number(date, 0, 2);
  const int64_t d = number(date, 3, 2);
  // Days from 1970-01-01 in the proleptic Gregorian calendar.
  y -= m <= 2;
  // Counts 400-year eras of 146097 days, rounding down for negative years too. January and
  // February belong to the year before, which puts the leap day at a year's end. 1970-01-01 has y
  // = 1969, era 4, yoe 369 and doy 306: 584388 + 134685 + 92 - 3 + 306 - 719468 = 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
  return days * 86400 + number(time, 0, 2) * 3600 + number(time, 3, 2) * 60 + number(time, 6, 2);
}

std::vector<std::string> BackupsOf(const std::vector<std::string>& names, const std::string& familyName) {
  // Serves for its length alone, which is the same for any date.
  const std::string sample = BackupFileName(familyName, "01-01-2000", "00:00:00");
  const size_t stampAt = familyName.size() + 1, stampLength = 15;
  std::vector<std::string> backups;
  for (const std::string& name : names) {
    // The equal length ensures that exactly 15 characters lie between the family's prefix and the
    // ending, so a longer family name that begins with this one and a dash does not match.
    if (name.size() != sample.size() || !name.starts_with(familyName + "-") || !name.ends_with(kArchiveEnd)) continue;
    const std::string stamp = name.substr(stampAt, stampLength);
    bool stamped = true;
    // Eight digits, a dash and six digits; whether they form a real date is not asked.
    for (size_t k = 0; k < stamp.size(); ++k)
      stamped = stamped && (k == 8 ? stamp[k] == '-' : stamp[k] >= '0' && stamp[k] <= '9');
    if (stamped) backups.push_back(name);
  }
  // The names differ only in stamps of fixed width, so text order is time order.
  std::sort(backups.begin(), backups.end());
  return backups;
}

}  // namespace kithly
