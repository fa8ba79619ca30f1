#include "store/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "store/family_lock.h"
#include "store/records.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

class NoFileErrors : public ErrorSink {
 public:
  void HandleRuntimeError(int code) override { ADD_FAILURE() << "file error " << code; }
};

// The ten files in their order, each with the length of its records: the
// save renames them in this order and the check of a family's files reports
// the first odd one by it.
const std::vector<std::pair<std::string, int>> kTenFiles = {
    {"SMITH.SRT", SortRecord::Length},      {"SMITH.CNT", CountsRecord::Length},
    {"SMITH.PER", PersonRecord::Length},    {"SMITH.NOT", NoteRecord::Length},
    {"SMITH.MAR", MarriageRecord::Length},  {"SMITH.DIV", DivorceRecord::Length},
    {"SMITH.DET", DeathRecord::Length},     {"SMITH.IXP", PersonIndexEntry::Length},
    {"SMITH.IXC", ChildIndexEntry::Length}, {"SMITH.FIG", SettingsRecord::Length}};

TEST(FamilyFileNames, TheOpenFamilyHoldsTheTenFilesInTheTablesOrder) {
  test::TempDir dir;
  PosixFileSystem fs(dir.Path());
  NoFileErrors errors;
  FamilyFiles files(fs, errors, "SMITH");
  std::vector<std::pair<std::string, int>> held;
  files.ForEach([&](RecordFile& f) { held.emplace_back(f.Name(), f.RecordLength()); });
  EXPECT_EQ(held, kTenFiles);
  std::vector<std::pair<std::string, int>> listed;
  for (size_t k = 0; k < FamilyFileExtensions.size(); ++k)
    listed.emplace_back(FamilyFileName("SMITH", FamilyFileExtensions[k]), kTenFiles[k].second);
  EXPECT_EQ(listed, kTenFiles);
}

TEST(FamilyFileNames, EveryFileBesideAFamilyIsTheTenTheDriverListAndTheLock) {
  std::vector<std::string> expected;
  for (const auto& f : kTenFiles) expected.push_back(f.first);
  expected.push_back("SMITH.DRI");
  expected.push_back("SMITH.LCK");
  EXPECT_EQ(FamilyFileNames("SMITH"), expected);
  EXPECT_EQ(FamilyLockFileName("SMITH"), "SMITH.LCK");
}

}  // namespace
}  // namespace kithly
