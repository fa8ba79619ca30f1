#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace kithly {

// Raw file access by name in one directory. Every call returns 0 or the
// operating system's error number; RecordFile turns those into handler codes.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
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
  const std::string& Dir() const { return dir_; }

 private:
  std::string Path(const std::string& name) const;
  int OpenWith(const std::string& name, int flags, int& handle);
  std::string dir_;
};

// Test side: passes calls through and fails chosen ones, to exercise the
// error handler's retry.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}
  // The next `times` writes fail with errnoValue (opens and reads alike).
  void FailWrites(int errnoValue, int times = 1) { writeErr_ = errnoValue; writeFails_ = times; }
  void FailOpens(int errnoValue, int times = 1) { openErr_ = errnoValue; openFails_ = times; }
  void FailReads(int errnoValue, int times = 1) { readErr_ = errnoValue; readFails_ = times; }
  // The next `times` closes report errnoValue (the handle is closed all the same).
  void FailCloses(int errnoValue, int times = 1) { closeErr_ = errnoValue; closeFails_ = times; }
  int Writes() const { return writes_; }
  int Closes() const { return closes_; }
  int DataSyncs() const { return dataSyncs_; }

  [[nodiscard]] int Open(const std::string& name, int& handle) override;
  [[nodiscard]] int OpenExisting(const std::string& name, int& handle) override;
  [[nodiscard]] int ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) override;
  [[nodiscard]] int WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) override;
  [[nodiscard]] int Length(int handle, int64_t& length) override { return inner_.Length(handle, length); }
  [[nodiscard]] int Sync(int handle) override { return inner_.Sync(handle); }
  [[nodiscard]] int DataSync(int handle) override {
    ++dataSyncs_;
    return inner_.DataSync(handle);
  }
  [[nodiscard]] int Close(int handle) override;
  [[nodiscard]] int Remove(const std::string& name) override { return inner_.Remove(name); }
  bool Exists(const std::string& name) override { return inner_.Exists(name); }

 private:
  FileSystem& inner_;
  int writeErr_ = 0, writeFails_ = 0;
  int openErr_ = 0, openFails_ = 0;
  int readErr_ = 0, readFails_ = 0;
  int closeErr_ = 0, closeFails_ = 0;
  int writes_ = 0, closes_ = 0, dataSyncs_ = 0;
};

}  // namespace kithly
