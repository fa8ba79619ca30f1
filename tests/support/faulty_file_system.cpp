/*
 * Hands calls on to the inner file system, taking a planned failure first where one is still to
 * come. A write or rename that fails this way is not a change, so it leaves the change count and
 * the crash point alone. The crash leaves Change as an exception, before the full call is made.
 */
#include "tests/support/faulty_file_system.h"

namespace kithly {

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
  // Open, OpenExisting and the named-file calls draw on one count: after FailOpens(e, 2), an Open
  // and a ReadNamedFile use up both failures.
  if (int e = TakeFailure(openFails_, openErr_)) return e;
  return Inner().Open(name, handle);
}

int FaultyFileSystem::OpenExisting(const std::string& name, int& handle) {
  if (int e = TakeFailure(openFails_, openErr_)) return e;
  return Inner().OpenExisting(name, handle);
}

int FaultyFileSystem::ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) {
  if (int e = TakeFailure(readFails_, readErr_)) return e;
  return Inner().ReadAt(handle, off, buf, n, got);
}

void FaultyFileSystem::Change(const std::function<void()>& partly) {
  // With 4 changes made, CrashAtChange(1) sets 5 and the next change stops here. The raised count
  // is at least 1, so a crashAt_ of 0 matches none.
  if (++changes_ != crashAt_) return;
  crashAt_ = 0;
  if (partly) partly();
  throw SimulatedCrash{};
}

int FaultyFileSystem::WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) {
  if (int e = TakeFailure(writeFails_, writeErr_)) return e;
  Change([&] {
    // Half is rounded down: 5 bytes leave 2. The result is dropped because the crash follows
    // either way.
    if (tornWrite_) static_cast<void>(Inner().WriteAt(handle, off, buf, n / 2));
  });
  ++writes_;
  return Inner().WriteAt(handle, off, buf, n);
}

int FaultyFileSystem::Remove(const std::string& name) {
  Change();
  return Inner().Remove(name);
}

int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  if (int e = TakeFailure(renameFails_, renameErr_)) return e;
  Change();
  ++renames_;
  return Inner().Rename(from, to);
}

int FaultyFileSystem::SyncFolder() {
  if (int e = TakeFailure(folderSyncFails_, folderSyncErr_)) return e;
  return Inner().SyncFolder();
}

int FaultyFileSystem::Close(int handle) {
  ++closes_;
  // The real close comes first, so a planned failure still releases the handle; its number then
  // hides the inner result.
  const int e = Inner().Close(handle);
  if (int failed = TakeFailure(closeFails_, closeErr_)) return failed;
  return e;
}

int FaultyFileSystem::ReadNamedFile(const std::string& name, std::string& bytes, size_t limit) {
  if (int e = TakeFailure(openFails_, openErr_)) return e;
  if (int e = TakeFailure(readFails_, readErr_)) return e;
  return Inner().ReadNamedFile(name, bytes, limit);
}

int FaultyFileSystem::ReadStandardInput(std::string& bytes, size_t limit) {
  if (int e = TakeFailure(readFails_, readErr_)) return e;
  return Inner().ReadStandardInput(bytes, limit);
}

int FaultyFileSystem::WriteNamedFile(const std::string& name, const std::string& bytes) {
  if (int e = TakeFailure(openFails_, openErr_)) return e;
  if (int e = TakeFailure(writeFails_, writeErr_)) return e;
  // Passes no partial step, so a crash here leaves the named file as it was even when a torn write
  // was asked for.
  Change();
  ++writes_;
  return Inner().WriteNamedFile(name, bytes);
}

int FaultyFileSystem::WriteStandardOutput(const std::string& bytes) {
  if (int e = TakeFailure(writeFails_, writeErr_)) return e;
  ++writes_;
  return Inner().WriteStandardOutput(bytes);
}

}  // namespace kithly
