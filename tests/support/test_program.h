#pragma once
#include <memory>
#include <string>

#include "core/program.h"
#include "platform/file_system.h"
#include "tests/support/captured_printer.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/memory_screen.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/test_terminator.h"

namespace kithly::test {

// A directory of its own for one test, removed afterwards; one that cannot
// be made raises std::system_error.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Bytes of a file in the directory ("" when missing).
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

// Where a test's files are: in memory, as most tests want them, or in a
// temporary folder on the disk, for what only a disk has (a crash cut into
// the real syncs, a child process, the system's own links, FIFOs and locks,
// a path handed to code that makes its own PosixFileSystem).
enum class Disk { Memory, Real };

// A test's folder and the file system over it. Read, Write and Exists work
// on either; Path and File name the folder on the disk, and a test in
// memory that asks for them fails at once rather than reading an empty
// folder.
class TestFolder {
 public:
  explicit TestFolder(Disk disk);
  bool OnDisk() const { return temp_ != nullptr; }
  FileSystem& Files() const { return *fs_; }
  // The in-memory side, to prepare links and FIFOs in it.
  MemoryFileSystem& Memory() const;
  const std::string& Path() const;
  std::string File(const std::string& name) const;
  // Bytes of a file in the folder ("" when missing).
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;
  // The names in the folder, in order.
  std::vector<std::string> Names() const;

 private:
  std::unique_ptr<TempDir> temp_;
  std::unique_ptr<FileSystem> fs_;
};

// A fresh program against a folder of its own (in memory unless the test
// asks for the disk), a scripted keyboard, an in-memory screen, a fixed
// clock (12-20-2026) and a captured printer. The files go through a
// FaultyFileSystem so tests can make operations fail.
struct TestProgram {
  explicit TestProgram(Disk disk = Disk::Memory);
  TestFolder dir;
  MemoryScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock{"12-20-2026", "10:30:00"};
  FaultyFileSystem files;
  CapturedPrinter printer;
  TestTerminator terminator;
  Program prog;

  // Opens (creating) the family as the shell does.
  void OpenFamily(const std::string& familyName = "TEST");
  std::string Row(int row) const { return screen.RowText(row); }
};

// Runs a screen; true when the scripted keys ran out with it still on view,
// false when it returned.
template <class Run>
bool RunsOutOfKeys(Run&& run) {
  try {
    run();
  } catch (const KeysExhausted&) {
    return true;
  }
  return false;
}

// Little-endian 16-bit integer at offset off of bytes.
int Int16At(const std::string& bytes, size_t off);

}  // namespace kithly::test
