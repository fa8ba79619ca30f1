/*
 * Checks how a folder's file names are tied to families: FamiliesOfFolder builds the families from
 * the name list and the counts files, and OwnerOfName sorts single names against such a list. The
 * first test works on an in-memory folder, while the second passes plain strings and touches no
 * files.
 */
#include "store/family_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/record_codec.h"
#include "tests/support/memory_file_system.h"

namespace kithly {
namespace {

class NoFileErrors : public ErrorSink {
 public:
  // ADD_FAILURE doesn't stop the test, so the code that reported the error runs on after this
  // returns.
  void HandleRuntimeError(int code) override { ADD_FAILURE() << "file error " << code; }
};

TEST(FamiliesOfFolder, AreTheListsNamesAndTheBasesOfTheCountsFiles) {
  MemoryFileSystem fs;
  NoFileErrors errors;
  // A failed ASSERT_EQ leaves only this lambda; the test is marked failed but goes on with the
  // next write.
  auto write = [&](const std::string& name, const std::string& bytes) {
    int h = -1;
    ASSERT_EQ(fs.Open(name, h), 0);
    ASSERT_EQ(fs.WriteAt(h, 0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    ASSERT_EQ(fs.Close(h), 0);
  };
  write("KITHLY.NAM", Fit("Van Dyke", 15) + Fit("SMITH", 15) + Fit("smith", 15));
  write("GHOST.cnt", "");
  write("SMITH.CNT", "");
  write("NEW.import.CNT", "");  // a save's working name, no family's
  std::vector<std::string> names;
  ASSERT_EQ(fs.ListNames(names), 0);
  // Listed names come first, in list order and without blanks. "smith" and SMITH.CNT repeat SMITH
  // in another case or place, so the first spelling stands once; only GHOST is added from the
  // counts files.
  EXPECT_EQ(FamiliesOfFolder(fs, errors, names), (std::vector<std::string>{"VanDyke", "SMITH", "GHOST"}));

  // A list that is not a plain file is not read.
  MemoryFileSystem odd;
  // A.CNT is never created in this folder: its family comes from the names passed in alone.
  odd.MakeFolder("KITHLY.NAM");
  EXPECT_TRUE(FamiliesOfFolder(odd, errors, {"KITHLY.NAM", "A.CNT"}) == std::vector<std::string>{"A"});
}

TEST(OwnerOfName, NamesTheUseOfEachNameOfTheFolder) {
  const std::vector<std::string> families = {"SMITH", "VanDyke"};
  struct Case {
    std::string name;
    FamilyNameUse use;
    std::string family;
  };
  // The family is filled in only for FamilyFile, in the spelling of `families`, so VANDYKE.Fig
  // gives "VanDyke". Temporary names need no known family, as JONES shows.
  const Case cases[] = {
      {"SMITH.PER", FamilyNameUse::FamilyFile, "SMITH"},
      {"smith.srt", FamilyNameUse::FamilyFile, "SMITH"},
      {"VANDYKE.Fig", FamilyNameUse::FamilyFile, "VanDyke"},
      {"SMITH.LCK", FamilyNameUse::FamilyFile, "SMITH"},
      {"SMITH.IXC", FamilyNameUse::FamilyFile, "SMITH"},
      {"JONES.PER", FamilyNameUse::None, ""},  // no family of the folder
      {"SMITH.TXT", FamilyNameUse::None, ""},
      {"SMITH.PER.TXT", FamilyNameUse::None, ""},
      {"SMITHS.PER", FamilyNameUse::None, ""},
      {"SMITH", FamilyNameUse::None, ""},
      {"KITHLY.NAM", FamilyNameUse::FamilyList, ""},
      {"kithly.nam", FamilyNameUse::FamilyList, ""},
      {"SMITH.DRI", FamilyNameUse::DriverFile, ""},
      {"kin.dri", FamilyNameUse::DriverFile, ""},
      {".DRI", FamilyNameUse::None, ""},
      {"SMITH.import.DONE", FamilyNameUse::Temporary, ""},
      {"SMITH.import.IXP.NEW", FamilyNameUse::Temporary, ""},
      {"JONES.import.PER", FamilyNameUse::Temporary, ""},  // an import of a new family
      {"SMITH.IMPORT.txt", FamilyNameUse::Temporary, ""},
      {"SMITH.IXP.NEW", FamilyNameUse::Temporary, ""},
      {"jones.ixc.new", FamilyNameUse::Temporary, ""},
      {"SMITH.PER.NEW", FamilyNameUse::None, ""},
      {"SMITH.imported", FamilyNameUse::None, ""},
      {"a b.import.PER", FamilyNameUse::None, ""},  // no family's name holds a blank
      {".import.PER", FamilyNameUse::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FamilyNameOwner owner = OwnerOfName(families, c.name);
    EXPECT_EQ(owner.use, c.use);
    EXPECT_EQ(owner.family, c.family);
  }
}

}  // namespace
}  // namespace kithly
