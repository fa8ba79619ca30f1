// The temporary folder every test works in.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TempDir;

// A copy would delete the folder under the original.
static_assert(!std::is_copy_constructible_v<TempDir> && !std::is_copy_assignable_v<TempDir>);

TEST(TempDir, GoesWithItsFiles) {
  std::string path;
  {
    TempDir dir;
    path = dir.Path();
    dir.Write("A.PER", "x");
    EXPECT_TRUE(dir.Exists("A.PER"));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

// /proc is a folder in which no folder can be made.
TEST(TempDir, AFolderThatCannotBeMadeIsAnErrorNamingWhere) {
  const char* was = std::getenv("TMPDIR");
  const std::optional<std::string> previous = was ? std::optional<std::string>(was) : std::nullopt;
  ::setenv("TMPDIR", "/proc", 1);
  try {
    TempDir dir;
    ADD_FAILURE() << "made " << dir.Path();
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find("/proc/kithly-test-"), std::string::npos) << e.what();
  }
  if (previous)
    ::setenv("TMPDIR", previous->c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace kithly
