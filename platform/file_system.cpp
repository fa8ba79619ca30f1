#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace kithly {

// A name is looked up in the folder; an absolute path names its own place.
std::string PosixFileSystem::Path(const std::string& name) const {
  if (dir_.empty() || dir_ == "." || name.starts_with('/')) return name;
  return dir_ + "/" + name;
}

// A prepared folder must not make the program write elsewhere or hang: the
// open does not follow a final link and does not wait on a FIFO or device,
// and whatever is not a plain file is closed again unused.
int PosixFileSystem::OpenWith(const std::string& name, int flags, int& handle) {
  int fd = ::open(Path(name).c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return errno;
  struct stat st {};
  int e = 0;
  if (::fstat(fd, &st) != 0) {
    e = errno;
  } else if (!S_ISREG(st.st_mode)) {
    e = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    e = errno;
  }
  if (e != 0) {
    ::close(fd);
    return e;
  }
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

int PosixFileSystem::KindOf(const std::string& name, FileKind& kind) {
  struct stat st {};
  if (::lstat(Path(name).c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    kind = FileKind::Missing;
    return 0;
  }
  const mode_t m = st.st_mode;
  kind = S_ISREG(m)                  ? FileKind::Plain
         : S_ISLNK(m)                ? FileKind::Link
         : S_ISDIR(m)                ? FileKind::Folder
         : S_ISFIFO(m)               ? FileKind::Fifo
         : S_ISCHR(m) || S_ISBLK(m) ? FileKind::Device
                                     : FileKind::Other;
  return 0;
}

int PosixFileSystem::IdentityOf(const std::string& name, FileIdentity& id) {
  struct stat st {};
  if (::stat(Path(name).c_str(), &st) != 0) return errno;
  id = FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return 0;
}

int PosixFileSystem::Lock(int handle, bool wait) {
  for (;;) {
    if (::flock(handle, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(Path(from).c_str(), Path(to).c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::SyncFolder() {
  int fd = ::open(dir_.empty() ? "." : dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int e = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return e;
}

int PosixFileSystem::StartWriteback(int handle) {
  return ::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE) == 0 ? 0 : errno;
}

int PosixFileSystem::ListNames(std::vector<std::string>& names) {
  names.clear();
  DIR* folder = ::opendir(dir_.empty() ? "." : dir_.c_str());
  if (folder == nullptr) return errno;
  errno = 0;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
    errno = 0;
  }
  const int e = errno;
  ::closedir(folder);
  return e;
}

namespace {

// Writes all of bytes at the handle's position, as a pipe or a terminal
// takes them: in as many pieces as it wants.
int WriteInOrder(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Reads from fd to its end, but at most limit bytes: EFBIG past them.
int ReadToEnd(int fd, std::string& bytes, size_t limit) {
  char buf[1 << 16];
  for (;;) {
    const size_t left = limit - bytes.size();
    ssize_t n = ::read(fd, buf, left < sizeof buf ? left + 1 : sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (static_cast<size_t>(n) > left) {
      bytes.append(buf, left);
      return EFBIG;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
}

}  // namespace

// The open does not wait on a FIFO without a writer; whatever the opened
// file is but a plain file is closed again unread.
int PosixFileSystem::ReadNamedFile(const std::string& name, std::string& bytes, size_t limit) {
  bytes.clear();
  int fd = ::open(Path(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  struct stat st {};
  int e = 0;
  if (::fstat(fd, &st) != 0) {
    e = errno;
  } else if (!S_ISREG(st.st_mode)) {
    e = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
  } else if (static_cast<uint64_t>(st.st_size) > limit) {
    e = EFBIG;
  } else {
    bytes.reserve(static_cast<size_t>(st.st_size));
    e = ReadToEnd(fd, bytes, limit);
  }
  ::close(fd);
  return e;
}

int PosixFileSystem::ReadStandardInput(std::string& bytes, size_t limit) {
  bytes.clear();
  return ReadToEnd(STDIN_FILENO, bytes, limit);
}

namespace {

constexpr int kMaxLinks = 40;  // as many as one lookup of Linux follows

// The path a missing file is made at when the name is written to: the
// name, or where its chain of symbolic links ends.
int PathToMake(std::string path, std::string& made) {
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      made = path;
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      made = path;
      return 0;
    }
    std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return errno;
    target.resize(static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    path = target.starts_with('/') || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
  }
  return ELOOP;
}

// A name for the new file beside path that no file has; the file is made
// with it, empty and open for writing.
int MakeBeside(const std::string& path, std::string& made, int& fd) {
  for (int tries = 0; tries < 100; ++tries) {
    made = path + ".new-" + std::to_string(::getpid()) + (tries ? "-" + std::to_string(tries) : "");
    fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd >= 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int e = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return e;
}

// Writes bytes to a new file beside path, syncs it and renames it over
// path; on any failure the new file is removed and path is as it was. An
// older file keeps its permissions.
int ReplaceFile(const std::string& path, const struct stat* old, const std::string& bytes) {
  std::string made;
  int fd = -1;
  if (int e = MakeBeside(path, made, fd)) return e;
  int e = old && ::fchmod(fd, old->st_mode & 07777) != 0 ? errno : 0;
  if (e == 0) e = WriteInOrder(fd, bytes);
  if (e == 0 && ::fsync(fd) != 0) e = errno;
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e == 0 && ::rename(made.c_str(), path.c_str()) != 0) e = errno;
  if (e != 0) {
    ::unlink(made.c_str());
    return e;
  }
  return SyncFolderOf(path);
}

}  // namespace

int PosixFileSystem::WriteNamedFile(const std::string& name, const std::string& bytes) {
  const std::string path = Path(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    std::string made;
    if (int e = PathToMake(path, made)) return e;
    return ReplaceFile(made, nullptr, bytes);
  }
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (S_ISREG(st.st_mode)) {
    // The file the links lead to is replaced, in its own folder.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return errno;
    const std::string target = real;
    std::free(real);
    return ReplaceFile(target, &st, bytes);
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  const int e = WriteInOrder(fd, bytes);
  const int closed = ::close(fd) == 0 ? 0 : errno;
  return e ? e : closed;
}

bool PosixFileSystem::IsStandardOutput(const std::string& name) {
  struct stat named {}, out {};
  return ::stat(Path(name).c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
         named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

int PosixFileSystem::WriteStandardOutput(const std::string& bytes) { return WriteInOrder(STDOUT_FILENO, bytes); }

int MakeFolderIfMissing(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return 0;
  const int e = errno;
  struct stat st;
  if (e == EEXIST && ::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  return e;
}

}  // namespace kithly
