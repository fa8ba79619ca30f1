#pragma once
// Saves of a whole family made to end early, and the folder they leave.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/file_system.h"
#include "store/family_save.h"
#include "tests/support/folder_files.h"
#include "tests/support/test_program.h"

namespace kithly::test {


// A save made to end where a kill, or a file error it cannot get past,
// would end it.
struct Ended {};
class EndingErrorSink : public ErrorSink {
  void HandleRuntimeError(int) override { throw Ended{}; }
};

// Saves `family` as familyName in dir and ends the save before its step
// number `stop` (from 0: the marker, each rename, the family list, the
// marker's removal).
inline void SaveEndedBefore(FileSystem& fs, const std::string& dir, const std::string& familyName,
                            const FamilyRecords& family, size_t stop) {
  EndingErrorSink errors;
  bool cut = false;
  size_t step = 0;
  EXPECT_THROW(SaveFamily(fs, errors, dir, familyName, familyName, family, cut,
                          [&](const std::string&) {
                            if (step++ == stop) throw Ended{};
                          }),
               Ended);
}

}  // namespace kithly::test
