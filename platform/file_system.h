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
  virtual int Open(const std::string& name, int& handle) = 0;
  // Reads up to n bytes at off; got is what was there (less at the end).
  virtual int ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) = 0;
  virtual int WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) = 0;
  virtual int Length(int handle, int64_t& length) = 0;
  // Flushes and syncs to disk.
  virtual int Sync(int handle) = 0;
  virtual int Close(int handle) = 0;
  virtual int Remove(const std::string& name) = 0;
  // Whether a file of that name exists (no error on absence).
  virtual bool Exists(const std::string& name) = 0;
};

// The real side: POSIX files in a directory ("." is the current directory);
// an absolute path is taken as it is.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(std::string dir = ".") : dir_(std::move(dir)) {}
  int Open(const std::string& name, int& handle) override;
  int ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) override;
  int WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) override;
  int Length(int handle, int64_t& length) override;
  int Sync(int handle) override;
  int Close(int handle) override;
  int Remove(const std::string& name) override;
  bool Exists(const std::string& name) override;
  const std::string& Dir() const { return dir_; }

 private:
  std::string Path(const std::string& name) const;
  std::string dir_;
};

// Test side: passes calls through and fails chosen ones, to exercise the
// error handler's retry.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}
  // The next `times` writes fail with errnoValue.
  void FailWrites(int errnoValue, int times = 1) { writeErr_ = errnoValue; writeFails_ = times; }
  void FailOpens(int errnoValue, int times = 1) { openErr_ = errnoValue; openFails_ = times; }
  void FailReads(int errnoValue, int times = 1) { readErr_ = errnoValue; readFails_ = times; }
  int Writes() const { return writes_; }

  int Open(const std::string& name, int& handle) override;
  int ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) override;
  int WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) override;
  int Length(int handle, int64_t& length) override { return inner_.Length(handle, length); }
  int Sync(int handle) override { return inner_.Sync(handle); }
  int Close(int handle) override { return inner_.Close(handle); }
  int Remove(const std::string& name) override { return inner_.Remove(name); }
  bool Exists(const std::string& name) override { return inner_.Exists(name); }

 private:
  FileSystem& inner_;
  int writeErr_ = 0, writeFails_ = 0;
  int openErr_ = 0, openFails_ = 0;
  int readErr_ = 0, readFails_ = 0;
  int writes_ = 0;
};

}  // namespace kithly
