#include "store/family_list.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "store/family_lock.h"
#include "store/record_codec.h"
#include "tests/support/test_program.h"
#include "ui/name_list.h"

namespace kithly {
namespace {

using test::TempDir;

class NoFileErrors : public ErrorSink {
 public:
  void HandleRuntimeError(int code) override {
    ADD_FAILURE() << "file error " << code;
    throw std::runtime_error("file error");
  }
};

std::string Joined(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& n : names) bytes += n;
  return bytes;
}

std::vector<std::string> Names15(const std::vector<std::string>& names) {
  std::vector<std::string> r;
  for (const std::string& n : names) r.push_back(Fit(n, 15));
  return r;
}

TEST(FamilyListRule, TheChosenNameTradesPlacesWithTheFirst) {
  const struct {
    const char* what;
    std::vector<std::string> before;
    std::string chosen;
    std::vector<std::string> after;
  } cases[] = {
      {"listed", {"A", "B", "C"}, "B", {"B", "A", "C"}},
      {"last", {"A", "B", "C"}, "C", {"C", "B", "A"}},
      {"first", {"A", "B", "C"}, "A", {"A", "B", "C"}},
      {"new", {"A", "B", "C"}, "D", {"D", "B", "C", "A"}},
      {"intoEmpty", {}, "A", {"A"}},
      {"listedTwice", {"A", "B", "C", "B"}, "B", {"B", "A", "C", "B"}},
      {"onlyOne", {"A"}, "B", {"B", "A"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListWithFirst(c.before, c.chosen), c.after) << c.what;
}

TEST(FamilyList, IsReadAsStoredAndWithoutACutShortLastName) {
  TempDir dir;
  PosixFileSystem fs(dir.Path());
  NoFileErrors errors;
  EXPECT_TRUE(ReadFamilyList(fs, errors).empty());
  EXPECT_FALSE(dir.Exists(FamilyListFileName));  // reading makes no list
  dir.Write(FamilyListFileName, Joined(Names15({"SMITH", "VAN DYKE"})) + "JONES");
  EXPECT_EQ(ReadFamilyList(fs, errors), Names15({"SMITH", "VAN DYKE"}));
}

TEST(FamilyList, TheFirstPutMakesTheList) {
  TempDir dir;
  PosixFileSystem fs(dir.Path());
  ASSERT_EQ(PutFirstInFamilyList(fs, Fit("SMITH", 15)), 0);
  EXPECT_EQ(dir.Read(FamilyListFileName), Fit("SMITH", 15));
}

// The old picker's way, entry by entry: the first entry holding the name,
// or a new one after the last, trades places with entry 1. What lies past
// the last whole entry stays unless the new entry covers it.
std::string PickerBytes(const std::string& file, const std::string& name) {
  const size_t count = file.size() / 15;
  std::vector<std::string> names;
  for (size_t k = 0; k < count; ++k) names.push_back(file.substr(k * 15, 15));
  size_t k = 0;
  while (k < count && names[k] != name) ++k;
  if (k == count) names.push_back(name);
  std::swap(names[0], names[k]);
  std::string bytes = Joined(names);
  if (file.size() > bytes.size()) bytes += file.substr(bytes.size());
  return bytes;
}

// The family picker, the import and the driver pickers put a name first by
// one rule: over random lists with repeated names and a cut-short last
// entry, the locked update of the family list and the move within an open
// list file leave the same bytes as the old picker's entry-by-entry way.
TEST(FamilyList, ThePickersAndTheImportLeaveTheSameBytes) {
  std::mt19937 rng(18);
  const std::vector<std::string> pool = Names15({"A", "B", "C", "D", "SMITH", "VAN DYKE", ""});
  NoFileErrors errors;
  for (int round = 0; round < 50; ++round) {
    std::string file;
    const int count = static_cast<int>(rng() % 7);
    for (int k = 0; k < count; ++k) file += pool[rng() % pool.size()];
    if (rng() % 3 == 0) file += std::string("XYZ\0Q", 5).substr(0, 1 + rng() % 5);
    const std::string& name = pool[rng() % pool.size()];
    const std::string expected = PickerBytes(file, name);
    SCOPED_TRACE("list \"" + file + "\", name \"" + name + "\"");

    TempDir dir;
    PosixFileSystem fs(dir.Path());
    dir.Write(FamilyListFileName, file);
    ASSERT_EQ(PutFirstInFamilyList(fs, name), 0);
    EXPECT_EQ(dir.Read(FamilyListFileName), expected);

    dir.Write("LIST", file);
    {
      RecordFile list(fs, errors, "LIST", 15);
      list.Open();
      MoveNameToFront(list, static_cast<int>(list.Records()), name);
      list.Close();
    }
    EXPECT_EQ(dir.Read("LIST"), expected);
  }
}

}  // namespace
}  // namespace kithly
