// The command line of the kithly binary, run as a child process from the
// build directory the test runs in.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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

// Runs the binary with the arguments, standard input from /dev/null.
RunResult RunKithly(std::vector<std::string> args) {
  RunResult r;
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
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

TEST_F(CommandLine, NoTerminalIsAnError) {
  RunResult r = RunKithly({});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("terminal"), std::string::npos);
}

}  // namespace
