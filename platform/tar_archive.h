#pragma once
// A .tar.gz archive of plain files, held in memory: written from named
// entries and read back from its bytes, with limits, so that an archive
// from elsewhere can never name a file outside the folder or be more than
// the reader asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kithly {

struct TarEntry {
  std::string name;  // a plain name: no folder part
  std::string bytes;
  unsigned mode = 0644;
  int64_t time = 0;  // modification time, seconds since 1970
};

// The entries as a gzip-compressed POSIX tar archive, in their order; false
// with the reason in `error` when the archive cannot be made.
bool WriteTarGz(const std::vector<TarEntry>& entries, std::string& archive, std::string& error);

struct TarLimits {
  size_t entries = 0;     // the most entries taken
  size_t entryBytes = 0;  // the most bytes of one entry
  size_t totalBytes = 0;  // the most bytes of all entries together
};

// The entries of a tar archive (gzip-compressed or not). Refused, with the
// reason in `error` and no entry kept: an archive that is damaged,
// truncated or not an archive; one past a limit; an entry that is not a
// plain file (a link, folder, device, FIFO) or whose name has a folder
// part, is absolute or is "." or "..".
bool ReadTar(const std::string& archive, const TarLimits& limits, std::vector<TarEntry>& entries, std::string& error);

}  // namespace kithly
