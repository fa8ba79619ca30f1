/*
 * Forwards the whole FileSystem interface to one inner object, handing arguments, out-parameters
 * and error numbers through unchanged. It keeps no state beyond the reference to that object, so a
 * handle opened here is the inner file system's own handle and works on either. A derived class
 * steps in between by overriding single calls; those it leaves alone go straight to the inner
 * object.
 */
#pragma once
#include <string>

#include "platform/file_system.h"

namespace kithly {

// Passes every call to another file system, so that a file system that
// changes a few calls (one that leaves syncs to its caller, one that fails
// chosen calls) overrides only those.
class FileSystemWrapper : public FileSystem {
 public:
  // Only a reference is kept, so inner must outlive this object; it may itself be a wrapper, which
  // lets several be stacked.
  explicit FileSystemWrapper(FileSystem& inner) : inner_(inner) {}
  // Calls made on the result skip whatever a derived class overrides.
  FileSystem& Inner() { return inner_; }

  [[nodiscard]] int Open(const std::string& name, int& handle) override { return inner_.Open(name, handle); }
  [[nodiscard]] int OpenExisting(const std::string& name, int& handle) override {
    return inner_.OpenExisting(name, handle);
  }
  [[nodiscard]] int ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) override {
    return inner_.ReadAt(handle, off, buf, n, got);
  }
  [[nodiscard]] int WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) override {
    return inner_.WriteAt(handle, off, buf, n);
  }
  [[nodiscard]] int Length(int handle, int64_t& length) override { return inner_.Length(handle, length); }
  [[nodiscard]] int Sync(int handle) override { return inner_.Sync(handle); }
  // Forwarded rather than inherited: the base version would call Sync on this object, turning each
  // data sync into a full one. A derived class that changes Sync must therefore override DataSync
  // too.
  [[nodiscard]] int DataSync(int handle) override { return inner_.DataSync(handle); }
  [[nodiscard]] int Close(int handle) override { return inner_.Close(handle); }
  [[nodiscard]] int Remove(const std::string& name) override { return inner_.Remove(name); }
  bool Exists(const std::string& name) override { return inner_.Exists(name); }
  [[nodiscard]] int KindOf(const std::string& name, FileKind& kind) override { return inner_.KindOf(name, kind); }
  [[nodiscard]] int IdentityOf(const std::string& name, FileIdentity& id) override {
    return inner_.IdentityOf(name, id);
  }
  [[nodiscard]] int Lock(int handle, bool wait) override { return inner_.Lock(handle, wait); }
  [[nodiscard]] int Rename(const std::string& from, const std::string& to) override {
    return inner_.Rename(from, to);
  }
  [[nodiscard]] int SyncFolder() override { return inner_.SyncFolder(); }
  [[nodiscard]] int StartWriteback(int handle) override { return inner_.StartWriteback(handle); }
  [[nodiscard]] int ListNames(std::vector<std::string>& names) override { return inner_.ListNames(names); }
  [[nodiscard]] int ReadNamedFile(const std::string& name, std::string& bytes, size_t limit) override {
    return inner_.ReadNamedFile(name, bytes, limit);
  }
  [[nodiscard]] int ReadStandardInput(std::string& bytes, size_t limit) override {
    return inner_.ReadStandardInput(bytes, limit);
  }
  // The syncing and renaming this involves happen inside the inner object, so a derived class's
  // Sync or Rename does not see them.
  [[nodiscard]] int WriteNamedFile(const std::string& name, const std::string& bytes) override {
    return inner_.WriteNamedFile(name, bytes);
  }
  [[nodiscard]] int WriteStandardOutput(const std::string& bytes) override { return inner_.WriteStandardOutput(bytes); }
  bool IsStandardOutput(const std::string& name) override { return inner_.IsStandardOutput(name); }

 private:
  FileSystem& inner_;
};

}  // namespace kithly
