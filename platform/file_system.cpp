#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kithly {

// A name is looked up in the folder; an absolute path names its own place.
std::string PosixFileSystem::Path(const std::string& name) const {
  if (dir_.empty() || dir_ == "." || name.starts_with('/')) return name;
  return dir_ + "/" + name;
}

int PosixFileSystem::OpenWith(const std::string& name, int flags, int& handle) {
  int fd = ::open(Path(name).c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  handle = fd;
  return 0;
}

int PosixFileSystem::Open(const std::string& name, int& handle) { return OpenWith(name, O_RDWR | O_CREAT, handle); }

int PosixFileSystem::OpenExisting(const std::string& name, int& handle) { return OpenWith(name, O_RDONLY, handle); }

int PosixFileSystem::ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) {
  got = 0;
  while (got < n) {
    ssize_t r = ::pread(handle, buf + got, n - got, off + static_cast<int64_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return 0;
}

int PosixFileSystem::WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::pwrite(handle, buf + done, n - done, off + static_cast<int64_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(r);
  }
  return 0;
}

int PosixFileSystem::Length(int handle, int64_t& length) {
  struct stat st {};
  if (::fstat(handle, &st) != 0) return errno;
  length = st.st_size;
  return 0;
}

int PosixFileSystem::Sync(int handle) { return ::fsync(handle) == 0 ? 0 : errno; }

int PosixFileSystem::DataSync(int handle) { return ::fdatasync(handle) == 0 ? 0 : errno; }

int PosixFileSystem::Close(int handle) { return ::close(handle) == 0 ? 0 : errno; }

int PosixFileSystem::Remove(const std::string& name) {
  if (::unlink(Path(name).c_str()) == 0 || errno == ENOENT) return 0;
  return errno;
}

bool PosixFileSystem::Exists(const std::string& name) {
  struct stat st {};
  return ::stat(Path(name).c_str(), &st) == 0;
}

namespace {

// Uses up one of the failures still to come: its error number, or 0 when
// none is left.
int TakeFailure(int& fails, int errnoValue) {
  if (fails <= 0) return 0;
  --fails;
  return errnoValue;
}

}  // namespace

int FaultyFileSystem::Open(const std::string& name, int& handle) {
  if (int e = TakeFailure(openFails_, openErr_)) return e;
  return inner_.Open(name, handle);
}

int FaultyFileSystem::OpenExisting(const std::string& name, int& handle) {
  if (int e = TakeFailure(openFails_, openErr_)) return e;
  return inner_.OpenExisting(name, handle);
}

int FaultyFileSystem::ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) {
  if (int e = TakeFailure(readFails_, readErr_)) return e;
  return inner_.ReadAt(handle, off, buf, n, got);
}

int FaultyFileSystem::WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) {
  if (int e = TakeFailure(writeFails_, writeErr_)) return e;
  ++writes_;
  return inner_.WriteAt(handle, off, buf, n);
}

int FaultyFileSystem::Close(int handle) {
  ++closes_;
  const int e = inner_.Close(handle);
  if (int failed = TakeFailure(closeFails_, closeErr_)) return failed;
  return e;
}

}  // namespace kithly
