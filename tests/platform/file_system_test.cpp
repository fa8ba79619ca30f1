#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/record_file.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TempDir;
using test::TestProgram;

// Writes bytes to a new file through the file system and closes it.
void WriteThrough(FileSystem& fs, const std::string& name, const std::string& bytes) {
  int h = -1;
  ASSERT_EQ(fs.Open(name, h), 0);
  ASSERT_EQ(fs.WriteAt(h, 0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  ASSERT_EQ(fs.Close(h), 0);
}

TEST(PosixFileSystem, NamesLieInItsFolderButAbsolutePathsStayAbsolute) {
  TempDir family, elsewhere;
  PosixFileSystem fs(family.Path());
  WriteThrough(fs, "TEST.CNT", "in the folder");
  WriteThrough(fs, elsewhere.File("print.txt"), "absolute");
  EXPECT_EQ(family.Read("TEST.CNT"), "in the folder");
  EXPECT_EQ(elsewhere.Read("print.txt"), "absolute");
  EXPECT_TRUE(fs.Exists(elsewhere.File("print.txt")));
  EXPECT_EQ(fs.Remove(elsewhere.File("print.txt")), 0);
  EXPECT_FALSE(elsewhere.Exists("print.txt"));
}

TEST(PosixFileSystem, OpenExistingReadsButNeitherCreatesNorWrites) {
  TempDir dir;
  PosixFileSystem fs(dir.Path());
  int h = -1;
  EXPECT_EQ(fs.OpenExisting("MISSING.DRI", h), ENOENT);
  EXPECT_FALSE(dir.Exists("MISSING.DRI"));

  dir.Write("SMITH.DRI", "12345");
  ASSERT_EQ(fs.OpenExisting("SMITH.DRI", h), 0);
  uint8_t buf[8] = {};
  size_t got = 0;
  EXPECT_EQ(fs.ReadAt(h, 1, buf, sizeof buf, got), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "2345");
  EXPECT_EQ(fs.WriteAt(h, 0, buf, 1), EBADF);
  EXPECT_EQ(fs.Close(h), 0);
  EXPECT_EQ(dir.Read("SMITH.DRI"), "12345");
}

// A handle is released even by a close that fails, so the failure is
// reported and not retried.
TEST(RecordFile, AFailedCloseIsReportedOnceAndTheFileIsClosed) {
  TestProgram t;
  RecordFile f(t.files, t.prog.errors, "TEST.CNT", 32);
  f.Open();
  t.files.FailCloses(EIO);
  t.keys.Press('x');
  const int closes = t.files.Closes();
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(t.files.Closes(), closes + 1);
  EXPECT_EQ(t.prog.errors.LastCode(), err::DeviceIO);
  EXPECT_EQ(t.keys.Pending(), 0u);
}

// What a prepared folder may hold in place of a family file: each is
// refused by both opens, and neither the link's target nor anything else is
// read, written or waited on.
TEST(PosixFileSystem, OpensTakePlainFilesOnly) {
  TempDir dir, elsewhere;
  elsewhere.Write("target", "not yours");
  ASSERT_EQ(::symlink(elsewhere.File("target").c_str(), dir.File("LINK.FIG").c_str()), 0);
  ASSERT_EQ(::symlink(elsewhere.File("missing").c_str(), dir.File("DANGLING.FIG").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.File("FOLDER.FIG").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(dir.File("FIFO.FIG").c_str(), 0644), 0);
  PosixFileSystem fs(dir.Path());
  struct Case {
    std::string name;
    int open, openExisting;
  };
  const Case cases[] = {
      {"LINK.FIG", ELOOP, ELOOP},   {"DANGLING.FIG", ELOOP, ELOOP}, {"FOLDER.FIG", EISDIR, EISDIR},
      {"FIFO.FIG", ENODEV, ENODEV}, {"/dev/null", ENODEV, ENODEV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int h = -1;
    EXPECT_EQ(fs.Open(c.name, h), c.open);
    EXPECT_EQ(fs.OpenExisting(c.name, h), c.openExisting);
    EXPECT_EQ(h, -1);
  }
  EXPECT_EQ(elsewhere.Read("target"), "not yours");
  EXPECT_FALSE(elsewhere.Exists("missing"));

  // A plain file opens and is written as before.
  WriteThrough(fs, "PLAIN.FIG", "plain");
  EXPECT_EQ(dir.Read("PLAIN.FIG"), "plain");
}

TEST(PosixFileSystem, KindOfDoesNotFollowALink) {
  TempDir dir;
  dir.Write("PLAIN.CNT", "x");
  ASSERT_EQ(::symlink(dir.File("PLAIN.CNT").c_str(), dir.File("LINK.CNT").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.File("FOLDER.CNT").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(dir.File("FIFO.CNT").c_str(), 0644), 0);
  PosixFileSystem fs(dir.Path());
  const std::pair<std::string, FileKind> cases[] = {
      {"MISSING.CNT", FileKind::Missing}, {"PLAIN.CNT", FileKind::Plain}, {"LINK.CNT", FileKind::Link},
      {"FOLDER.CNT", FileKind::Folder},   {"FIFO.CNT", FileKind::Fifo},   {"/dev/null", FileKind::Device},
  };
  for (const auto& [name, kind] : cases) {
    FileKind got = FileKind::Other;
    EXPECT_EQ(fs.KindOf(name, got), 0) << name;
    EXPECT_EQ(got, kind) << name;
  }
}

// Two locks on one name shut each other out whether they are taken through
// one file system or two (two programs); letting go, or the holder's going,
// frees it.
TEST(FileLock, OneHolderAtATime) {
  TempDir dir;
  PosixFileSystem mine(dir.Path()), theirs(dir.Path());
  FileLock first, second;
  ASSERT_EQ(first.Take(mine, "TEST.LCK", false), 0);
  EXPECT_TRUE(first.Held());
  EXPECT_EQ(second.Take(theirs, "TEST.LCK", false), EWOULDBLOCK);
  EXPECT_EQ(second.Take(mine, "TEST.LCK", false), EWOULDBLOCK);
  EXPECT_FALSE(second.Held());
  first.Release();
  EXPECT_FALSE(first.Held());
  EXPECT_EQ(second.Take(theirs, "TEST.LCK", false), 0);
  {
    FileLock third;
    EXPECT_EQ(third.Take(mine, "OTHER.LCK", false), 0);  // another name is free
  }
  second.Release();
  {
    FileLock fourth;
    EXPECT_EQ(fourth.Take(mine, "TEST.LCK", true), 0);
  }
  EXPECT_EQ(first.Take(mine, "TEST.LCK", false), 0);  // the destructor let it go
}

TEST(FileLock, ALinkIsNotLockedThrough) {
  TempDir dir, elsewhere;
  ASSERT_EQ(::symlink(elsewhere.File("victim").c_str(), dir.File("TEST.LCK").c_str()), 0);
  PosixFileSystem fs(dir.Path());
  FileLock lock;
  EXPECT_EQ(lock.Take(fs, "TEST.LCK", false), ELOOP);
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(elsewhere.Exists("victim"));
}

// A file named on the command line is read through a link, and only when it
// is a plain file: a device that never ends, a FIFO that no program writes
// and a folder are refused without waiting on them.
TEST(PosixFileSystem, ANamedFileIsReadThroughALinkAndOnlyWhenPlain) {
  TempDir dir;
  dir.Write("real.ged", "0 HEAD\n");
  ASSERT_EQ(::symlink(dir.File("real.ged").c_str(), dir.File("link.ged").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(dir.File("fifo.ged").c_str(), 0644), 0);
  PosixFileSystem fs(dir.Path());
  struct Case {
    std::string name;
    int error;
    std::string bytes;
  };
  const Case cases[] = {
      {"real.ged", 0, "0 HEAD\n"},  {"link.ged", 0, "0 HEAD\n"}, {dir.File("real.ged"), 0, "0 HEAD\n"},
      {"/dev/null", ENODEV, ""},    {"/dev/zero", ENODEV, ""},  {"fifo.ged", ENODEV, ""},
      {"missing.ged", ENOENT, ""},  {"folder", EISDIR, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "left over";
    EXPECT_EQ(fs.ReadNamedFile(c.name, bytes, SIZE_MAX), c.error);
    EXPECT_EQ(bytes, c.bytes);
  }
}

// A plain file is replaced by a new one renamed over it, which keeps the
// older file's permissions; through a link, the file the link leads to is
// replaced in its own folder and the link stays.
TEST(PosixFileSystem, ANamedFileIsWrittenWholeThroughALinkAndToADevice) {
  TempDir dir, elsewhere;
  dir.Write("longer.ged", "an older and longer file");
  ASSERT_EQ(::chmod(dir.File("longer.ged").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(elsewhere.File("target.ged").c_str(), dir.File("link.ged").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0755), 0);
  PosixFileSystem fs(dir.Path());
  EXPECT_EQ(fs.WriteNamedFile("new.ged", "new"), 0);
  EXPECT_EQ(dir.Read("new.ged"), "new");
  EXPECT_EQ(fs.WriteNamedFile("longer.ged", "short"), 0);
  EXPECT_EQ(dir.Read("longer.ged"), "short");
  EXPECT_EQ(fs.WriteNamedFile("link.ged", "through"), 0);
  EXPECT_EQ(elsewhere.Read("target.ged"), "through");
  EXPECT_EQ(fs.WriteNamedFile("/dev/null", "gone"), 0);
  EXPECT_EQ(fs.WriteNamedFile("folder", "x"), EISDIR);
  EXPECT_EQ(fs.WriteNamedFile("missing/x.ged", "x"), ENOENT);
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("longer.ged").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(::lstat(dir.File("link.ged").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(fs.WriteNamedFile("link.ged", "again"), 0);
  EXPECT_EQ(elsewhere.Read("target.ged"), "again");
  const auto names = [](const TempDir& d) {
    std::set<std::string> in;
    for (const auto& e : std::filesystem::directory_iterator(d.Path())) in.insert(e.path().filename().string());
    return in;
  };
  EXPECT_EQ(names(dir), (std::set<std::string>{"folder", "link.ged", "longer.ged", "new.ged"}));
  EXPECT_EQ(names(elsewhere), std::set<std::string>{"target.ged"});
}

// The head start of a sync is passed through and counted, and the DataSync
// after it still syncs.
TEST(FaultyFileSystem, StartsWritebackThroughAndCountsIt) {
  TempDir dir;
  PosixFileSystem posix(dir.Path());
  FaultyFileSystem fs(posix);
  WriteThrough(fs, "TEST.PER", "persons");
  int h = -1;
  ASSERT_EQ(fs.OpenExisting("TEST.PER", h), 0);
  EXPECT_EQ(fs.StartWriteback(h), 0);
  EXPECT_EQ(fs.Writebacks(), 1);
  EXPECT_EQ(fs.DataSync(h), 0);
  EXPECT_EQ(fs.DataSyncs(), 1);
  EXPECT_EQ(fs.Close(h), 0);
  EXPECT_EQ(posix.StartWriteback(-1), EBADF);
}

// Named files fail as the opens, reads and writes they are made of.
TEST(FaultyFileSystem, NamedFilesFailAsChosen) {
  test::TestFolder dir(test::Disk::Memory);
  dir.Write("in.ged", "0 HEAD\n");
  FaultyFileSystem fs(dir.Files());
  std::string bytes;
  fs.FailOpens(EACCES);
  EXPECT_EQ(fs.ReadNamedFile("in.ged", bytes, SIZE_MAX), EACCES);
  fs.FailReads(EIO);
  EXPECT_EQ(fs.ReadNamedFile("in.ged", bytes, SIZE_MAX), EIO);
  EXPECT_EQ(fs.ReadNamedFile("in.ged", bytes, SIZE_MAX), 0);
  EXPECT_EQ(bytes, "0 HEAD\n");

  fs.FailOpens(EACCES);
  EXPECT_EQ(fs.WriteNamedFile("out.ged", "x"), EACCES);
  fs.FailWrites(ENOSPC);
  EXPECT_EQ(fs.WriteNamedFile("out.ged", "x"), ENOSPC);
  EXPECT_FALSE(dir.Exists("out.ged"));
  fs.FailWrites(ENOSPC);
  EXPECT_EQ(fs.WriteStandardOutput("x"), ENOSPC);
  const int changes = fs.Changes();
  EXPECT_EQ(fs.WriteNamedFile("out.ged", "x"), 0);
  EXPECT_EQ(fs.Changes(), changes + 1);
  EXPECT_EQ(dir.Read("out.ged"), "x");
}

}  // namespace
}  // namespace kithly
