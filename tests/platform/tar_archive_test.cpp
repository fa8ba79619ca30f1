/*
 * Checks writing and reading of tar archives held in memory. Good archives come from WriteTarGz
 * through Archive and must read back unchanged; hostile ones are built block by block with
 * TarBlock and TarEnd, uncompressed, since they hold entries of kinds and names that must be
 * refused. Refusal tests look at the result of ReadTar, and some also require an empty entry list
 * and an error text.
 */
#include "platform/tar_archive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kithly {
namespace {

constexpr TarLimits kRoomy{100, 1 << 20, 1 << 22};

// One ustar header block, as tar writes it, with the entry's data padded to
// whole blocks.
std::string TarBlock(const std::string& name, char type, const std::string& data, const std::string& link = "") {
  std::string h(512, '\0');
  const auto put = [&](size_t at, const std::string& text) { h.replace(at, text.size(), text); };
  put(0, name);
  put(100, "0000644");
  put(108, "0000000");
  put(116, "0000000");
  char size[13];
  // Eleven octal digits: 7 bytes of data give 00000000007.
  std::snprintf(size, sizeof size, "%011o", static_cast<unsigned>(data.size()));
  put(124, size);
  put(136, "00000000000");
  // The checksum is summed with its own field taken as eight blanks, so they must be in place
  // before the loop below.
  put(148, "        ");
  h[156] = type;
  put(157, link);
  put(257, "ustar");
  put(263, "00");
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  char check[8];
  std::snprintf(check, sizeof check, "%06o", sum);
  // Six digits and the closing NUL; the eighth byte keeps its blank.
  put(148, std::string(check, 7));
  std::string padded = data;
  // Rounds up to whole blocks: 7 bytes become 512, and empty data stays empty.
  padded.resize((data.size() + 511) / 512 * 512, '\0');
  return h + padded;
}
// Two zero blocks mark the end of a tar archive.
std::string TarEnd() { return std::string(1024, '\0'); }

std::string Archive(const std::vector<TarEntry>& entries) {
  std::string bytes, error;
  EXPECT_TRUE(WriteTarGz(entries, bytes, error)) << error;
  return bytes;
}

TEST(TarArchive, EntriesComeBackWithTheirNamesBytesModesAndTimes) {
  std::string binary;
  // 70000 bytes are no multiple of 512, so the last block is padded and the padding must not come
  // back as data.
  for (int k = 0; k < 70000; ++k) binary += static_cast<char>((k * 7919) >> 3);
  const std::vector<TarEntry> in = {
      {"SMITH.PER", binary, 0644, 1797379200}, {"SMITH.NOT", "", 0600, 0}, {"KIN.DRI", "P    E    ", 0640, 86400}};
  std::vector<TarEntry> out;
  std::string error;
  ASSERT_TRUE(ReadTar(Archive(in), kRoomy, out, error)) << error;
  ASSERT_EQ(out.size(), in.size());
  for (size_t k = 0; k < in.size(); ++k) {
    EXPECT_EQ(out[k].name, in[k].name);
    EXPECT_EQ(out[k].bytes, in[k].bytes) << in[k].name;
    EXPECT_EQ(out[k].mode, in[k].mode) << in[k].name;
    EXPECT_EQ(out[k].time, in[k].time) << in[k].name;
  }
}

TEST(TarArchive, AnArchiveCutShortAnywhereIsRefused) {
  const std::string whole = Archive({{"A.PER", std::string(3000, 'x') + "end", 0644, 0}, {"A.CNT", "counts", 0644, 0}});
  // Stops one short of the full size, so each length tried is a real cut, from nothing at all to a
  // single missing byte.
  for (size_t n = 0; n < whole.size(); ++n) {
    std::vector<TarEntry> out;
    std::string error;
    EXPECT_FALSE(ReadTar(whole.substr(0, n), kRoomy, out, error)) << "cut at " << n;
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(error.empty());
  }
}

// Entries that would put a file outside the folder, or something that is not
// a plain file, are refused whole: no entry of the archive is taken.
TEST(TarArchive, NamesOutsideTheFolderAndEntriesThatAreNoPlainFileAreRefused) {
  const std::string good = TarBlock("A.PER", '0', "persons");
  const struct {
    const char* what;
    std::string block;
  } cases[] = {
      {"parent folder", TarBlock("../x", '0', "evil")},
      {"absolute", TarBlock("/etc/x", '0', "evil")},
      {"folder part", TarBlock("sub/A.PER", '0', "evil")},
      {"dot dot", TarBlock("..", '0', "")},
      {"symbolic link", TarBlock("A.CNT", '2', "", "/etc/passwd")},
      {"hard link", TarBlock("A.CNT", '1', "", "A.PER")},
      {"folder", TarBlock("A.DIR/", '5', "")},
      {"character device", TarBlock("A.CNT", '3', "")},
      {"fifo", TarBlock("A.CNT", '6', "")},
  };
  for (const auto& c : cases) {
    std::vector<TarEntry> out;
    std::string error;
    // The good entry is read first, which fills the list; finding it empty after the refusal shows
    // that earlier contents are cleared too.
    ASSERT_TRUE(ReadTar(good + TarEnd(), kRoomy, out, error)) << error;
    EXPECT_FALSE(ReadTar(good + c.block + TarEnd(), kRoomy, out, error)) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(TarArchive, LimitsOnEntriesAndSizesAreKept) {
  const std::string archive = Archive({{"A", std::string(100, 'a'), 0644, 0}, {"B", std::string(50, 'b'), 0644, 0}});
  const struct {
    TarLimits limits;
    // The entries hold 100 and 50 bytes, 150 together. The first case meets each limit exactly and
    // is taken; the others lower one limit by one.
    bool taken;
  } cases[] = {{{2, 100, 150}, true}, {{1, 100, 150}, false}, {{2, 99, 150}, false}, {{2, 100, 149}, false}};
  for (const auto& c : cases) {
    std::vector<TarEntry> out;
    std::string error;
    EXPECT_EQ(ReadTar(archive, c.limits, out, error), c.taken)
        << c.limits.entries << " " << c.limits.entryBytes << " " << c.limits.totalBytes << ": " << error;
  }
}

TEST(TarArchive, BytesThatAreNoArchiveAreRefused) {
  for (const std::string& bytes :
       {std::string(), std::string("0 HEAD\n1 CHAR UTF-8\n0 TRLR\n"), std::string(4096, 'x')}) {
    std::vector<TarEntry> out;
    std::string error;
    EXPECT_FALSE(ReadTar(bytes, kRoomy, out, error)) << bytes.size();
  }
}

}  // namespace
}  // namespace kithly
