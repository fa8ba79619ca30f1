#include "platform/record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kithly {

void RecordFile::Open() {
  if (handle_.IsOpen()) return;
  WithRetry(*errors_, [&] { return handle_.Open(*fs_, name_); });
}

void RecordFile::EnsureOpen() {
  if (!handle_.IsOpen()) Open();
}

// Only a file written to is synced, and only its data: a save touches few
// of the family's files, and each sync waits for the disk.
void RecordFile::Close() {
  if (!handle_.IsOpen()) return;
  if (unsynced_) WithRetry(*errors_, [&] { return fs_->DataSync(handle_.Get()); });
  unsynced_ = false;
  CloseHandle();
}

// The handle is gone whatever close says, so a failure goes to the handler
// once and is not retried.
void RecordFile::CloseHandle() {
  const int e = handle_.Close();
  if (e != 0) errors_->HandleSystemError(e);
}

void RecordFile::Read(int n, uint8_t* buf) {
  std::memset(buf, 0, static_cast<size_t>(length_));
  if (n < 1) return;
  EnsureOpen();
  int64_t off = static_cast<int64_t>(n - 1) * length_;
  WithRetry(*errors_, [&] {
    size_t got = 0;
    int e = fs_->ReadAt(handle_.Get(), off, buf, static_cast<size_t>(length_), got);
    if (e == 0) std::memset(buf + got, 0, static_cast<size_t>(length_) - got);
    return e;
  });
}

void RecordFile::Write(int n, const uint8_t* buf) {
  if (n < 1) {
    errors_->HandleRuntimeError(err::BadRecordNumber);
    return;
  }
  EnsureOpen();
  unsynced_ = true;
  int64_t off = static_cast<int64_t>(n - 1) * length_;
  WithRetry(*errors_, [&] { return fs_->WriteAt(handle_.Get(), off, buf, static_cast<size_t>(length_)); });
}

void RecordFile::ReadRange(int first, int count, uint8_t* buf) {
  if (count <= 0) return;
  size_t total = static_cast<size_t>(count) * static_cast<size_t>(length_);
  // Records numbered below 1 read as zeros.
  if (first < 1) {
    size_t skip = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(total), (1 - static_cast<int64_t>(first)) * length_));
    std::memset(buf, 0, skip);
    buf += skip;
    total -= skip;
    first = 1;
    if (total == 0) return;
  }
  EnsureOpen();
  int64_t off = static_cast<int64_t>(first - 1) * length_;
  WithRetry(*errors_, [&] {
    size_t got = 0;
    int e = fs_->ReadAt(handle_.Get(), off, buf, total, got);
    if (e == 0) std::memset(buf + got, 0, total - got);
    return e;
  });
}

void RecordFile::WriteRange(int first, int count, const uint8_t* buf) {
  if (count <= 0) return;
  if (first < 1) {
    errors_->HandleRuntimeError(err::BadRecordNumber);
    return;
  }
  EnsureOpen();
  unsynced_ = true;
  int64_t off = static_cast<int64_t>(first - 1) * length_;
  size_t total = static_cast<size_t>(count) * static_cast<size_t>(length_);
  WithRetry(*errors_, [&] { return fs_->WriteAt(handle_.Get(), off, buf, total); });
}

int64_t RecordFile::ByteLength() {
  EnsureOpen();
  int64_t len = 0;
  WithRetry(*errors_, [&] { return fs_->Length(handle_.Get(), len); });
  return len;
}

// What a removed file held is gone, so nothing of it waits for a sync.
void RecordFile::Remove() {
  unsynced_ = false;
  if (handle_.IsOpen()) CloseHandle();
  WithRetry(*errors_, [&] { return fs_->Remove(name_); });
}

}  // namespace kithly
