/*
 * Reads the family list, a file of fixed-length name records, and rewrites it with one title in
 * front. PutFirstInFamilyList holds the list's lock from before its read until it returns, so the
 * order it writes comes from what it read under that lock.
 */
#include "store/family_list.h"

#include <algorithm>

#include "platform/file_handle.h"
#include "platform/record_file.h"
#include "store/family_lock.h"
#include "store/store.h"

namespace kithly {
namespace {

const std::string& kListFileName = FamilyListFileName;

}  // namespace

std::vector<std::string> ListWithFirst(std::vector<std::string> names, const std::string& title) {
  auto it = std::find(names.begin(), names.end(), title);
  if (it == names.end()) it = names.insert(names.end(), title);
  // Swaps rather than shifts: A, B, C with title C becomes C, B, A. A new title D goes to the end
  // first, giving D, B, C, A.
  std::iter_swap(names.begin(), it);
  return names;
}

std::vector<std::string> ReadFamilyList(FileSystem& fs, ErrorSink& errors) {
  std::vector<std::string> names;
  if (!fs.Exists(kListFileName)) return names;
  RecordFile list(fs, errors, kListFileName, FamilyNameRecord::Length);
  int count = static_cast<int>(list.Records());
  // Records are numbered from 1.
  for (int k = 1; k <= count; ++k) {
    FamilyNameRecord r;
    ReadRecord(list, k, r);
    names.push_back(r.Name);
  }
  list.Close();
  return names;
}

int PutFirstInFamilyList(FileSystem& fs, const std::string& title) {
  FileLock lock;
  if (int e = LockFamilyList(fs, lock)) return e;
  FileHandle file;
  if (int e = file.Open(fs, kListFileName)) return e;
  const int handle = file.Get();
  int64_t length = 0;
  int e = fs.Length(handle, length);
  std::vector<uint8_t> bytes(e == 0 ? static_cast<size_t>(length) : 0);
  size_t got = 0;
  if (e == 0) e = fs.ReadAt(handle, 0, bytes.data(), bytes.size(), got);
  if (e == 0) {
    std::vector<std::string> names;
    // Takes whole records only; a shorter rest at the end is not decoded.
    for (size_t at = 0; at + FamilyNameRecord::Length <= got; at += FamilyNameRecord::Length)
      names.push_back(Decode<FamilyNameRecord>(bytes.data() + at).Name);
    names = ListWithFirst(std::move(names), title);
    std::vector<uint8_t> out;
    for (const std::string& n : names) {
      const auto b = Encode(FamilyNameRecord{n});
      out.insert(out.end(), b.begin(), b.end());
    }
    e = fs.WriteAt(handle, 0, out.data(), out.size());
  }
  if (e == 0) e = fs.Sync(handle);
  // Closes after a failure too; the earlier error is returned before one from closing.
  const int closed = file.Close();
  return e ? e : closed;
}

}  // namespace kithly
