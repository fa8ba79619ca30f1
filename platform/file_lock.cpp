#include "platform/file_lock.h"

namespace kithly {

int FileLock::Take(FileSystem& fs, const std::string& name, bool wait) {
  Release();
  FileHandle handle;
  if (int e = handle.Open(fs, name)) return e;
  if (int e = fs.Lock(handle.Get(), wait)) {
    static_cast<void>(handle.Close());
    return e;
  }
  handle_ = std::move(handle);
  return 0;
}

// Closing the handle is what lets the lock go; a failed close has let it go
// all the same.
void FileLock::Release() {
  static_cast<void>(handle_.Close());
}

}  // namespace kithly
