#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kithly {

// What a name in the folder is, without following a final symbolic link.
enum class FileKind { Missing, Plain, Link, Folder, Fifo, Device, Other };

// Which file a name leads to: two names of one file, however written, have
// the same identity.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Raw file access by name in one directory. Every call returns 0 or the
// operating system's error number; RecordFile turns those into handler codes.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Both opens take plain files only: a final symbolic link is not followed
  // (ELOOP), a folder is EISDIR, and a FIFO, device or socket is ENODEV,
  // without a byte of it read or written and without waiting on it.
  // Opens the file for reading and writing, creating it when missing.
  [[nodiscard]] virtual int Open(const std::string& name, int& handle) = 0;
  // Opens a file that must exist, for reading only; a missing file is
  // ENOENT and is not created.
  [[nodiscard]] virtual int OpenExisting(const std::string& name, int& handle) = 0;
  // Reads up to n bytes at off; got is what was there (less at the end).
  [[nodiscard]] virtual int ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) = 0;
  [[nodiscard]] virtual int WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) = 0;
  [[nodiscard]] virtual int Length(int handle, int64_t& length) = 0;
  // Flushes and syncs to disk.
  [[nodiscard]] virtual int Sync(int handle) = 0;
  // Syncs the file's data, and of its metadata only what reading the data
  // back needs (its length); a file system without that syncs fully.
  [[nodiscard]] virtual int DataSync(int handle) { return Sync(handle); }
  // The handle is released even when this fails.
  [[nodiscard]] virtual int Close(int handle) = 0;
  [[nodiscard]] virtual int Remove(const std::string& name) = 0;
  // Whether a file of that name exists (no error on absence).
  virtual bool Exists(const std::string& name) = 0;
  // What the name is; a missing name is FileKind::Missing, not an error.
  [[nodiscard]] virtual int KindOf(const std::string& name, FileKind& kind) = 0;
  // The identity of the file a name leads to (links followed); ENOENT when
  // there is none.
  [[nodiscard]] virtual int IdentityOf(const std::string& name, FileIdentity& id) = 0;
  // An exclusive advisory lock on an open handle, held until the handle is
  // closed or the process ends. Without `wait`, a lock held through another
  // handle (in this process or another) is EWOULDBLOCK.
  [[nodiscard]] virtual int Lock(int handle, bool wait) = 0;
  // Gives the file `from` the name `to` in one step, replacing a file of
  // that name: a reader sees the old file or the new one, never neither.
  [[nodiscard]] virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Syncs the folder itself, so that a rename in it is on disk.
  [[nodiscard]] virtual int SyncFolder() = 0;
  // Starts writing the handle's changed data to disk and returns without
  // waiting, so that the DataSyncs of several files that follow overlap.
  // Only a head start: the DataSync still does and reports the work.
  [[nodiscard]] virtual int StartWriteback(int handle) = 0;
  // The names in the folder itself (not in its folders, and without "."
  // and ".."), in no particular order.
  [[nodiscard]] virtual int ListNames(std::vector<std::string>& names) = 0;

  // A file the user names on the command line (a GEDCOM file, an export's
  // target) is taken as a shell redirection takes it, unlike the opens
  // above: a symbolic link is followed, and a pipe or device is written in
  // order, waiting on it. A folder is EISDIR.
  // Reads the whole of such a file, which must be a plain file once links
  // are followed: a FIFO, device or socket is ENODEV, without waiting on it
  // or reading a byte. A file of more than `limit` bytes is EFBIG. bytes
  // holds what was read, also when an error stopped the reading.
  [[nodiscard]] virtual int ReadNamedFile(const std::string& name, std::string& bytes, size_t limit) = 0;
  // Reads standard input to its end, but no more than `limit` bytes: past
  // them it is EFBIG, with the first `limit` bytes read.
  [[nodiscard]] virtual int ReadStandardInput(std::string& bytes, size_t limit) = 0;
  // Makes such a file hold bytes. A plain file, or a missing one, is
  // replaced in one step: the bytes go to a new file beside it, which is
  // synced and renamed over it, so that a failure (a full disk) leaves the
  // older file whole and no part-written file. A FIFO or device is written
  // in order. A failed close is an error too.
  [[nodiscard]] virtual int WriteNamedFile(const std::string& name, const std::string& bytes) = 0;
  // Writes bytes to standard output.
  [[nodiscard]] virtual int WriteStandardOutput(const std::string& bytes) = 0;
  // Whether the name leads to the very file that standard output writes to
  // (as /dev/stdout does).
  virtual bool IsStandardOutput(const std::string& name) = 0;
};

// The real side: POSIX files in a directory ("." is the current directory);
// an absolute path is taken as it is.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(std::string dir = ".") : dir_(std::move(dir)) {}
  [[nodiscard]] int Open(const std::string& name, int& handle) override;
  [[nodiscard]] int OpenExisting(const std::string& name, int& handle) override;
  [[nodiscard]] int ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) override;
  [[nodiscard]] int WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) override;
  [[nodiscard]] int Length(int handle, int64_t& length) override;
  [[nodiscard]] int Sync(int handle) override;
  [[nodiscard]] int DataSync(int handle) override;
  [[nodiscard]] int Close(int handle) override;
  [[nodiscard]] int Remove(const std::string& name) override;
  bool Exists(const std::string& name) override;
  [[nodiscard]] int KindOf(const std::string& name, FileKind& kind) override;
  [[nodiscard]] int IdentityOf(const std::string& name, FileIdentity& id) override;
  [[nodiscard]] int Lock(int handle, bool wait) override;
  [[nodiscard]] int Rename(const std::string& from, const std::string& to) override;
  [[nodiscard]] int SyncFolder() override;
  [[nodiscard]] int StartWriteback(int handle) override;
  [[nodiscard]] int ListNames(std::vector<std::string>& names) override;
  [[nodiscard]] int ReadNamedFile(const std::string& name, std::string& bytes, size_t limit) override;
  [[nodiscard]] int ReadStandardInput(std::string& bytes, size_t limit) override;
  [[nodiscard]] int WriteNamedFile(const std::string& name, const std::string& bytes) override;
  [[nodiscard]] int WriteStandardOutput(const std::string& bytes) override;
  bool IsStandardOutput(const std::string& name) override;
  const std::string& Dir() const { return dir_; }

 private:
  std::string Path(const std::string& name) const;
  int OpenWith(const std::string& name, int flags, int& handle);
  std::string dir_;
};

// Makes the folder at path (one level, as mkdir does) when it is missing:
// 0, or the system's error.
[[nodiscard]] int MakeFolderIfMissing(const std::string& path);

}  // namespace kithly
