#pragma once
#include <string>

#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace kithly {

// An exclusive lock on a named file for as long as it is held: the file is
// opened (created when missing) through the file system and locked. Release
// and the destructor let it go; the kernel drops it when the process ends in
// any way, a crash included.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // 0 when the lock is taken; without `wait`, EWOULDBLOCK when it is held
  // elsewhere; otherwise the file system's error. A lock already held is
  // let go first.
  [[nodiscard]] int Take(FileSystem& fs, const std::string& name, bool wait);
  void Release();
  bool Held() const { return handle_.IsOpen(); }

 private:
  FileHandle handle_;
};

}  // namespace kithly
