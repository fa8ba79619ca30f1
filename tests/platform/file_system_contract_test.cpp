// The same cases on the real file system and the in-memory one, so that the
// unit tests run on memory stand on what the disk does.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/test_program.h"

namespace kithly::test {
namespace {

// A temporary folder on the disk, prepared with the system's own calls.
struct PosixSide {
  TempDir dir;
  PosixFileSystem fs{dir.Path()};
  void Folder(const std::string& name) { ASSERT_EQ(::mkdir(dir.File(name).c_str(), 0755), 0); }
  void Link(const std::string& name, const std::string& target) {
    ASSERT_EQ(::symlink(target.c_str(), dir.File(name).c_str()), 0);
  }
  void Fifo(const std::string& name) { ASSERT_EQ(::mkfifo(dir.File(name).c_str(), 0644), 0); }
  std::string Device() { return "/dev/null"; }
  // What `write` puts on standard output, caught in a file.
  std::string StandardOutputOf(const std::function<void()>& write) {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int out = ::open(dir.File("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::close(out);
    write();
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return dir.Read("stdout");
  }
  // What `read` gets, with standard input taken from a file holding bytes.
  void WithStandardInput(const std::string& bytes, const std::function<void()>& read) {
    dir.Write("stdin", bytes);
    const int saved = ::dup(STDIN_FILENO);
    const int in = ::open(dir.File("stdin").c_str(), O_RDONLY);
    ::dup2(in, STDIN_FILENO);
    ::close(in);
    read();
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
  }
};

struct MemorySide {
  MemoryFileSystem fs;
  void Folder(const std::string& name) { fs.MakeFolder(name); }
  void Link(const std::string& name, const std::string& target) { fs.MakeLink(name, target); }
  void Fifo(const std::string& name) { fs.MakeNode(name, FileKind::Fifo); }
  std::string Device() {
    fs.MakeNode("NULL.DEV", FileKind::Device);
    return "NULL.DEV";
  }
  std::string StandardOutputOf(const std::function<void()>& write) {
    const size_t before = fs.StandardOutput().size();
    write();
    return fs.StandardOutput().substr(before);
  }
  void WithStandardInput(const std::string& bytes, const std::function<void()>& read) {
    fs.SetStandardInput(bytes);
    read();
  }
};

template <class Side>
class FileSystemContract : public ::testing::Test {
 protected:
  Side side;
  FileSystem& fs = side.fs;

  void Put(const std::string& name, const std::string& bytes) {
    int h = -1;
    ASSERT_EQ(fs.Open(name, h), 0);
    ASSERT_EQ(fs.WriteAt(h, 0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    ASSERT_EQ(fs.Close(h), 0);
  }
  std::string ReadHandle(int h) {
    int64_t length = -1;
    EXPECT_EQ(fs.Length(h, length), 0);
    std::string bytes(static_cast<size_t>(length), '\0');
    size_t got = 0;
    EXPECT_EQ(fs.ReadAt(h, 0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), got), 0);
    bytes.resize(got);
    return bytes;
  }
  std::string Get(const std::string& name) {
    std::string bytes;
    EXPECT_EQ(fs.ReadNamedFile(name, bytes, SIZE_MAX), 0) << name;
    return bytes;
  }
};

struct SideNames {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, PosixSide> ? "Posix" : "Memory";
  }
};

using Sides = ::testing::Types<PosixSide, MemorySide>;
TYPED_TEST_SUITE(FileSystemContract, Sides, SideNames);

TYPED_TEST(FileSystemContract, OpenCreatesAndOpenExistingDoesNot) {
  FileSystem& fs = this->fs;
  int h = -1;
  EXPECT_EQ(fs.OpenExisting("NEW.CNT", h), ENOENT);
  EXPECT_EQ(h, -1);
  EXPECT_FALSE(fs.Exists("NEW.CNT"));
  ASSERT_EQ(fs.Open("NEW.CNT", h), 0);
  EXPECT_TRUE(fs.Exists("NEW.CNT"));
  int64_t length = -1;
  EXPECT_EQ(fs.Length(h, length), 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(fs.Close(h), 0);
  EXPECT_EQ(fs.Close(-1), EBADF);
}

// Bytes land where they are written, a gap reads as zeros, a read past the
// end comes back short, and a handle of OpenExisting does not write.
TYPED_TEST(FileSystemContract, ReadsAndWritesAtAnOffset) {
  FileSystem& fs = this->fs;
  int h = -1;
  ASSERT_EQ(fs.Open("TEST.PER", h), 0);
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(fs.WriteAt(h, 4, abc, 3), 0);
  EXPECT_EQ(fs.WriteAt(h, 1, abc, 1), 0);
  EXPECT_EQ(this->ReadHandle(h), std::string("\0a\0\0abc", 7));
  uint8_t buf[8] = {};
  size_t got = 99;
  EXPECT_EQ(fs.ReadAt(h, 5, buf, sizeof buf, got), 0);
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(fs.ReadAt(h, 100, buf, sizeof buf, got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(fs.Sync(h), 0);
  EXPECT_EQ(fs.StartWriteback(h), 0);
  EXPECT_EQ(fs.DataSync(h), 0);
  EXPECT_EQ(fs.Close(h), 0);

  ASSERT_EQ(fs.OpenExisting("TEST.PER", h), 0);
  EXPECT_EQ(fs.WriteAt(h, 0, abc, 1), EBADF);
  EXPECT_EQ(this->ReadHandle(h), std::string("\0a\0\0abc", 7));
  EXPECT_EQ(fs.Close(h), 0);
  EXPECT_EQ(fs.StartWriteback(-1), EBADF);
  EXPECT_EQ(fs.DataSync(-1), EBADF);
  EXPECT_EQ(fs.SyncFolder(), 0);
}

// Neither open takes anything but a plain file, and neither leaves a
// handle behind when it refuses.
TYPED_TEST(FileSystemContract, OpensTakePlainFilesOnly) {
  FileSystem& fs = this->fs;
  this->Put("TARGET.FIG", "target");
  this->side.Link("LINK.FIG", "TARGET.FIG");
  this->side.Link("DANGLING.FIG", "MISSING.FIG");
  this->side.Folder("FOLDER.FIG");
  this->side.Fifo("FIFO.FIG");
  const std::string device = this->side.Device();
  struct Case {
    std::string name;
    int error;
  };
  const Case cases[] = {
      {"LINK.FIG", ELOOP}, {"DANGLING.FIG", ELOOP}, {"FOLDER.FIG", EISDIR}, {"FIFO.FIG", ENODEV}, {device, ENODEV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int h = -1;
    EXPECT_EQ(fs.Open(c.name, h), c.error);
    EXPECT_EQ(fs.OpenExisting(c.name, h), c.error);
    EXPECT_EQ(h, -1);
  }
  EXPECT_FALSE(fs.Exists("MISSING.FIG"));
  EXPECT_EQ(this->Get("TARGET.FIG"), "target");
}

// KindOf looks at the name itself; Exists and IdentityOf follow a link.
TYPED_TEST(FileSystemContract, KindsExistenceAndIdentity) {
  FileSystem& fs = this->fs;
  this->Put("PLAIN.CNT", "x");
  this->Put("OTHER.CNT", "y");
  this->side.Link("LINK.CNT", "PLAIN.CNT");
  this->side.Link("DANGLING.CNT", "MISSING.CNT");
  this->side.Folder("FOLDER.CNT");
  this->side.Fifo("FIFO.CNT");
  struct Case {
    std::string name;
    FileKind kind;
    bool exists;
  };
  const Case cases[] = {
      {"MISSING.CNT", FileKind::Missing, false}, {"PLAIN.CNT", FileKind::Plain, true},
      {"LINK.CNT", FileKind::Link, true},        {"DANGLING.CNT", FileKind::Link, false},
      {"FOLDER.CNT", FileKind::Folder, true},    {"FIFO.CNT", FileKind::Fifo, true},
      {this->side.Device(), FileKind::Device, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileKind kind = FileKind::Other;
    EXPECT_EQ(fs.KindOf(c.name, kind), 0);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(fs.Exists(c.name), c.exists);
  }
  FileIdentity plain, link, other, missing;
  EXPECT_EQ(fs.IdentityOf("PLAIN.CNT", plain), 0);
  EXPECT_EQ(fs.IdentityOf("LINK.CNT", link), 0);
  EXPECT_EQ(fs.IdentityOf("OTHER.CNT", other), 0);
  EXPECT_EQ(plain, link);
  EXPECT_FALSE(plain == other);
  EXPECT_EQ(fs.IdentityOf("MISSING.CNT", missing), ENOENT);
  EXPECT_EQ(fs.IdentityOf("DANGLING.CNT", missing), ENOENT);
}

// The folder's own names, whatever each is, and none of its folders'.
TYPED_TEST(FileSystemContract, ListNamesGivesTheFoldersOwnNames) {
  FileSystem& fs = this->fs;
  std::vector<std::string> names = {"stale"};
  ASSERT_EQ(fs.ListNames(names), 0);
  EXPECT_TRUE(names.empty());
  this->Put("PLAIN.CNT", "x");
  this->side.Link("LINK.CNT", "MISSING.CNT");
  this->side.Folder("sub");
  this->Put("sub/INNER.CNT", "y");
  this->side.Fifo("FIFO.CNT");
  ASSERT_EQ(fs.ListNames(names), 0);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FIFO.CNT", "LINK.CNT", "PLAIN.CNT", "sub"}));
}

// A rename replaces the file of the new name in one step; the identity
// goes with the file, and a handle open on the replaced file still reads it.
TYPED_TEST(FileSystemContract, RenameReplacesAndOpenHandlesKeepTheirFile) {
  FileSystem& fs = this->fs;
  this->Put("NEW.PER", "new");
  this->Put("TEST.PER", "old");
  FileIdentity before, after;
  ASSERT_EQ(fs.IdentityOf("NEW.PER", before), 0);
  int old = -1;
  ASSERT_EQ(fs.OpenExisting("TEST.PER", old), 0);
  EXPECT_EQ(fs.Rename("NEW.PER", "TEST.PER"), 0);
  EXPECT_FALSE(fs.Exists("NEW.PER"));
  EXPECT_EQ(this->Get("TEST.PER"), "new");
  ASSERT_EQ(fs.IdentityOf("TEST.PER", after), 0);
  EXPECT_EQ(before, after);
  EXPECT_EQ(this->ReadHandle(old), "old");
  EXPECT_EQ(fs.Close(old), 0);
  EXPECT_EQ(fs.Rename("NEW.PER", "TEST.PER"), ENOENT);
  EXPECT_EQ(this->Get("TEST.PER"), "new");
}

// A removal takes the name only: a missing name is no error, and a handle
// open on the file reads it on.
TYPED_TEST(FileSystemContract, RemoveTakesTheName) {
  FileSystem& fs = this->fs;
  this->Put("TEST.DEA", "deaths");
  int h = -1;
  ASSERT_EQ(fs.OpenExisting("TEST.DEA", h), 0);
  EXPECT_EQ(fs.Remove("TEST.DEA"), 0);
  EXPECT_FALSE(fs.Exists("TEST.DEA"));
  EXPECT_EQ(fs.Remove("TEST.DEA"), 0);
  EXPECT_EQ(this->ReadHandle(h), "deaths");
  EXPECT_EQ(fs.Close(h), 0);
  int fresh = -1;
  ASSERT_EQ(fs.Open("TEST.DEA", fresh), 0);
  EXPECT_EQ(this->ReadHandle(fresh), "");
  EXPECT_EQ(fs.Close(fresh), 0);
}

// Two handles of one file exclude each other's lock until the holder
// closes; a lock taken again through its own handle and a lock on another
// file are no conflict.
TYPED_TEST(FileSystemContract, LocksThroughTwoHandlesExcludeEachOther) {
  FileSystem& fs = this->fs;
  int first = -1, second = -1, other = -1;
  ASSERT_EQ(fs.Open("TEST.LCK", first), 0);
  ASSERT_EQ(fs.Open("TEST.LCK", second), 0);
  ASSERT_EQ(fs.Open("OTHER.LCK", other), 0);
  EXPECT_EQ(fs.Lock(first, false), 0);
  EXPECT_EQ(fs.Lock(first, false), 0);
  EXPECT_EQ(fs.Lock(second, false), EWOULDBLOCK);
  EXPECT_EQ(fs.Lock(other, false), 0);
  EXPECT_EQ(fs.Close(first), 0);
  EXPECT_EQ(fs.Lock(second, false), 0);
  EXPECT_EQ(fs.Close(second), 0);
  EXPECT_EQ(fs.Close(other), 0);
}

// A named file is taken as a redirection takes it: through a link, a
// missing one created, an older one emptied first; a folder is refused, and
// a FIFO or device is not read, without waiting on it.
TYPED_TEST(FileSystemContract, NamedFilesFollowLinksAndReplaceTheirBytes) {
  FileSystem& fs = this->fs;
  this->Put("real.ged", "0 HEAD\n");
  this->side.Link("link.ged", "real.ged");
  this->side.Link("dangling.ged", "made.ged");
  this->side.Folder("folder");
  this->side.Fifo("fifo.ged");
  this->side.Link("fifo-link.ged", "fifo.ged");
  struct Case {
    std::string name;
    int error;
    std::string bytes;
  };
  const Case reads[] = {
      {"real.ged", 0, "0 HEAD\n"},     {"link.ged", 0, "0 HEAD\n"}, {this->side.Device(), ENODEV, ""},
      {"fifo.ged", ENODEV, ""},        {"fifo-link.ged", ENODEV, ""}, {"missing.ged", ENOENT, ""},
      {"folder", EISDIR, ""},          {"missing/x.ged", ENOENT, ""},
  };
  for (const Case& c : reads) {
    SCOPED_TRACE(c.name);
    std::string bytes = "left over";
    EXPECT_EQ(fs.ReadNamedFile(c.name, bytes, SIZE_MAX), c.error);
    EXPECT_EQ(bytes, c.bytes);
  }
  std::string bytes;
  EXPECT_EQ(fs.ReadNamedFile("real.ged", bytes, 7), 0);
  EXPECT_EQ(bytes, "0 HEAD\n");
  EXPECT_EQ(fs.ReadNamedFile("link.ged", bytes, 6), EFBIG);
  EXPECT_EQ(fs.WriteNamedFile("new.ged", "new"), 0);
  EXPECT_EQ(this->Get("new.ged"), "new");
  EXPECT_EQ(fs.WriteNamedFile("link.ged", "short"), 0);
  EXPECT_EQ(this->Get("real.ged"), "short");
  EXPECT_EQ(fs.WriteNamedFile("dangling.ged", "made"), 0);
  EXPECT_EQ(this->Get("made.ged"), "made");
  EXPECT_EQ(fs.WriteNamedFile(this->side.Device(), "gone"), 0);
  EXPECT_EQ(fs.WriteNamedFile("folder", "x"), EISDIR);
  EXPECT_EQ(fs.WriteNamedFile("missing/x.ged", "x"), ENOENT);
  EXPECT_FALSE(fs.Exists("missing/x.ged"));
}

// Standard input is read to its end, or to the limit and EFBIG past it.
TYPED_TEST(FileSystemContract, StandardInputIsReadUpToTheLimit) {
  FileSystem& fs = this->fs;
  struct Case {
    size_t limit;
    int error;
    std::string bytes;
  };
  const Case cases[] = {{100, 0, "0 HEAD\n0 TRLR\n"}, {14, 0, "0 HEAD\n0 TRLR\n"}, {13, EFBIG, "0 HEAD\n0 TRLR"},
                        {0, EFBIG, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    std::string bytes = "left over";
    this->side.WithStandardInput("0 HEAD\n0 TRLR\n", [&] { EXPECT_EQ(fs.ReadStandardInput(bytes, c.limit), c.error); });
    EXPECT_EQ(bytes, c.bytes);
  }
}

TYPED_TEST(FileSystemContract, StandardOutputTakesTheBytes) {
  FileSystem& fs = this->fs;
  const std::string out = this->side.StandardOutputOf([&] {
    EXPECT_EQ(fs.WriteStandardOutput("0 HEAD\r\n"), 0);
    EXPECT_EQ(fs.WriteStandardOutput("0 TRLR\r\n"), 0);
  });
  EXPECT_EQ(out, "0 HEAD\r\n0 TRLR\r\n");
}

}  // namespace
}  // namespace kithly::test
