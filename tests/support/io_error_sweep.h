#pragma once
// An I/O-error sweep: an operation runs again and again on fresh copies of
// a family's files, the N-th file-system call that can fail failing once,
// for N = 1, 2, ... until a run no longer reaches call N.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "platform/file_system_wrapper.h"
#include "tests/support/folder_files.h"
#include "tests/support/test_program.h"

namespace kithly::test {

using FolderFiles = Files;

// Passes every call through and counts those that can fail (all but
// Exists); the chosen one fails once with the chosen error number and is
// not carried out, except a close, which releases its handle all the same.
class FailingFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  // Call n (1 for the next) fails with errnoValue; n = 0 fails none.
  void FailCall(int n, int errnoValue) {
    failAt_ = n > 0 ? calls_ + n : 0;
    errno_ = errnoValue;
  }
  int Calls() const { return calls_; }
  bool Failed() const { return !failed_.empty(); }
  // The failed call and the file it was on, as "WriteAt TEST.PER".
  const std::string& FailedCall() const { return failed_; }
  // Whether the failed call could lose nothing, so that a caller may drop
  // its error: a head start of a sync, the close of a handle with nothing
  // written since its last sync, the removal of a file that is not there.
  bool FailedHarmlessly() const { return harmless_; }
  // Whether a failure has come that no key has answered yet.
  bool TakeUnansweredFailure() { return std::exchange(unanswered_, false); }

  int Open(const std::string& name, int& handle) override;
  int OpenExisting(const std::string& name, int& handle) override;
  int ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) override;
  int WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) override;
  int Length(int handle, int64_t& length) override;
  int Sync(int handle) override;
  int DataSync(int handle) override;
  int Close(int handle) override;
  int Remove(const std::string& name) override;
  int KindOf(const std::string& name, FileKind& kind) override;
  int IdentityOf(const std::string& name, FileIdentity& id) override;
  int Lock(int handle, bool wait) override;
  int Rename(const std::string& from, const std::string& to) override;
  int SyncFolder() override;
  int StartWriteback(int handle) override;
  int ReadNamedFile(const std::string& name, std::string& bytes, size_t limit) override;
  int ReadStandardInput(std::string& bytes, size_t limit) override;
  int WriteNamedFile(const std::string& name, const std::string& bytes) override;
  int WriteStandardOutput(const std::string& bytes) override;

 private:
  // Counts a call; its error number when it is the one to fail, else 0.
  int Count(const char* call, const std::string& file, bool harmless = false);
  std::string FileOf(int handle) const;

  int calls_ = 0, failAt_ = 0, errno_ = 0;
  std::string failed_;
  bool unanswered_ = false, harmless_ = false;
  std::map<int, std::string> files_;  // the name each open handle was opened by
  std::map<int, bool> unsynced_;      // whether a handle was written since its last sync
};

// The scripted keys, except that the first wait after a failure is taken
// as the error handler's: it is answered with a key of its own, and the
// message rows are kept.
class AnsweringKeyboard : public Keyboard {
 public:
  AnsweringKeyboard(ScriptedKeyboard& script, FailingFileSystem& files, const Screen& screen)
      : script_(script), files_(files), screen_(screen) {}
  KeyCode WaitKey() override;
  std::optional<KeyCode> PollKey() override { return script_.PollKey(); }
  // Rows 22 and 23 at each answered wait.
  std::vector<std::string> answered;

 private:
  ScriptedKeyboard& script_;
  FailingFileSystem& files_;
  const Screen& screen_;
};

// Passes every call through but the syncs, which succeed at once: a sweep
// runs an operation hundreds of times, and what it checks is not the disk.
class SyncFreeFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  int Sync(int) override { return 0; }
  int DataSync(int) override { return 0; }
  int SyncFolder() override { return 0; }
  int StartWriteback(int) override { return 0; }
};

// A program as TestProgram has it, its files going through a
// FailingFileSystem over unsynced POSIX files, on a copy of the given files.
struct SweepProgram {
  explicit SweepProgram(const FolderFiles& files);
  TempDir dir;
  MemoryScreen screen;
  ScriptedKeyboard keys;  // what the operation types
  FixedClock clock{"12-20-2026", "10:30:00"};
  PosixFileSystem posix;
  SyncFreeFileSystem syncFree{posix};
  FailingFileSystem files;
  AnsweringKeyboard keyboard;
  CapturedPrinter printer;
  TestTerminator terminator;
  Program prog;

  void OpenFamily(const std::string& familyName = "TEST");
};

// The files as the next program finds them once it has opened the family
// "TEST" as the family picker does and closed its files again: the family
// locked, a cut-short save settled, the settings header blanked.
FolderFiles Settled(const FolderFiles& files);
// The same for the files that op leaves, nothing failing.
FolderFiles SettledAfter(const FolderFiles& files, const std::function<void(SweepProgram&)>& op);

// One run of a sweep.
struct SweepRun {
  int n = 0;              // the call that was to fail
  int errnoValue = 0;
  bool failed = false;    // false: the run ended before call n
  std::string call;       // the failed call, as FailingFileSystem names it
  bool harmless = false;  // the failed call could lose nothing
  int handlerCode = 0;    // the error handler's last code, 0 when never called
  std::vector<std::string> answered;  // the handler's messages
  FolderFiles left;       // the files afterwards, settled
  std::string ended;      // how the operation ended when it did not return
  std::string Text() const;
};

// Runs op with call N failing with errnoValue, for N = 1 until a run ends
// before call N, and hands each run to check; returns the number of runs
// in which a call failed.
int SweepIoErrors(const FolderFiles& before, int errnoValue, const std::function<void(SweepProgram&)>& op,
                  const std::function<void(const SweepRun&)>& check);

}  // namespace kithly::test
