#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kithly {

// A folder held in memory, keeping the whole contract of FileSystem as the
// real side keeps it: the opens take plain files only, locks through two
// handles exclude each other, a rename replaces in one step, and an open
// handle keeps its file when the name is removed or renamed. Besides plain
// files the folder can hold what a test prepares (links, folders, FIFOs,
// devices); standard input is given and standard output kept.
class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();

  [[nodiscard]] int Open(const std::string& name, int& handle) override;
  [[nodiscard]] int OpenExisting(const std::string& name, int& handle) override;
  [[nodiscard]] int ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) override;
  [[nodiscard]] int WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) override;
  [[nodiscard]] int Length(int handle, int64_t& length) override;
  [[nodiscard]] int Sync(int handle) override;
  [[nodiscard]] int DataSync(int handle) override;
  [[nodiscard]] int Close(int handle) override;
  [[nodiscard]] int Remove(const std::string& name) override;
  bool Exists(const std::string& name) override;
  [[nodiscard]] int KindOf(const std::string& name, FileKind& kind) override;
  [[nodiscard]] int IdentityOf(const std::string& name, FileIdentity& id) override;
  // A lock held through another handle cannot be waited for in one
  // process's memory: with `wait` it is EDEADLK rather than a hang.
  [[nodiscard]] int Lock(int handle, bool wait) override;
  [[nodiscard]] int Rename(const std::string& from, const std::string& to) override;
  [[nodiscard]] int SyncFolder() override;
  [[nodiscard]] int StartWriteback(int handle) override;
  [[nodiscard]] int ListNames(std::vector<std::string>& names) override;
  [[nodiscard]] int ReadNamedFile(const std::string& name, std::string& bytes, size_t limit) override;
  [[nodiscard]] int ReadStandardInput(std::string& bytes, size_t limit) override;
  [[nodiscard]] int WriteNamedFile(const std::string& name, const std::string& bytes) override;
  [[nodiscard]] int WriteStandardOutput(const std::string& bytes) override;
  // No name of the folder leads to standard output.
  bool IsStandardOutput(const std::string&) override { return false; }

  // What a test prepares in the folder, as mkdir, symlink and mkfifo would.
  void MakeFolder(const std::string& name);
  void MakeLink(const std::string& name, const std::string& target);
  void MakeNode(const std::string& name, FileKind kind);
  // What standard input holds, to be read once.
  void SetStandardInput(std::string bytes) { stdin_ = std::move(bytes); }
  // Everything written to standard output.
  const std::string& StandardOutput() const { return stdout_; }
  // The names in the folder itself, not in its folders, in order.
  std::vector<std::string> Names() const;
  // Handles open now.
  size_t OpenHandles() const { return handles_.size(); }

 private:
  struct Node {
    FileKind kind = FileKind::Plain;
    uint64_t inode = 0;
    std::string bytes;   // a plain file's contents
    std::string target;  // a link's
    int lockedBy = -1;   // the handle holding the lock
  };
  struct OpenFile {
    std::shared_ptr<Node> node;
    bool writable = false;
  };

  std::shared_ptr<Node> NewNode(FileKind kind);
  bool FolderMissing(const std::string& name) const;
  // The node a name leads to, links followed; ELOOP past a chain too long.
  // When it leads to a name that is missing in a folder that is there,
  // `missing` is that name.
  int Follow(const std::string& name, std::shared_ptr<Node>& node, std::string* missing = nullptr) const;
  int OpenWith(const std::string& name, bool create, bool writable, int& handle);
  OpenFile* Find(int handle);

  uint64_t device_;
  uint64_t nextInode_ = 1;
  int nextHandle_ = 3;
  std::map<std::string, std::shared_ptr<Node>> names_;
  std::map<int, OpenFile> handles_;
  std::string stdin_, stdout_;
};

}  // namespace kithly
