#include "store/family_save.h"

#include <vector>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_handle.h"
#include "platform/file_system_wrapper.h"
#include "store/child_index.h"
#include "store/family_list.h"
#include "store/family_ops.h"
#include "store/family_lock.h"
#include "store/file_names.h"
#include "store/person_index.h"
#include "store/store.h"

namespace kithly {
namespace {

const std::string& kListFileName = FamilyListFileName;
// Temporary files are named with a dot, which no family name may hold, so
// they can never be taken for another family's files.
const std::string kTemporary = extension::SaveTemporary;
constexpr const auto& kExtensions = FamilyFileExtensions;
constexpr const char* kDriverListExtension = extension::DriverList;
// There while a save's files are all written and synced but not yet all in
// place; it holds the family's name as the family list is to hold it.
constexpr const char* kMarkerExtension = extension::SaveMarker;

std::string TemporaryName(const std::string& familyName, const char* extension) {
  return FamilyFileName(familyName + kTemporary, extension);
}

// What a rebuild of the save's indexes writes under a name of its own before
// it renames it (IndexReplacement); a save cut short there leaves it.
std::vector<std::string> IndexBuildFiles(const std::string& familyName) {
  constexpr const char* kBuildSuffix = ".NEW";
  return {TemporaryName(familyName, extension::PersonIndex) + kBuildSuffix,
          TemporaryName(familyName, extension::ChildIndex) + kBuildSuffix};
}

// Each file of a save: its temporary name and the name it takes.
std::vector<std::pair<std::string, std::string>> SavedFiles(const std::string& familyName) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* ext : kExtensions) files.emplace_back(TemporaryName(familyName, ext), FamilyFileName(familyName, ext));
  return files;
}

// The name the family list is to hold, from the marker.
int MarkedTitle(FileSystem& fs, const std::string& familyName, const std::string& marker, std::string& title) {
  FileHandle file;
  if (int e = file.OpenExisting(fs, marker)) return e;
  uint8_t bytes[FamilyNameRecord::Length] = {};
  size_t got = 0;
  int e = fs.ReadAt(file.Get(), 0, bytes, sizeof bytes, got);
  const int closed = file.Close();
  // A marker cut short by a crash before its sync names the family by its
  // file name.
  title = got == sizeof bytes ? Decode<FamilyNameRecord>(bytes).Name : Fit(familyName, FamilyNameRecord::Length);
  return e ? e : closed;
}

// The whole file, or false when it cannot be opened: missing, or not a
// plain file. A read that fails keeps what came before the failure.
bool ReadWholeFile(FileSystem& fs, const std::string& name, std::string& bytes) {
  bytes.clear();
  FileHandle file;
  if (file.OpenExisting(fs, name) != 0) return false;
  const int handle = file.Get();
  int64_t length = 0;
  if (fs.Length(handle, length) == 0 && length > 0) {
    bytes.resize(static_cast<size_t>(length));
    size_t got = 0;
    static_cast<void>(fs.ReadAt(handle, 0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), got));
    bytes.resize(got);
  }
  static_cast<void>(file.Close());
  return true;
}

// Keeps the file's first `count` records, or as many whole ones as it holds.
template <class R>
void KeepRecords(std::string& bytes, int count) {
  const int inFile = static_cast<int>(bytes.size() / R::Length);
  bytes.resize(static_cast<size_t>(std::clamp(count, 0, inFile)) * R::Length);
}

// Calls each(records, bytes) for the records of every file and their bytes.
template <class Records, class Bytes, class Each>
void EachFile(Records& records, Bytes& bytes, Each each) {
  each(records.persons, bytes.persons);
  each(records.deaths, bytes.deaths);
  each(records.notes, bytes.notes);
  each(records.marriages, bytes.marriages);
  each(records.divorces, bytes.divorces);
}

template <class R>
void WriteRecords(RecordFile& f, const std::vector<R>& records) {
  if (records.empty()) return;
  std::vector<uint8_t> bytes(records.size() * R::Length);
  for (size_t i = 0; i < records.size(); ++i) {
    auto b = Encode(records[i]);
    std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i * R::Length));
  }
  f.WriteRange(1, static_cast<int>(records.size()), bytes.data());
}

// Syncs the files' data, and the length that reads need, all together: the
// writing out of every file is started before the first is waited for.
int SyncFiles(FileSystem& fs, const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<FileHandle> handles;
  int e = 0;
  for (const auto& f : files) {
    FileHandle file;
    if ((e = file.OpenExisting(fs, f.first)) != 0) break;
    // A file system that cannot start it early still syncs in the DataSync.
    static_cast<void>(fs.StartWriteback(file.Get()));
    handles.push_back(std::move(file));
  }
  for (FileHandle& file : handles) {
    if (e == 0) e = fs.DataSync(file.Get());
    static_cast<void>(file.Close());
  }
  return e;
}

// The driver list a save writes under its temporary name, and the driver
// files it writes beside it, DRIVER.DRI as FAMILY.import.DRIVER.DRI. The
// list is made before any driver file and put in place after them all, so
// a driver file is left under its temporary name only while the list is.
std::string TemporaryDriverList(const std::string& familyName) {
  return TemporaryName(familyName, kDriverListExtension);
}
std::string TemporaryDriverFile(const std::string& familyName, const std::string& driverFile) {
  return TemporaryName(familyName, ("." + driverFile).c_str());
}

// The driver files a save left under their temporary names, each with the
// name it takes.
int LeftDriverFiles(FileSystem& fs, const std::string& familyName,
                    std::vector<std::pair<std::string, std::string>>& left) {
  left.clear();
  if (!fs.Exists(TemporaryDriverList(familyName))) return 0;
  std::vector<std::string> names;
  if (int e = fs.ListNames(names)) return e;
  const std::string prefix = TemporaryName(familyName, ".");
  const std::string driverList = kDriverListExtension;
  for (const std::string& name : names) {
    if (name.size() <= prefix.size() + driverList.size() || !name.starts_with(prefix) || !name.ends_with(driverList))
      continue;
    left.emplace_back(name, name.substr(prefix.size()));
  }
  std::sort(left.begin(), left.end());
  left.emplace_back(TemporaryDriverList(familyName), FamilyFileName(familyName, kDriverListExtension));
  return 0;
}

// FinishInterruptedSave, with the error that stopped it.
int Settle(FileSystem& fs, const std::string& familyName, SaveEnd& end) {
  auto files = SavedFiles(familyName);
  std::vector<std::pair<std::string, std::string>> drivers;
  if (int e = LeftDriverFiles(fs, familyName, drivers)) return e;
  files.insert(files.end(), drivers.begin(), drivers.end());
  const std::string marker = TemporaryName(familyName, kMarkerExtension);
  end = SaveEnd::None;
  if (!fs.Exists(marker)) {
    std::vector<std::string> left = IndexBuildFiles(familyName);
    for (const auto& f : files) left.push_back(f.first);
    for (const std::string& name : left) {
      if (fs.Exists(name)) end = SaveEnd::RolledBack;
      static_cast<void>(fs.Remove(name));
    }
    return 0;
  }
  // The indexes were whole before the marker was made: what a build of
  // them left is no part of the new family.
  for (const std::string& name : IndexBuildFiles(familyName))
    if (int e = fs.Remove(name)) return e;
  end = SaveEnd::Finished;
  std::string title;
  if (int e = MarkedTitle(fs, familyName, marker, title)) return e;
  for (const auto& [from, to] : files)
    if (int e = fs.Exists(from) ? fs.Rename(from, to) : 0) return e;
  if (int e = fs.SyncFolder()) return e;
  if (int e = PutFirstInFamilyList(fs, title)) return e;
  return fs.Remove(marker);
}

// Passes every call through but the syncs: a save syncs all its files at
// once, before they are put in place.
class UnsyncedFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  int Sync(int) override { return 0; }
  int DataSync(int) override { return 0; }
  int StartWriteback(int) override { return 0; }
};

// The steps of a save once its files are written under their temporary
// names: they are synced together, the marker is made, and they are renamed
// in the order of `files`, the family list is updated and the marker goes.
void PutSavedFilesInPlace(FileSystem& fs, ErrorSink& errors, const std::string& familyName, const std::string& title,
                          const std::vector<std::pair<std::string, std::string>>& files,
                          const std::function<void(const std::string&)>& step) {
  const std::string marker = TemporaryName(familyName, kMarkerExtension);
  WithRetry(errors, [&] { return SyncFiles(fs, files); });

  // Everything is written: from the marker on, the new family stands, and
  // an interrupted save is finished rather than undone.
  step(marker);
  {
    UnsyncedFileSystem unsynced(fs);
    RecordFile m(unsynced, errors, marker, FamilyNameRecord::Length);
    m.Remove();
    WriteRecord(m, 1, FamilyNameRecord{Fit(title, FamilyNameRecord::Length)});
    m.Close();
  }
  WithRetry(errors, [&] { return SyncFiles(fs, {{marker, marker}}); });
  WithRetry(errors, [&] { return fs.SyncFolder(); });
  for (const auto& f : files) {
    step(f.second);
    WithRetry(errors, [&] { return fs.Rename(f.first, f.second); });
  }
  WithRetry(errors, [&] { return fs.SyncFolder(); });
  step(kListFileName);
  WithRetry(errors, [&] { return PutFirstInFamilyList(fs, Fit(title, FamilyNameRecord::Length)); });
  step(marker);
  WithRetry(errors, [&] { return fs.Remove(marker); });
}

}  // namespace

bool LoadFamily(const std::string& dir, const std::string& familyName, FamilyRecords& family) {
  PosixFileSystem fs(dir);
  return LoadFamily(fs, familyName, family);
}

bool LoadFamilyBytes(FileSystem& fs, const std::string& familyName, FamilyBytes& family) {
  if (!ReadWholeFile(fs, FamilyFileName(familyName, extension::Persons), family.persons)) return false;
  std::string countBytes;
  ReadWholeFile(fs, FamilyFileName(familyName, extension::Counts), countBytes);
  CountsRecord counts;
  if (countBytes.size() >= CountsRecord::Length) {
    counts = Decode<CountsRecord>(reinterpret_cast<const uint8_t*>(countBytes.data()));
  } else {
    counts.PersonCount = counts.NoteCount = counts.MarriageCount = counts.DivorceCount = counts.DeathCount =
        HighestRecordNumber;
  }
  KeepRecords<PersonRecord>(family.persons, counts.PersonCount);
  ReadWholeFile(fs, FamilyFileName(familyName, ".DET"), family.deaths);
  KeepRecords<DeathRecord>(family.deaths, counts.DeathCount);
  ReadWholeFile(fs, FamilyFileName(familyName, ".NOT"), family.notes);
  KeepRecords<NoteRecord>(family.notes, counts.NoteCount);
  ReadWholeFile(fs, FamilyFileName(familyName, ".MAR"), family.marriages);
  KeepRecords<MarriageRecord>(family.marriages, counts.MarriageCount);
  ReadWholeFile(fs, FamilyFileName(familyName, ".DIV"), family.divorces);
  KeepRecords<DivorceRecord>(family.divorces, counts.DivorceCount);
  return true;
}

bool LoadFamily(FileSystem& fs, const std::string& familyName, FamilyRecords& family) {
  FamilyBytes bytes;
  if (!LoadFamilyBytes(fs, familyName, bytes)) return false;
  EachFile(family, bytes, []<class R>(std::vector<R>& records, const std::string& b) {
    const size_t n = b.size() / R::Length;
    // Each record is decoded in its place, its texts overwritten in theirs.
    records.assign(n, R{});
    const auto* p = reinterpret_cast<const uint8_t*>(b.data());
    for (size_t i = 0; i < n; ++i) DecodeInto(p + i * R::Length, records[i]);
  });
  return true;
}

FamilyBytes FamilyBytesOf(const FamilyRecords& family) {
  FamilyBytes bytes;
  EachFile(family, bytes, []<class R>(const std::vector<R>& records, std::string& b) {
    b.reserve(records.size() * R::Length);
    for (const R& r : records) {
      const auto e = Encode(r);
      b.append(e.begin(), e.end());
    }
  });
  return bytes;
}

bool FamilyFilesExist(FileSystem& fs, const std::string& familyName) {
  for (const char* ext : kExtensions)
    if (fs.Exists(FamilyFileName(familyName, ext))) return true;
  return fs.Exists(FamilyFileName(familyName, kDriverListExtension));
}

void SaveFamily(FileSystem& fs, ErrorSink& errors, const std::string& familyName, const std::string& title,
                const FamilyRecords& family, bool& childIndexCut,
                const std::function<void(const std::string&)>& beforeStep) {
  const auto step = [&](const std::string& file) {
    if (beforeStep) beforeStep(file);
  };
  SaveEnd earlier;
  WithRetry(errors, [&] { return Settle(fs, familyName, earlier); });
  UnsyncedFileSystem unsynced(fs);
  Store s(unsynced, errors);
  s.FamilyName = familyName + kTemporary;
  OpenFamilyFiles(s);
  s.files->ForEach([](RecordFile& f) {
    f.Remove();
    f.Open();
  });
  WriteRecords(s.files->PER, family.persons);
  WriteRecords(s.files->DET, family.deaths);
  WriteRecords(s.files->NOT, family.notes);
  WriteRecords(s.files->MAR, family.marriages);
  WriteRecords(s.files->DIV, family.divorces);
  s.Counts = CountsRecord{};
  s.Counts.PersonCount = static_cast<int16_t>(family.persons.size());
  s.Counts.DeathCount = static_cast<int16_t>(family.deaths.size());
  s.Counts.NoteCount = static_cast<int16_t>(family.notes.size());
  s.Counts.MarriageCount = static_cast<int16_t>(family.marriages.size());
  s.Counts.DivorceCount = static_cast<int16_t>(family.divorces.size());
  WriteCounts(s);
  s.Settings = SettingsRecord{};
  WriteSettings(s);
  BuildPersonIndex(s);
  BuildChildIndex(s);
  childIndexCut = s.ChildIndexCut;
  s.Sort = SortRecord{};
  SetIndexFlags(s.Sort, 1, true);
  WriteSort(s);
  CloseFamilyFiles(s);

  PutSavedFilesInPlace(fs, errors, familyName, title, SavedFiles(familyName), step);
}

void SaveFamilyFiles(FileSystem& fs, ErrorSink& errors, const FamilyFileSet& family,
                     const std::function<void(const std::string&)>& beforeStep) {
  const std::string& base = family.familyName;
  const auto bytesOf = [&](const std::string& name) -> const std::string* {
    for (const NamedFile& f : family.files)
      if (f.name == name) return &f.bytes;
    return nullptr;
  };
  SaveEnd earlier;
  WithRetry(errors, [&] { return Settle(fs, base, earlier); });
  const std::string empty;
  const auto write = [&](const std::string& temporary, const std::string& bytes) {
    WithRetry(errors, [&] {
      static_cast<void>(fs.Remove(temporary));
      FileHandle file;
      if (int e = file.Open(fs, temporary)) return e;
      const int e =
          bytes.empty() ? 0 : fs.WriteAt(file.Get(), 0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      const int closed = file.Close();
      return e ? e : closed;
    });
  };
  auto files = SavedFiles(base);
  for (size_t k = 0; k < kExtensions.size(); ++k) {
    const std::string* bytes = bytesOf(files[k].second);
    write(files[k].first, bytes ? *bytes : empty);
  }
  // The list goes first and is put in place last (LeftDriverFiles). A
  // family that had a driver list gets an empty one when the new family
  // has none, so that no old list is left with it.
  const std::string listName = FamilyFileName(base, kDriverListExtension);
  const std::string* list = bytesOf(listName);
  std::vector<const NamedFile*> drivers;
  for (const NamedFile& f : family.files) {
    const bool own = f.name == listName ||
                     std::any_of(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(kExtensions.size()),
                                 [&](const auto& saved) { return saved.second == f.name; });
    if (!own) drivers.push_back(&f);
  }
  // Settling finds the driver files by the list, so they never go without it.
  const bool withList = list || !drivers.empty() || fs.Exists(listName);
  if (withList) write(TemporaryDriverList(base), list ? *list : empty);
  for (const NamedFile* f : drivers) {
    write(TemporaryDriverFile(base, f->name), f->bytes);
    files.emplace_back(TemporaryDriverFile(base, f->name), f->name);
  }
  if (withList) files.emplace_back(TemporaryDriverList(base), listName);
  PutSavedFilesInPlace(fs, errors, base, family.title, files, [&](const std::string& file) {
    if (beforeStep) beforeStep(file);
  });
}

SaveEnd FinishInterruptedSave(FileSystem& fs, const std::string& familyName) {
  SaveEnd end;
  return Settle(fs, familyName, end) == 0 ? end : SaveEnd::Unfinished;
}

bool InterruptedSaveStands(FileSystem& fs, const std::string& familyName) {
  return fs.Exists(TemporaryName(familyName, kMarkerExtension));
}

std::string UnfinishedSaveText(const std::string& familyName, const char* settledBy) {
  return "the new files of family " + familyName + " are not all in place yet; " + settledBy + " of " + familyName +
         " puts them there";
}

std::string LockAndSettleRefusal(FileSystem& fs, const std::string& familyName, const char* nothing,
                                 const char* settledBy, FileLock& lock) {
  if (int e = LockFamily(fs, familyName, lock)) {
    if (e == EWOULDBLOCK) return "family " + familyName + " is in use by another KITHLY; " + nothing;
    return "cannot lock family " + familyName + " (" + std::strerror(e) + "); " + nothing;
  }
  if (FinishInterruptedSave(fs, familyName) == SaveEnd::Unfinished) return UnfinishedSaveText(familyName, settledBy);
  return {};
}

}  // namespace kithly
