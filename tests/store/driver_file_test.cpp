/*
 * Checks driver files at three levels: what one entry's text means, how fixed-length records lie
 * on disk, and which names a driver may take. The first test parses plain strings; the other two
 * work in a temporary folder, where raw bytes are compared with what the record routines write and
 * read.
 */
#include "store/driver_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "platform/record_file.h"
#include "store/records.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TempDir;

// Marks the running test as failed and returns, so the checks after a file error still run.
class NoFileErrors : public ErrorSink {
 public:
  void HandleRuntimeError(int code) override { ADD_FAILURE() << "file error " << code; }
};

TEST(DriverFile, AnEntryIsAMarkAPersonOrNothing) {
  const struct {
    std::string text;
    DriverEntry::Kind kind;
    long id;
  } cases[] = {
      {"     ", DriverEntry::Blank, 0},   {"", DriverEntry::Blank, 0},        {"P    ", DriverEntry::NewPage, 0},
      {"E", DriverEntry::End, 0},         {"p    ", DriverEntry::Other, 0},   {" P   ", DriverEntry::Other, 0},
      {"PE   ", DriverEntry::Other, 0},   {"12   ", DriverEntry::Person, 12}, {"  7.6", DriverEntry::Person, 8},
      {"-3   ", DriverEntry::Person, -3}, {"0    ", DriverEntry::Other, 0},   {"12AB ", DriverEntry::Person, 12},
      {"AB12 ", DriverEntry::Other, 0},
  };
  // The id is compared for each kind, so an entry that names no person must give 0. "  7.6" gives
  // 8, so the number is rounded, not cut.
  for (const auto& c : cases) {
    const DriverEntry e = ParseDriverEntry(c.text);
    EXPECT_EQ(e.kind, c.kind) << '"' << c.text << '"';
    EXPECT_EQ(e.id, c.id) << '"' << c.text << '"';
  }
}

// The purpose fills records 1 to 8, five characters each; a record past
// the file's end, or cut short by it, reads as blanks, and a NUL byte as a
// blank.
TEST(DriverFile, ThePurposeAndTheEntriesAreFiveCharacterRecords) {
  TempDir dir;
  PosixFileSystem fs(dir.Path());
  NoFileErrors errors;
  {
    RecordFile f(fs, errors, "D.DRI", DriverEntryRecord::Length);
    WriteDriverPurpose(f, "FAMILIES OF OHIO, 1850 TO 1900, WITH THEIR CHILDREN");
    WriteDriverRecord(f, FirstDriverEntry, "12");
    WriteDriverRecord(f, FirstDriverEntry + 1, "TOOLONG");
    f.Close();
  }
  // 50 bytes: the purpose cut to 40, "12" padded to five characters, and "TOOLONG" cut to five.
  EXPECT_EQ(dir.Read("D.DRI"), "FAMILIES OF OHIO, 1850 TO 1900, WITH THE12   TOOLO");

  dir.Write("D.DRI", std::string("ABCDE\0GHIJKL", 12));
  RecordFile f(fs, errors, "D.DRI", DriverEntryRecord::Length);
  // Of the 12 bytes, record 2 is the NUL and GHIJ. Record 3 has only K and L, so it reads as
  // blanks, and the purpose loses them too.
  EXPECT_EQ(ReadDriverRecord(f, 2), " GHIJ");
  EXPECT_EQ(ReadDriverRecord(f, 3), "     ");
  EXPECT_EQ(ReadDriverRecord(f, 0), "     ");
  EXPECT_EQ(ReadDriverPurpose(f), "ABCDE GHIJ" + std::string(30, ' '));
  EXPECT_EQ(DriverFileName("OHIO    "), "OHIO.DRI");
}

// A driver's name becomes a file beside the family's: only DOS file name
// characters, and never a family's name, since NAME.DRI is that family's
// driver list.
TEST(DriverFile, ADriverNameIsAFileNameAndNoFamilysName) {
  TempDir dir;
  PosixFileSystem fs(dir.Path());
  NoFileErrors errors;
  dir.Write("KITHLY.NAM", "VAN DYKE       SMITH          ");
  dir.Write("JONES.CNT", "");
  const struct {
    std::string name;
    DriverNameFault fault;
  } cases[] = {
      {"        ", DriverNameFault::None},
      {"OHIO    ", DriverNameFault::None},
      {"../X", DriverNameFault::NotAFileName},
      {"A B", DriverNameFault::NotAFileName},
      {"MULLER  ", DriverNameFault::FamilysName},
      {"SMITH", DriverNameFault::FamilysName},
      {"VANDYKE ", DriverNameFault::FamilysName},
      {"JONES", DriverNameFault::FamilysName},
      {"SMIT", DriverNameFault::None},
  };
  // MULLER is refused as the family passed in, SMITH and VANDYKE through KITHLY.NAM, and JONES
  // through its .CNT file alone. SMIT passes, since only a whole name counts.
  for (const auto& c : cases) EXPECT_EQ(CheckDriverName(fs, errors, "MULLER", c.name), c.fault) << c.name;
}

}  // namespace
}  // namespace kithly
