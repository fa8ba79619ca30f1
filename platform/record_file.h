#pragma once
#include <cstdint>
#include <string>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace kithly {

// A fixed-record file addressed by 1-based record number. Every failure of
// the file system goes to the error handler, and the operation is retried
// until it succeeds (or the handler ends the program).
class RecordFile {
 public:
  RecordFile(FileSystem& fs, ErrorSink& errors, std::string name, int recordLength)
      : fs_(&fs), errors_(&errors), name_(std::move(name)), length_(recordLength) {}
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  void Open();
  // Syncs what was written since the last sync, then closes; a closed file
  // stays closed.
  void Close();
  bool IsOpen() const { return handle_.IsOpen(); }

  // Reads record n into buf (RecordLength() bytes). What lies beyond the end
  // of the file, or at a record number below 1, reads as zero bytes.
  void Read(int n, uint8_t* buf);
  void Write(int n, const uint8_t* buf);
  // The same for `count` consecutive records from record `first`, in one
  // transfer: count * RecordLength() bytes.
  void ReadRange(int first, int count, uint8_t* buf);
  void WriteRange(int first, int count, const uint8_t* buf);
  int64_t ByteLength();
  // Whole records in the file.
  int64_t Records() { return ByteLength() / length_; }
  // Closes and deletes the file.
  void Remove();

  const std::string& Name() const { return name_; }
  int RecordLength() const { return length_; }

 private:
  void EnsureOpen();
  void CloseHandle();

  FileSystem* fs_;
  ErrorSink* errors_;
  std::string name_;
  int length_;
  // A file still open when it goes has no one left to report a failure to.
  FileHandle handle_;
  // Something was written that is not yet known to be on disk.
  bool unsynced_ = false;
};

}  // namespace kithly
