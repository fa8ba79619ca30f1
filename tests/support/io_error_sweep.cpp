/*
 * Runs an operation on fresh copies of a family's files, failing a later file-system call each
 * time, and hands what came of each run to a check. Count numbers the calls and picks the one to
 * fail; the keyboard asks the file system whether a failure is waiting and, if so, answers in
 * place of the script. After the operation, Settle turns failures off and opens the family with a
 * second program on the same platform, so the files compared are those a user would meet next.
 */
#include "tests/support/io_error_sweep.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/family.h"
#include "store/family_save.h"
#include "store/family_lock.h"
#include "store/store.h"

namespace kithly::test {

int FailingFileSystem::Count(const char* call, const std::string& file, bool harmless) {
  // The count goes up even when no failure is planned, and since it only rises, one FailCall fails
  // at most one call. A harmless failure also sets unanswered_, so the next key wait is answered
  // even if the caller dropped the error.
  if (++calls_ != failAt_) return 0;
  failed_ = std::string(call) + " " + file;
  harmless_ = harmless;
  unanswered_ = true;
  return errno_;
}

std::string FailingFileSystem::FileOf(int handle) const {
  auto it = files_.find(handle);
  return it == files_.end() ? "handle " + std::to_string(handle) : it->second;
}

int FailingFileSystem::Open(const std::string& name, int& handle) {
  if (int e = Count("Open", name)) return e;
  const int e = Inner().Open(name, handle);
  // Recorded only on success, since a failed open gives no handle to name.
  if (e == 0) files_[handle] = name;
  return e;
}

int FailingFileSystem::OpenExisting(const std::string& name, int& handle) {
  if (int e = Count("OpenExisting", name)) return e;
  const int e = Inner().OpenExisting(name, handle);
  if (e == 0) files_[handle] = name;
  return e;
}

int FailingFileSystem::ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) {
  if (int e = Count("ReadAt", FileOf(handle))) return e;
  return Inner().ReadAt(handle, off, buf, n, got);
}

int FailingFileSystem::WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) {
  if (int e = Count("WriteAt", FileOf(handle))) return e;
  // Marked before the write is tried, so a write that the inner file system fails still makes a
  // later close count as one that could lose data.
  unsynced_[handle] = true;
  return Inner().WriteAt(handle, off, buf, n);
}

int FailingFileSystem::Length(int handle, int64_t& length) {
  if (int e = Count("Length", FileOf(handle))) return e;
  return Inner().Length(handle, length);
}

int FailingFileSystem::Sync(int handle) {
  if (int e = Count("Sync", FileOf(handle))) return e;
  const int e = Inner().Sync(handle);
  // Only a sync that worked clears the mark; after a failed one, closing the handle is still not
  // harmless.
  if (e == 0) unsynced_.erase(handle);
  return e;
}

int FailingFileSystem::DataSync(int handle) {
  if (int e = Count("DataSync", FileOf(handle))) return e;
  const int e = Inner().DataSync(handle);
  if (e == 0) unsynced_.erase(handle);
  return e;
}

int FailingFileSystem::Close(int handle) {
  // The name and the unsynced mark are read before they are erased. Both are then erased, and the
  // real close is made, even when this call is the one to fail, so a handle number given out again
  // starts with no old state.
  const int failed = Count("Close", FileOf(handle), !unsynced_.count(handle));
  files_.erase(handle);
  unsynced_.erase(handle);
  const int e = Inner().Close(handle);
  return failed ? failed : e;
}

int FailingFileSystem::Remove(const std::string& name) {
  // Asks the inner file system directly, so this Exists does not shift the call numbers.
  if (int e = Count("Remove", name, !Inner().Exists(name))) return e;
  return Inner().Remove(name);
}

int FailingFileSystem::KindOf(const std::string& name, FileKind& kind) {
  if (int e = Count("KindOf", name)) return e;
  return Inner().KindOf(name, kind);
}

int FailingFileSystem::IdentityOf(const std::string& name, FileIdentity& id) {
  if (int e = Count("IdentityOf", name)) return e;
  return Inner().IdentityOf(name, id);
}

int FailingFileSystem::Lock(int handle, bool wait) {
  if (int e = Count("Lock", FileOf(handle))) return e;
  return Inner().Lock(handle, wait);
}

int FailingFileSystem::Rename(const std::string& from, const std::string& to) {
  if (int e = Count("Rename", from + " to " + to)) return e;
  return Inner().Rename(from, to);
}

int FailingFileSystem::SyncFolder() {
  if (int e = Count("SyncFolder", "")) return e;
  return Inner().SyncFolder();
}

int FailingFileSystem::StartWriteback(int handle) {
  if (int e = Count("StartWriteback", FileOf(handle), true)) return e;
  return Inner().StartWriteback(handle);
}

int FailingFileSystem::ReadNamedFile(const std::string& name, std::string& bytes, size_t limit) {
  if (int e = Count("ReadNamedFile", name)) return e;
  return Inner().ReadNamedFile(name, bytes, limit);
}

int FailingFileSystem::ReadStandardInput(std::string& bytes, size_t limit) {
  if (int e = Count("ReadStandardInput", "")) return e;
  return Inner().ReadStandardInput(bytes, limit);
}

int FailingFileSystem::WriteNamedFile(const std::string& name, const std::string& bytes) {
  if (int e = Count("WriteNamedFile", name)) return e;
  return Inner().WriteNamedFile(name, bytes);
}

int FailingFileSystem::WriteStandardOutput(const std::string& bytes) {
  if (int e = Count("WriteStandardOutput", "")) return e;
  return Inner().WriteStandardOutput(bytes);
}

KeyCode AnsweringKeyboard::WaitKey() {
  // Asking clears the flag, so one failure answers one wait and the wait after it goes back to the
  // script.
  if (!files_.TakeUnansweredFailure()) return script_.WaitKey();
  answered.push_back(screen_.RowText(22) + "\n" + screen_.RowText(23));
  return 'x';
}

// The parameter hides the member of the same name, so this->files is needed for the
// FailingFileSystem. Members are built in the order they are declared, which puts prog last, after
// everything its Platform refers to. The starting files are written straight to the folder and so
// are not counted as calls.
SweepProgram::SweepProgram(const FolderFiles& files)
    : posix(dir.Path()),
      files(syncFree),
      keyboard(keys, this->files, screen),
      prog(Platform{screen, keyboard, clock, this->files, printer, terminator}) {
  for (const auto& [name, bytes] : files) dir.Write(name, bytes);
}

void SweepProgram::OpenFamily(const std::string& familyName) {
  prog.store.FamilyName = familyName;
  prog.ui.FamilyTitle = Fit(familyName, 15);
  // Qualified because the member function of the same name hides the free one.
  kithly::OpenFamily(prog);
}

namespace {

// Leaves the program's files as the next program finds them once it has
// opened the family: a fresh program on the same platform, nothing failing.
void Settle(SweepProgram& p) {
  // Turned off first, so that calls made while settling cannot be the one to fail, even if the
  // operation ended before reaching it.
  p.files.FailCall(0, 0);
  CloseFamilyFiles(p.prog.store);
  Program next(p.prog.platform);
  FileLock lock;
  // This exception is not among those SweepIoErrors catches, so a family left locked ends the
  // whole sweep instead of passing as a result.
  if (LockFamily(p.files, "TEST", lock) != 0) throw std::runtime_error("the family cannot be locked");
  // Comes before the family is opened, so that the new program reads files in which a cut-short
  // save is already dealt with.
  static_cast<void>(FinishInterruptedSave(p.files, "TEST"));
  next.store.FamilyName = "TEST";
  kithly::OpenFamily(next);
  CloseFamilyFiles(next.store);
}

}  // namespace

FolderFiles Settled(const FolderFiles& files) {
  SweepProgram p(files);
  Settle(p);
  return FilesIn(p.dir);
}

FolderFiles SettledAfter(const FolderFiles& files, const std::function<void(SweepProgram&)>& op) {
  SweepProgram p(files);
  // Unlike in the sweep, an exception from op is not caught here and reaches the caller.
  op(p);
  Settle(p);
  return FilesIn(p.dir);
}

std::string SweepRun::Text() const {
  // Reads, for example, "call 3 (WriteAt TEST.PER) failing with 5; the keys ran out".
  return "call " + std::to_string(n) + (failed ? " (" + call + ")" : std::string(" (not reached)")) + " failing with " +
         std::to_string(errnoValue) + (ended.empty() ? "" : "; " + ended);
}

int SweepIoErrors(const FolderFiles& before, int errnoValue, const std::function<void(SweepProgram&)>& op,
                  const std::function<void(const SweepRun&)>& check) {
  // An operation that makes 12 countable calls gets 13 runs: 1 to 12 fail, and run 13 ends before
  // its call. The check sees that last run too, but the result is 12.
  for (int n = 1;; ++n) {
    SweepRun run;
    run.n = n;
    run.errnoValue = errnoValue;
    {
      SweepProgram p(before);
      p.files.FailCall(n, errnoValue);
      try {
        op(p);
      } catch (const ProgramTerminated& e) {
        run.ended = std::string("the program ended: ") + e.what();
      } catch (const KeysExhausted&) {
        run.ended = "the keys ran out";
      }
      run.failed = p.files.Failed();
      run.call = p.files.FailedCall();
      run.harmless = p.files.FailedHarmlessly();
      run.handlerCode = p.prog.errors.LastCode();
      // Copied before Settle, whose program shares this keyboard: a failure still unanswered would
      // make a key wait there add its rows.
      run.answered = p.keyboard.answered;
      Settle(p);
      run.left = FilesIn(p.dir);
    }
    check(run);
    if (!run.failed) return n - 1;
  }
}

}  // namespace kithly::test
