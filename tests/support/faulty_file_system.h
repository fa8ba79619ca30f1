#pragma once
#include <functional>
#include <string>

#include "platform/file_system_wrapper.h"

namespace kithly {

// Thrown by FaultyFileSystem where a test has the program end abruptly, as a
// kill or a power cut would end it.
struct SimulatedCrash {};

// Passes calls through and fails chosen ones, to exercise the error
// handler's retry, and ends the program at a chosen change.
class FaultyFileSystem : public FileSystemWrapper {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : FileSystemWrapper(inner) {}
  // The next `times` writes fail with errnoValue (opens and reads alike).
  void FailWrites(int errnoValue, int times = 1) { writeErr_ = errnoValue; writeFails_ = times; }
  void FailOpens(int errnoValue, int times = 1) { openErr_ = errnoValue; openFails_ = times; }
  void FailReads(int errnoValue, int times = 1) { readErr_ = errnoValue; readFails_ = times; }
  // The next `times` closes report errnoValue (the handle is closed all the same).
  void FailCloses(int errnoValue, int times = 1) { closeErr_ = errnoValue; closeFails_ = times; }
  void FailRenames(int errnoValue, int times = 1) { renameErr_ = errnoValue; renameFails_ = times; }
  void FailFolderSyncs(int errnoValue, int times = 1) { folderSyncErr_ = errnoValue; folderSyncFails_ = times; }
  // The nth change from now (1 for the next) ends the program: it does not
  // happen, except that a torn write puts its first half in the file, and
  // SimulatedCrash is thrown. Changes are writes, renames and removals.
  void CrashAtChange(int n, bool tornWrite = false) {
    crashAt_ = changes_ + n;
    tornWrite_ = tornWrite;
  }
  int Writes() const { return writes_; }
  int Closes() const { return closes_; }
  int Renames() const { return renames_; }
  int Changes() const { return changes_; }
  int DataSyncs() const { return dataSyncs_; }
  int Writebacks() const { return writebacks_; }

  [[nodiscard]] int Open(const std::string& name, int& handle) override;
  [[nodiscard]] int OpenExisting(const std::string& name, int& handle) override;
  [[nodiscard]] int ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) override;
  [[nodiscard]] int WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) override;
  [[nodiscard]] int DataSync(int handle) override {
    ++dataSyncs_;
    return Inner().DataSync(handle);
  }
  [[nodiscard]] int Close(int handle) override;
  [[nodiscard]] int Remove(const std::string& name) override;
  [[nodiscard]] int Rename(const std::string& from, const std::string& to) override;
  [[nodiscard]] int SyncFolder() override;
  [[nodiscard]] int StartWriteback(int handle) override {
    ++writebacks_;
    return Inner().StartWriteback(handle);
  }
  // A named file fails as a failed open would, then as a failed read or
  // write would; a written one is a change.
  [[nodiscard]] int ReadNamedFile(const std::string& name, std::string& bytes, size_t limit) override;
  [[nodiscard]] int ReadStandardInput(std::string& bytes, size_t limit) override;
  [[nodiscard]] int WriteNamedFile(const std::string& name, const std::string& bytes) override;
  [[nodiscard]] int WriteStandardOutput(const std::string& bytes) override;

 private:
  // Counts a change and throws SimulatedCrash when it is the chosen one.
  void Change(const std::function<void()>& partly = {});

  int writeErr_ = 0, writeFails_ = 0;
  int openErr_ = 0, openFails_ = 0;
  int readErr_ = 0, readFails_ = 0;
  int closeErr_ = 0, closeFails_ = 0;
  int renameErr_ = 0, renameFails_ = 0;
  int folderSyncErr_ = 0, folderSyncFails_ = 0;
  int writes_ = 0, closes_ = 0, renames_ = 0;
  int changes_ = 0, crashAt_ = 0;
  bool tornWrite_ = false;
  int dataSyncs_ = 0, writebacks_ = 0;
};

}  // namespace kithly
