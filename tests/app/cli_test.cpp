// The command line of the kithly binary, run as a child process from the
// build directory the test runs in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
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

// The names and contents of the files in a folder and its folders.
std::map<std::string, std::string> FilesOf(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[std::filesystem::relative(entry.path(), dir).string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

std::string Drain(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fd);
  return text;
}

// Where the binary runs: its folder (the test's own when empty), its
// standard input, its standard output (a pipe when empty), and KITHLY_DIR
// (unset when empty, whatever the test's own environment holds), and a
// command that runs the binary (as another user, say; none when empty).
struct Setting {
  std::string dir;
  std::string in = "/dev/null";
  std::string out{};
  std::string kithlyDir{};
  std::vector<std::string> through{};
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
  std::vector<std::string> words = at.through;
  words.push_back(KithlyBinary());
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** v = environ; *v; ++v)
    if (!std::string_view(*v).starts_with("KITHLY_DIR=")) env.emplace_back(*v);
  if (!at.kithlyDir.empty()) env.push_back("KITHLY_DIR=" + at.kithlyDir);
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  int e = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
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

TEST_F(CommandLine, DashHIsTheHelp) {
  const RunResult help = RunKithly({"--help"}), h = RunKithly({"-h"});
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out, help.out);
  EXPECT_EQ(h.err, "");
  for (const char* line : {"kithly [-C DIR | --dir DIR] [-h | --help | --version]\n",
                           "kithly [-C DIR] check NAME [--strict]\n", "kithly [-C DIR] backup NAME [FILE]\n",
                           "kithly [-C DIR] restore FILE [NAME] [--replace]\n"})
    EXPECT_NE(help.out.find(line), std::string::npos) << line;
  // The folder is not looked at for the help alone.
  EXPECT_EQ(RunKithly({"-C", "/nonexistent-kithly-folder", "--help"}).out, help.out);
}

// Every wrong command line: the reason on one line, then the usage, on
// standard error, and status 2, with nothing done.
TEST_F(CommandLine, AWrongCommandLineGivesItsReasonAndTheUsage) {
  kithly::test::TempDir dir;
  dir.Write("in.ged", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n0 TRLR\n");
  ASSERT_EQ(RunKithly({"import", "in.ged", "SMITH"}, {dir.Path()}).status, 0);
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"-x", "export", "SMITH"}, "unknown argument '-x'"},
      {{"families"}, "unknown command 'families'"},
      {{"-C", ".", "families", "SMITH"}, "unknown command 'families'"},
      {{"--help", "x"}, "too many arguments"},
      {{"-h", "--version"}, "too many arguments"},
      {{"--version", "export"}, "too many arguments"},
      {{"-C"}, "-C takes a folder"},
      {{"--dir"}, "--dir takes a folder"},
      {{"--dir="}, "--dir takes a folder"},
      {{"-C", "", "export", "SMITH"}, "-C takes a folder"},
      {{"export"}, "export takes a family name and a file"},
      {{"export", "SMITH", "a.ged", "b.ged"}, "export takes a family name and a file"},
      {{"export", "SMITH", "--bogus"}, "export does not know '--bogus'"},
      {{"export", "-C", ".", "SMITH"}, "export does not know '-C'"},
      {{"export", "SMITH", "--replace"}, "--replace is for import"},
      {{"-C", ".", "export", "SMITH", ""}, "an empty name is no file name"},
      {{"import", "", "JONES"}, "an empty name is no file name"},
      {{"import", "in.ged"}, "import takes a GEDCOM file and a family name"},
      {{"import", "in.ged", "JONES", "x"}, "import takes a GEDCOM file and a family name"},
      {{"import", "in.ged", "JONES", "--force"}, "import does not know '--force'"},
      {{"render", "--bogus"}, "render does not know '--bogus'"},
      {{"render", "a.prn", "b.prn"}, "render reads one printer stream"},
      {{"render", "-o"}, "-o takes a file name"},
      {{"chart", "SMITH"}, "chart takes a family name and a person's Id"},
      {{"chart", "SMITH", "1", "2"}, "chart takes a family name and a person's Id"},
      {{"chart", "SMITH", "1", "--sideways"}, "chart does not know '--sideways'"},
      {{"-C", ".", "chart", "SMITH", "x"}, "'x' is not a person's Id"},
  };
  const auto before = FilesOf(dir.Path());
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += "[" + a + "]";
    SCOPED_TRACE(line);
    const RunResult r = RunKithly(c.args, {dir.Path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), std::string("kithly: ") + c.reason + "\n");
    EXPECT_EQ(r.err.substr(r.err.find('\n') + 1), RunKithly({"--help"}).out);
  }
  EXPECT_EQ(FilesOf(dir.Path()), before);
}

// A folder of families from another folder, by -C, --dir, --dir= and
// KITHLY_DIR: the family files go there, while every file the command line
// names is taken from the current folder and named as typed.
TEST_F(CommandLine, TheFamiliesOfAnotherFolder) {
  kithly::test::TempDir root;
  std::filesystem::create_directories(root.File("here/out"));
  std::filesystem::create_directories(root.File("families"));
  const std::string here = root.File("here"), families = root.File("families");
  const std::string ged = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n0 TRLR\n";
  root.Write("here/in.ged", ged);
  // The same name in the families' folder is not the one meant.
  root.Write("families/in.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Not /Meant/\n0 @I2@ INDI\n0 TRLR\n");

  RunResult r = RunKithly({"-C", "../families", "import", "in.ged", "SMITH"}, {here});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "Imported in.ged as family SMITH: 1 persons, 0 marriages, 0 divorces, 0 note lines.");
  EXPECT_TRUE(root.Exists("families/SMITH.PER"));
  EXPECT_TRUE(root.Exists("families/KITHLY.NAM"));
  EXPECT_FALSE(root.Exists("here/SMITH.PER"));

  const struct {
    std::vector<std::string> args;
    std::string kithlyDir;
    const char* made;  // in the current folder
  } cases[] = {
      {{"--dir", "../families", "export", "SMITH"}, "", "SMITH.ged"},
      {{"--dir=../families", "export", "SMITH", "out/smith.ged"}, "", "out/smith.ged"},
      {{"export", "SMITH", "env.ged"}, families, "env.ged"},
      {{"-C", families, "export", "SMITH", "out/over-env.ged"}, "/nonexistent-kithly-folder", "out/over-env.ged"},
      {{"-C", "../families", "chart", "SMITH", "1"}, "", "SMITH-1.pdf"},
      {{"chart", "SMITH", "1", "-o", "out/smith.svg"}, "../families", "out/smith.svg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.made);
    r = RunKithly(c.args, {here, "/dev/null", "", c.kithlyDir});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(root.Exists("here/" + std::string(c.made)));
    EXPECT_FALSE(root.Exists("families/" + std::string(c.made)));
    if (std::find(c.args.begin(), c.args.end(), "export") != c.args.end()) {
      EXPECT_EQ(r.out.substr(0, r.out.find(':')), std::string("Exported family SMITH to ") + c.made);
      EXPECT_NE(root.Read("here/" + std::string(c.made)).find("1 NAME John /SMITH/"), std::string::npos);
    }
  }
  // A second chart of the same person is numbered beside the first.
  r = RunKithly({"-C", "../families", "chart", "SMITH", "1", "-o", "out/smith.svg"}, {here});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(root.Exists("here/out/smith-2.svg"));

  // A file that is not there is named as typed.
  r = RunKithly({"-C", "../families", "import", "missing.ged", "JONES"}, {here});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kithly: cannot read missing.ged: No such file or directory\n");
  r = RunKithly({"-C", "../families", "export", "SMITH", "nowhere/x.ged"}, {here});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kithly: cannot write nowhere/x.ged: No such file or directory\n");
  // render keeps to the current folder, whatever the families' folder.
  root.Write("here/job.prn", "A LINE\r\n\x0c");
  r = RunKithly({"-C", "../families", "render", "-o", "out/job.txt", "job.prn"},
                {here, "/dev/null", "", "/nonexistent-kithly-folder"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(root.Read("here/out/job.txt"), "A LINE\n");
}

// A folder of families that is missing, not a folder or unreadable: one
// line naming it, status 2, for the screen program and for a command.
TEST_F(CommandLine, AFolderOfFamiliesThatCannotBeUsed) {
  kithly::test::TempDir root;
  root.Write("plain", "");
  std::filesystem::create_directories(root.File("locked"));
  std::filesystem::permissions(root.File("locked"), std::filesystem::perms::none);
  // The superuser reads every folder: the locked one is tried as nobody.
  std::vector<std::string> asNobody;
  if (::geteuid() == 0) {
    if (!std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to run as another user";
    std::filesystem::permissions(root.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_read |
                                                  std::filesystem::perms::others_exec);
    asNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    if (RunKithly({"--version"}, {root.Path(), "/dev/null", "", "", asNobody}).status != 0)
      GTEST_SKIP() << "nobody cannot run the binary here";
  }
  const struct {
    const char* dir;
    const char* reason;
  } cases[] = {
      {"missing", "no such folder"},
      {"plain/sub", "no such folder"},
      {"plain", "not a folder"},
      {"locked", "the folder cannot be read (Permission denied)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    for (std::vector<std::string> args : {std::vector<std::string>{"-C", c.dir}, {"--dir", c.dir, "export", "SMITH"}}) {
      const RunResult r = RunKithly(args, {root.Path(), "/dev/null", "", "", asNobody});
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, std::string("kithly: ") + c.dir + ": " + c.reason + "\n");
    }
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"chart", "SMITH", "1"}}) {
      const RunResult env = RunKithly(args, {root.Path(), "/dev/null", "", c.dir, asNobody});
      EXPECT_EQ(env.status, 2);
      EXPECT_EQ(env.err, std::string("kithly: ") + c.dir + " (KITHLY_DIR): " + c.reason + "\n");
    }
  }
  std::filesystem::permissions(root.File("locked"), std::filesystem::perms::owner_all);
}

// "--" ends the options, for a file or family whose name starts with "-".
TEST_F(CommandLine, TwoDashesEndTheOptions) {
  kithly::test::TempDir dir;
  dir.Write("-in.ged", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n0 TRLR\n");
  RunResult r = RunKithly({"import", "--no-notes", "--", "-in.ged", "-SMITH"}, {dir.Path()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dir.Exists("-SMITH.PER"));
  r = RunKithly({"export", "--", "-SMITH", "-out.ged"}, {dir.Path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find(':')), "Exported family -SMITH to -out.ged");
  r = RunKithly({"chart", "-o", "-chart.svg", "--", "-SMITH", "1"}, {dir.Path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dir.Exists("-chart.svg"));
  dir.Write("-job.prn", "A LINE\r\n");
  r = RunKithly({"render", "--", "-job.prn"}, {dir.Path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "A LINE\n");
}

// A report that cannot reach standard output is a failure, though the work
// was done.
TEST_F(CommandLine, AReportThatCannotBeWrittenFails) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  kithly::test::TempDir dir;
  dir.Write("in.ged", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n0 TRLR\n");
  const std::vector<std::string> commands[] = {
      {"--version"}, {"--help"}, {"import", "in.ged", "SMITH"}, {"export", "SMITH", "out.ged"}, {"export", "SMITH"}};
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0]);
    const RunResult r = RunKithly(args, {dir.Path(), "/dev/null", "/dev/full"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kithly: cannot write to standard output: No space left on device\n");
  }
  EXPECT_TRUE(dir.Exists("out.ged"));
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
