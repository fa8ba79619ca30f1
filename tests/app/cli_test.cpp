// The command line of the kithly binary, run as a child process from the
// build directory the test runs in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "store/family_lock.h"
#include "tests/support/test_program.h"

extern char** environ;

namespace {

struct RunResult {
  int status = -1;
  std::string out, err;
};

std::string KithlyBinary() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kithly").string();
}

std::string Drain(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fd);
  return text;
}

// Where the binary runs: its folder (the test's own when empty), its
// standard input, and its standard output (a pipe when empty).
struct Setting {
  std::string dir;
  std::string in = "/dev/null";
  std::string out;
};

// Runs the binary with the arguments.
RunResult RunKithly(std::vector<std::string> args, const Setting& at = {}) {
  RunResult r;
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!at.dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, at.dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, at.in.c_str(), O_RDONLY, 0);
  if (at.out.empty()) {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, at.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  std::string path = KithlyBinary();
  std::vector<char*> argv{path.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int e = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  // Both pipes stay small, so reading one after the other cannot block the child.
  r.out = Drain(out[0]);
  r.err = Drain(err[0]);
  int status = 0;
  if (e == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(KithlyBinary())) GTEST_SKIP() << "kithly is not built";
  }
};

TEST_F(CommandLine, VersionPrintsAndSucceeds) {
  RunResult r = RunKithly({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "KITHLY 3.0\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(CommandLine, HelpPrintsTheUsageAndSucceeds) {
  RunResult r = RunKithly({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("Usage: kithly", 0), 0u);
  EXPECT_EQ(r.err, "");
}

TEST_F(CommandLine, UnknownArgumentsGiveTheUsageOnStandardErrorAndStatus2) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"families"}, {"--help", "x"}}) {
    RunResult r = RunKithly(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: kithly"), std::string::npos);
  }
}

TEST_F(CommandLine, RenderAndChartAreCommandsOfTheBinary) {
  RunResult render = RunKithly({"render", "--text"});  // standard input is empty
  EXPECT_EQ(render.status, 0);
  EXPECT_EQ(render.out, "");
  RunResult chart = RunKithly({"chart"});
  EXPECT_EQ(chart.status, 2);
  EXPECT_EQ(chart.err.rfind("kithly: chart takes a family name and a person's Id\nUsage: kithly", 0), 0u);
}

// "-" imports standard input, up to a limit that no family's GEDCOM file
// reaches; a standard input that never ends is refused at the limit.
TEST_F(CommandLine, AnImportReadsStandardInputUpToItsLimit) {
  kithly::test::TempDir dir;
  dir.Write("in.ged", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n0 TRLR\n");
  RunResult r = RunKithly({"import", "-", "SMITH"}, {dir.Path(), dir.File("in.ged")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Imported standard input as family SMITH: 1 persons, 0 marriages, 0 divorces, 0 note lines.\n"
            "  1 surnames put in capitals, as the entry screen stores them\n");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(dir.Exists("SMITH.PER"));

  r = RunKithly({"import", "-", "ZERO"}, {dir.Path(), "/dev/zero"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "kithly: standard input holds more than 96 MiB, more than any family's GEDCOM file\n");
  EXPECT_FALSE(dir.Exists("ZERO.PER"));
}

// When the GEDCOM file goes to standard output by another name, the summary
// goes to standard error, as for "-", and not over the start of the file.
TEST_F(CommandLine, AnExportToStandardOutputByAnotherNamePrintsItsSummaryOnStandardError) {
  kithly::test::TempDir dir;
  dir.Write("in.ged", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n0 TRLR\n");
  ASSERT_EQ(RunKithly({"import", "in.ged", "SMITH"}, {dir.Path()}).status, 0);
  const RunResult piped = RunKithly({"export", "SMITH", "-"}, {dir.Path()});
  ASSERT_EQ(piped.status, 0) << piped.err;
  ASSERT_EQ(piped.out.rfind("0 HEAD\n", 0), 0u);
  const std::string summary = ": 1 persons, 0 marriages, 0 divorces, 0 note lines.\n";
  EXPECT_EQ(piped.err, "Exported family SMITH to standard output" + summary);
  struct Case {
    const char* name;
    std::string out;  // standard output's file; a pipe when empty
  };
  const Case cases[] = {{"/dev/stdout", ""}, {"/dev/stdout", dir.File("out.ged")}, {"./out.ged", dir.File("out.ged")}};
  // The file without the header's date and time, which the clock sets.
  const auto body = [](const std::string& ged) {
    const size_t date = ged.find("\n1 DATE "), after = ged.find("\n1 SUBM ");
    return date == std::string::npos || after == std::string::npos ? ged : ged.substr(0, date) + ged.substr(after);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " > " + c.out);
    dir.Write("out.ged", "an older file");
    const RunResult r = RunKithly({"export", "SMITH", c.name}, {dir.Path(), "/dev/null", c.out});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(body(c.out.empty() ? r.out : dir.Read("out.ged")), body(piped.out));
    EXPECT_EQ(r.err, std::string("Exported family SMITH to ") + c.name + summary);
  }
}

TEST_F(CommandLine, NoTerminalIsAnError) {
  RunResult r = RunKithly({});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("terminal"), std::string::npos);
}

// A backup of a family under its default name in the folder the command
// runs in, restored as another family: the same bytes; then the exit
// statuses of a refusal and of a wrong command line, and of a family that
// another process holds open.
TEST_F(CommandLine, BackupAndRestoreOfTheBinary) {
  kithly::test::TempDir dir;
  dir.Write("in.ged", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n0 TRLR\n");
  ASSERT_EQ(RunKithly({"import", "in.ged", "SMITH"}, {dir.Path()}).status, 0);
  dir.Write("SMITH.DRI", "KIN     ");
  dir.Write("KIN.DRI", "purpose                                 1    ");
  RunResult r = RunKithly({"backup", "SMITH"}, {dir.Path()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string prefix = "Backed up family SMITH to SMITH-", suffix = ".tar.gz: 12 files.\n";
  ASSERT_EQ(r.out.rfind(prefix, 0), 0u) << r.out;
  ASSERT_EQ(r.out.size(), prefix.size() + 15 + suffix.size()) << r.out;
  const std::string stamp = r.out.substr(prefix.size(), 15);
  for (size_t k = 0; k < stamp.size(); ++k) EXPECT_TRUE(k == 8 ? stamp[k] == '-' : std::isdigit(stamp[k])) << stamp;
  const std::string file = "SMITH-" + stamp + ".tar.gz";
  ASSERT_TRUE(dir.Exists(file));

  r = RunKithly({"restore", file, "COPY"}, {dir.Path()});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* ext : {".SRT", ".CNT", ".PER", ".NOT", ".MAR", ".DIV", ".DET", ".IXP", ".IXC", ".FIG", ".DRI"})
    EXPECT_EQ(dir.Read(std::string("COPY") + ext), dir.Read(std::string("SMITH") + ext)) << ext;
  r = RunKithly({"restore", file, "COPY"}, {dir.Path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kithly: there is a family COPY here already; --replace replaces it\n");
  r = RunKithly({"restore", "in.ged"}, {dir.Path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("kithly: in.ged is not a backup KITHLY can restore: ", 0), 0u) << r.err;
  r = RunKithly({"backup"}, {dir.Path()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Usage: kithly"), std::string::npos);

  kithly::PosixFileSystem fs(dir.Path());
  kithly::FileLock lock;
  ASSERT_EQ(kithly::LockFamily(fs, "SMITH", lock), 0);
  r = RunKithly({"backup", "SMITH", "held.tar.gz"}, {dir.Path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kithly: family SMITH is in use by another KITHLY; no backup is made\n");
  EXPECT_FALSE(dir.Exists("held.tar.gz"));
}

}  // namespace
