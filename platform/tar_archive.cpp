/*
 * Packs entries into a gzip-compressed tar and unpacks one again through libarchive, wholly in
 * memory. Writing streams the library's output through a callback into the caller's string, which
 * is complete only once the close has succeeded. Reading checks each header for name, type and
 * size before it allocates or copies the data, and any failure empties the result, so the caller
 * gets every entry or none.
 */
#include "platform/tar_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace kithly {
namespace {

struct ArchiveDeleter {
  void operator()(archive* a) const { archive_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveDeleter>;
struct EntryDeleter {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// Copies the text, since libarchive's own string goes with the archive object; it may also be null
// when no message was set.
std::string ErrorOf(archive* a) {
  const char* text = archive_error_string(a);
  return text ? text : "the archive cannot be read";
}

int Append(archive*, void* data, const void* buffer, size_t length) {
  static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), length);
  return ARCHIVE_OK;
}
// libarchive takes the result as the number of bytes consumed, so the full length reports that
// nothing is left over.
la_ssize_t Written(archive* a, void* data, const void* buffer, size_t length) {
  Append(a, data, buffer, length);
  return static_cast<la_ssize_t>(length);
}

// A name that stays in the folder it is written to.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

bool WriteTarGz(const std::vector<TarEntry>& entries, std::string& archive, std::string& error) {
  archive.clear();
  ArchivePtr a(archive_write_new());
  if (!a || archive_write_set_format_pax_restricted(a.get()) != ARCHIVE_OK ||
      archive_write_add_filter_gzip(a.get()) != ARCHIVE_OK ||
      // Whole blocks are what tar readers expect; the last one is padded.
      archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK ||
      archive_write_open(a.get(), &archive, nullptr, Written, nullptr) != ARCHIVE_OK) {
    error = a ? ErrorOf(a.get()) : "out of memory";
    return false;
  }
  for (const TarEntry& e : entries) {
    std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
    archive_entry_set_pathname(entry.get(), e.name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    // Keeps only the permission bits: 0100644 becomes 0644, the file type being set separately
    // above.
    archive_entry_set_perm(entry.get(), e.mode & 07777);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(e.bytes.size()));
    archive_entry_set_mtime(entry.get(), e.time, 0);
    // An empty entry is its header alone. For others a short count is a failure too, as the header
    // has already promised the full size.
    if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK ||
        (!e.bytes.empty() &&
         archive_write_data(a.get(), e.bytes.data(), e.bytes.size()) != static_cast<la_ssize_t>(e.bytes.size()))) {
      error = ErrorOf(a.get());
      return false;
    }
  }
  // Closing sends the end of the archive and the last compressed bytes through the callback. It is
  // done here rather than left to the deleter, which drops the result.
  if (archive_write_close(a.get()) != ARCHIVE_OK) {
    error = ErrorOf(a.get());
    return false;
  }
  return true;
}

bool ReadTar(const std::string& bytes, const TarLimits& limits, std::vector<TarEntry>& entries, std::string& error) {
  entries.clear();
  // Every refusal goes through here, so entries read before the bad one are not left with the
  // caller.
  const auto refuse = [&](std::string why) {
    entries.clear();
    error = std::move(why);
    return false;
  };
  ArchivePtr a(archive_read_new());
  if (!a) return refuse("out of memory");
  archive_read_support_format_tar(a.get());
  archive_read_support_filter_gzip(a.get());
  // The library reads straight from the caller's bytes, which therefore have to stay unchanged
  // until the archive is closed.
  if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) return refuse(ErrorOf(a.get()));
  size_t total = 0;
  for (;;) {
    archive_entry* entry = nullptr;
    const int r = archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    // Warnings are refused as well, not only fatal errors.
    if (r != ARCHIVE_OK) return refuse(ErrorOf(a.get()));
    const char* path = archive_entry_pathname(entry);
    const std::string name = path ? path : "";
    if (!IsPlainName(name)) return refuse("it holds the entry '" + name + "', which is not a plain file name");
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) || archive_entry_symlink(entry))
      return refuse("its entry " + name + " is not a plain file");
    // Tested before adding, so a limit of 3 takes three entries and refuses the fourth; the
    // default limit of 0 refuses the first.
    if (entries.size() == limits.entries) return refuse("it holds too many entries");
    // The stated size is checked before the buffer is made, so a header cannot force a huge
    // allocation. With 60 bytes taken and a total limit of 100, an entry of 40 passes and one of
    // 41 is refused.
    if (!archive_entry_size_is_set(entry) || archive_entry_size(entry) < 0 ||
        static_cast<uint64_t>(archive_entry_size(entry)) > limits.entryBytes ||
        total + static_cast<size_t>(archive_entry_size(entry)) > limits.totalBytes)
      return refuse("its entry " + name + " is larger than any file it may hold");
    TarEntry e;
    e.name = name;
    e.mode = static_cast<unsigned>(archive_entry_perm(entry));
    e.time = archive_entry_mtime(entry);
    e.bytes.resize(static_cast<size_t>(archive_entry_size(entry)));
    size_t got = 0;
    // One call may deliver less than asked for: if 10 bytes are wanted and 4 come, the next call
    // asks for 6 at offset 4.
    while (got < e.bytes.size()) {
      const la_ssize_t n = archive_read_data(a.get(), e.bytes.data() + got, e.bytes.size() - got);
      if (n < 0) return refuse(ErrorOf(a.get()));
      if (n == 0) return refuse("it ends inside its entry " + name);
      got += static_cast<size_t>(n);
    }
    // Whatever follows the stated size of the entry must be padding only.
    char extra;
    const la_ssize_t more = archive_read_data(a.get(), &extra, 1);
    if (more < 0) return refuse(ErrorOf(a.get()));
    if (more > 0) return refuse("its entry " + name + " is longer than it says");
    total += e.bytes.size();
    entries.push_back(std::move(e));
  }
  // A gzip stream that ends early or whose check fails is told at its end.
  if (archive_read_close(a.get()) != ARCHIVE_OK) return refuse(ErrorOf(a.get()));
  return true;
}

}  // namespace kithly
