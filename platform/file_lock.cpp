#include "platform/file_lock.h"

namespace kithly {

int FileLock::Take(FileSystem& fs, const std::string& name, bool wait) {
  Release();
  int handle = -1;
  if (int e = fs.Open(name, handle)) return e;
  if (int e = fs.Lock(handle, wait)) {
    static_cast<void>(fs.Close(handle));
    return e;
  }
  fs_ = &fs;
  handle_ = handle;
  return 0;
}

// Closing the handle is what lets the lock go; a failed close has let it go
// all the same.
void FileLock::Release() {
  if (handle_ < 0) return;
  static_cast<void>(fs_->Close(handle_));
  handle_ = -1;
}

}  // namespace kithly
