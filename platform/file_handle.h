#pragma once
#include <string>
#include <utility>

#include "platform/file_system.h"

namespace kithly {

// An open handle of a file system that closes itself when it goes. Close()
// closes it earlier and says how the close went, for the callers to whom a
// failed close matters (a write may be lost); the destructor has no one to
// tell and lets the error go.
class FileHandle {
 public:
  FileHandle() = default;
  // Takes over a handle already open in fs.
  FileHandle(FileSystem& fs, int handle) : fs_(&fs), handle_(handle) {}
  ~FileHandle() { static_cast<void>(Close()); }
  FileHandle(FileHandle&& other) noexcept
      : fs_(other.fs_), handle_(std::exchange(other.handle_, -1)) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      static_cast<void>(Close());
      fs_ = other.fs_;
      handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // FileSystem::Open and OpenExisting; a handle held before is closed first.
  [[nodiscard]] int Open(FileSystem& fs, const std::string& name) { return OpenWith(fs, name, &FileSystem::Open); }
  [[nodiscard]] int OpenExisting(FileSystem& fs, const std::string& name) {
    return OpenWith(fs, name, &FileSystem::OpenExisting);
  }

  // 0, or the error of the close; the handle is released either way, and
  // closing a closed handle is 0.
  [[nodiscard]] int Close() {
    if (handle_ < 0) return 0;
    return fs_->Close(std::exchange(handle_, -1));
  }

  bool IsOpen() const { return handle_ >= 0; }
  // The raw handle for the file system's calls; -1 when closed.
  int Get() const { return handle_; }
  FileSystem& Files() const { return *fs_; }

 private:
  int OpenWith(FileSystem& fs, const std::string& name, int (FileSystem::*open)(const std::string&, int&)) {
    static_cast<void>(Close());
    int handle = -1;
    if (int e = (fs.*open)(name, handle)) return e;
    fs_ = &fs;
    handle_ = handle;
    return 0;
  }

  FileSystem* fs_ = nullptr;
  int handle_ = -1;
};

}  // namespace kithly
