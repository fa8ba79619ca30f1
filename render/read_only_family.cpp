#include "render/read_only_family.h"

#include <cerrno>
#include <set>

#include "platform/file_system_wrapper.h"

namespace kithly {

// Opens only files that are there, for reading; a missing one gets a handle
// of its own that reads as empty. Every change is refused.
class ReadOnlyFamily::Files : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  int Open(const std::string& name, int& handle) override {
    const int e = Inner().OpenExisting(name, handle);
    if (e != ENOENT) return e;
    handle = next_++;
    missing_.insert(handle);
    return 0;
  }
  int ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) override {
    if (missing_.count(handle)) {
      got = 0;
      return 0;
    }
    return Inner().ReadAt(handle, off, buf, n, got);
  }
  int Length(int handle, int64_t& length) override {
    if (missing_.count(handle)) {
      length = 0;
      return 0;
    }
    return Inner().Length(handle, length);
  }
  int Close(int handle) override {
    if (missing_.erase(handle)) return 0;
    return Inner().Close(handle);
  }
  int WriteAt(int, int64_t, const uint8_t*, size_t) override { return EROFS; }
  int Sync(int) override { return 0; }
  int DataSync(int) override { return 0; }
  int StartWriteback(int) override { return 0; }
  int Remove(const std::string&) override { return EROFS; }
  int Rename(const std::string&, const std::string&) override { return EROFS; }

 private:
  // Far above any descriptor the system hands out.
  int next_ = 1 << 30;
  std::set<int> missing_;
};

class ReadOnlyFamily::Errors : public ErrorSink {
 public:
  void HandleRuntimeError(int code) override { throw FamilyReadError{code}; }
};

ReadOnlyFamily::ReadOnlyFamily(FileSystem& fs, const std::string& familyName)
    : files_(std::make_unique<Files>(fs)),
      errors_(std::make_unique<Errors>()),
      store_(std::make_unique<Store>(*files_, *errors_)) {
  store_->FamilyName = familyName;
  OpenFamilyFiles(*store_);
  ReadCounts(*store_);
}

ReadOnlyFamily::~ReadOnlyFamily() {
  // Nothing was written, so closing has nothing to sync; a failure to close
  // a file only read loses nothing.
  if (store_->files) store_->files->ForEach([](RecordFile& f) {
      try {
        f.Close();
      } catch (const FamilyReadError&) {
      }
    });
}

}  // namespace kithly
