#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/terminator.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TestProgram;

constexpr int kLength = 4;

// Records 1 to 3 hold "AAAA", "BBBB", "CCCC".
void WriteThreeRecords(TestProgram& t) { t.dir.Write("TEST.REC", "AAAABBBBCCCC"); }

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Record 0 lies before the file: a read of it gives zeros without reading
// anything, and a write of it, alone or as the start of a range, is the
// handler's "bad record number", which ends the program with the file
// untouched.
TEST(RecordFile, RecordZeroReadsAsZerosAndIsNeverWritten) {
  TestProgram t;
  WriteThreeRecords(t);
  RecordFile f(t.files, t.prog.errors, "TEST.REC", kLength);
  std::vector<uint8_t> buf(kLength, 0xEE);
  f.Read(0, buf.data());
  EXPECT_EQ(Text(buf), std::string(kLength, '\0'));
  EXPECT_EQ(t.prog.errors.LastCode(), 0);

  const std::vector<uint8_t> record = {'Z', 'Z', 'Z', 'Z'};
  for (bool range : {false, true}) {
    SCOPED_TRACE(range ? "WriteRange" : "Write");
    TestProgram u;
    WriteThreeRecords(u);
    RecordFile g(u.files, u.prog.errors, "TEST.REC", kLength);
    EXPECT_THROW(range ? g.WriteRange(0, 1, record.data()) : g.Write(0, record.data()), ProgramTerminated);
    EXPECT_EQ(u.prog.errors.LastCode(), err::BadRecordNumber);
    EXPECT_EQ(u.dir.Read("TEST.REC"), "AAAABBBBCCCC");
  }
}

}  // namespace
}  // namespace kithly
