/*
 * Checks that CommandLinePath puts the current folder before a relative name, without resolving
 * "..", and returns the other names unchanged.
 */
#include "platform/command_line_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace kithly {
namespace {

TEST(CommandLinePath, ARelativeNameIsTakenFromTheCurrentFolder) {
  char here[PATH_MAX];
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  // At the root, getcwd gives "/", and adding "/out.ged" would make "//out.ged".
  const std::string folder = std::string(here) == "/" ? "" : here;
  EXPECT_EQ(CommandLinePath("out.ged"), folder + "/out.ged");
  EXPECT_EQ(CommandLinePath("sub/../x.pdf"), folder + "/sub/../x.pdf");
  for (const char* kept : {"", "-", "/tmp/x.ged", "//y"}) EXPECT_EQ(CommandLinePath(kept), kept) << kept;
}

}  // namespace
}  // namespace kithly
