/*
 * Keeps files as nodes in memory and reports each failure as an errno value, with 0 for success.
 * names_ leads from a name to its node and handles_ from an open handle to the same node;
 * ownership is shared, so taking a name away leaves the bytes to the handles still open on them.
 * Exists, IdentityOf, ReadNamedFile and WriteNamedFile go through Follow and so see where a link
 * leads, while OpenWith, KindOf, Remove and Rename act on the name itself.
 */
#include "tests/support/memory_file_system.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace kithly {
namespace {

// Each folder is a device of its own, so that identities never meet across
// two of them.
std::atomic<uint64_t> nextDevice{1};

// As many links as one lookup follows before it gives up, as Linux does.
constexpr int kMaxLinks = 40;

}  // namespace

MemoryFileSystem::MemoryFileSystem() : device_(nextDevice++) {}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::NewNode(FileKind kind) {
  auto node = std::make_shared<Node>();
  node->kind = kind;
  // Inode numbers only count up, so a file removed and made again under the same name has a new
  // identity.
  node->inode = nextInode_++;
  return node;
}

// A name below a folder needs that folder; the folder's own name is the
// part before the last slash.
bool MemoryFileSystem::FolderMissing(const std::string& name) const {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  // For "a/b/c" the entry "a/b" must be there as a folder. A link in that place counts as missing,
  // since its own kind is looked at.
  auto parent = names_.find(name.substr(0, slash));
  return parent == names_.end() || parent->second->kind != FileKind::Folder;
}

int MemoryFileSystem::Follow(const std::string& name, std::shared_ptr<Node>& node, std::string* missing) const {
  node.reset();
  std::string at = name;
  // The name itself is looked up first, so 41 rounds follow 40 links: a chain of 40 still
  // resolves, and the 41st link, or a link to itself, ends in ELOOP.
  for (int links = 0; links <= kMaxLinks; ++links) {
    // Returns without setting `missing`, which is how WriteNamedFile tells a missing folder from a
    // missing file.
    if (FolderMissing(at)) return ENOENT;
    auto it = names_.find(at);
    if (it == names_.end()) {
      if (missing) *missing = at;
      return ENOENT;
    }
    if (it->second->kind != FileKind::Link) {
      node = it->second;
      return 0;
    }
    at = it->second->target;
  }
  return ELOOP;
}

int MemoryFileSystem::OpenWith(const std::string& name, bool create, bool writable, int& handle) {
  auto it = names_.find(name);
  std::shared_ptr<Node> node;
  if (it == names_.end()) {
    if (!create || FolderMissing(name)) return ENOENT;
    node = NewNode(FileKind::Plain);
    names_[name] = node;
  } else {
    node = it->second;
    switch (node->kind) {
      case FileKind::Plain: break;
      // A link is refused, not followed, as open does with O_NOFOLLOW.
      case FileKind::Link: return ELOOP;
      case FileKind::Folder: return EISDIR;
      default: return ENODEV;
    }
  }
  // Handles are not used again after Close, so a stale one gets EBADF and cannot reach a file
  // opened later.
  handle = nextHandle_++;
  handles_[handle] = OpenFile{node, writable};
  return 0;
}

int MemoryFileSystem::Open(const std::string& name, int& handle) { return OpenWith(name, true, true, handle); }

// The handle is for reading only: WriteAt answers EBADF on it.
int MemoryFileSystem::OpenExisting(const std::string& name, int& handle) {
  return OpenWith(name, false, false, handle);
}

// The pointer stays good while other handles come and go, as map entries do not move, but not past
// the Close of this handle.
MemoryFileSystem::OpenFile* MemoryFileSystem::Find(int handle) {
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : &it->second;
}

int MemoryFileSystem::ReadAt(int handle, int64_t off, uint8_t* buf, size_t n, size_t& got) {
  got = 0;
  OpenFile* f = Find(handle);
  if (!f) return EBADF;
  if (off < 0) return EINVAL;
  const std::string& bytes = f->node->bytes;
  // Reading at or past the end succeeds with got 0, and the test keeps the subtraction below from
  // wrapping. With 10 bytes, off 8 and n 5, got is 2.
  if (static_cast<uint64_t>(off) >= bytes.size()) return 0;
  got = std::min(n, bytes.size() - static_cast<size_t>(off));
  std::memcpy(buf, bytes.data() + off, got);
  return 0;
}

int MemoryFileSystem::WriteAt(int handle, int64_t off, const uint8_t* buf, size_t n) {
  OpenFile* f = Find(handle);
  if (!f || !f->writable) return EBADF;
  if (off < 0) return EINVAL;
  std::string& bytes = f->node->bytes;
  const size_t end = static_cast<size_t>(off) + n;
  // A gap before the written bytes is filled with zeros: 2 bytes written at 10 into a file of 4
  // make it 12 long, with 4 to 9 zero.
  if (bytes.size() < end) bytes.resize(end, '\0');
  if (n > 0) std::memcpy(bytes.data() + off, buf, n);
  return 0;
}

int MemoryFileSystem::Length(int handle, int64_t& length) {
  OpenFile* f = Find(handle);
  if (!f) return EBADF;
  length = static_cast<int64_t>(f->node->bytes.size());
  return 0;
}

// Memory has nothing to flush, so this and the two calls below only check the handle.
int MemoryFileSystem::Sync(int handle) { return Find(handle) ? 0 : EBADF; }

int MemoryFileSystem::DataSync(int handle) { return Find(handle) ? 0 : EBADF; }

int MemoryFileSystem::StartWriteback(int handle) { return Find(handle) ? 0 : EBADF; }

int MemoryFileSystem::Close(int handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return EBADF;
  // The lock goes with the handle that holds it; closing another handle on the same file leaves it
  // in place.
  if (it->second.node->lockedBy == handle) it->second.node->lockedBy = -1;
  handles_.erase(it);
  return 0;
}

int MemoryFileSystem::Remove(const std::string& name) {
  auto it = names_.find(name);
  // A name that is not there counts as removed.
  if (it == names_.end()) return 0;
  if (it->second->kind == FileKind::Folder) return EISDIR;
  names_.erase(it);
  return 0;
}

bool MemoryFileSystem::Exists(const std::string& name) {
  std::shared_ptr<Node> node;
  // A link that leads to nothing does not exist here, though KindOf still reports it as a link.
  return Follow(name, node) == 0;
}

int MemoryFileSystem::KindOf(const std::string& name, FileKind& kind) {
  auto it = names_.find(name);
  // A missing name is an answer here and not an error.
  kind = it == names_.end() ? FileKind::Missing : it->second->kind;
  return 0;
}

int MemoryFileSystem::IdentityOf(const std::string& name, FileIdentity& id) {
  std::shared_ptr<Node> node;
  if (int e = Follow(name, node)) return e;
  // Links are followed first, so a link and the file it leads to have the same identity.
  id = FileIdentity{device_, node->inode};
  return 0;
}

int MemoryFileSystem::Lock(int handle, bool wait) {
  OpenFile* f = Find(handle);
  if (!f) return EBADF;
  Node& node = *f->node;
  // Locking again through the handle that already holds the lock succeeds.
  if (node.lockedBy >= 0 && node.lockedBy != handle) return wait ? EDEADLK : EWOULDBLOCK;
  node.lockedBy = handle;
  return 0;
}

int MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  auto it = names_.find(from);
  if (it == names_.end()) return ENOENT;
  if (from == to) return 0;
  auto target = names_.find(to);
  if (target != names_.end() && target->second->kind == FileKind::Folder && it->second->kind != FileKind::Folder)
    return EISDIR;
  // Holds the node across the erase, which would otherwise free it when no handle is open on it.
  std::shared_ptr<Node> node = it->second;
  names_.erase(it);
  // Takes the place of a file already named `to`; handles open on that file keep its old node.
  names_[to] = std::move(node);
  return 0;
}

int MemoryFileSystem::SyncFolder() { return 0; }

int MemoryFileSystem::ReadNamedFile(const std::string& name, std::string& bytes, size_t limit) {
  bytes.clear();
  std::shared_ptr<Node> node;
  if (int e = Follow(name, node)) return e;
  if (node->kind == FileKind::Folder) return EISDIR;
  if (node->kind != FileKind::Plain) return ENODEV;
  // A file of exactly `limit` bytes still passes; on any error `bytes` stays empty.
  if (node->bytes.size() > limit) return EFBIG;
  bytes = node->bytes;
  return 0;
}

int MemoryFileSystem::ReadStandardInput(std::string& bytes, size_t limit) {
  // Input past the limit is cut, not withheld: "abcdef" with limit 4 gives "abcd" and EFBIG, and
  // the next read finds nothing.
  bytes = stdin_.substr(0, limit);
  const bool past = stdin_.size() > limit;
  stdin_.clear();
  return past ? EFBIG : 0;
}

int MemoryFileSystem::WriteNamedFile(const std::string& name, const std::string& bytes) {
  std::shared_ptr<Node> node;
  std::string missing;
  if (int e = Follow(name, node, &missing)) {
    // A missing file is made, also where a link leads to nothing; a
    // missing folder on the way stays ENOENT.
    if (missing.empty()) return e;
    // The new file goes under the name at the end of the links, so a link given as `name` stays a
    // link.
    node = NewNode(FileKind::Plain);
    names_[missing] = node;
  }
  if (node->kind == FileKind::Folder) return EISDIR;
  // A FIFO or device takes the write and keeps nothing.
  if (node->kind == FileKind::Plain) node->bytes = bytes;
  return 0;
}

int MemoryFileSystem::WriteStandardOutput(const std::string& bytes) {
  stdout_ += bytes;
  return 0;
}

void MemoryFileSystem::MakeFolder(const std::string& name) { names_[name] = NewNode(FileKind::Folder); }

void MemoryFileSystem::MakeLink(const std::string& name, const std::string& target) {
  auto node = NewNode(FileKind::Link);
  // The target is not looked up, so a test can make links that lead nowhere or in a circle.
  node->target = target;
  names_[name] = std::move(node);
}

void MemoryFileSystem::MakeNode(const std::string& name, FileKind kind) { names_[name] = NewNode(kind); }

std::vector<std::string> MemoryFileSystem::Names() const {
  std::vector<std::string> names;
  // The map keeps its names sorted, which gives the list its order.
  for (const auto& [name, node] : names_)
    if (name.find('/') == std::string::npos) names.push_back(name);
  return names;
}

int MemoryFileSystem::ListNames(std::vector<std::string>& names) {
  names = Names();
  return 0;
}

}  // namespace kithly
