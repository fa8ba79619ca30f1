/*
 * Checks the check command's exit status and exact output on a family KIN that SoundFamily builds.
 * Check runs the command in process over the test program's folder while the family is still open
 * there; the last test runs the built binary instead. The tests start from the sound family and
 * then spoil one file or record, so each finding has a single known cause. Status 0 covers a sound
 * family and plain warnings, 1 covers errors, warnings under --strict and a family that cannot be
 * found, and 2 a wrong command line.
 */
#include "app/check_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/records.h"
#include "tests/support/checked_family.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Disk;
using test::SoundFamily;
using test::TestProgram;

// Shared by the in-process and the binary test, and tied to what SoundFamily builds: a person or
// marriage added there changes this line.
constexpr const char* kSound = "Family KIN is sound: 6 persons, 3 marriages, 2 divorces, 4 note lines.\n";

struct CheckRun {
  int status = -1;
  std::string out, err;
};

std::string Drain(std::FILE* f) {
  std::string s;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

// Runs the command over the test's folder (the family open in its program).
CheckRun Check(TestProgram& t, std::vector<std::string> args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // The command name goes in before the pointers are gathered, because the insertion moves the
  // strings that they lead into.
  args.insert(args.begin(), "check");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  CheckRun r;
  FixedClock clock{"12-20-2026", "10:30:00"};
  r.status = RunCheckCommand({"Usage: kithly\n", "3.0", clock, stdin, out, err, ".", &t.dir.Files()},
                             static_cast<int>(argv.size()), argv.data());
  r.out = Drain(out);
  r.err = Drain(err);
  return r;
}

TEST(CheckCommand, ASoundFamilyGivesTheSummaryAloneAndStatus0) {
  TestProgram t;
  SoundFamily(t);
  // Case and spaces in the name make no difference.
  for (const char* name : {"KIN", "kin", "K I N"}) {
    SCOPED_TRACE(name);
    const CheckRun r = Check(t, {name});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kSound);
    EXPECT_EQ(r.err, "");
  }
  // With no warnings to raise, --strict changes nothing.
  EXPECT_EQ(Check(t, {"--strict", "KIN"}).status, 0);
}

TEST(CheckCommand, ADamagedFamilyGivesALinePerFindingThenTheSummaryAndStatus1) {
  TestProgram t;
  SoundFamily(t);
  // A purpose of 40 characters is followed by person numbers of five characters each: 1, 40 and
  // -2. The first is a person of the family; the other two give one error each.
  t.dir.Write("CLAN.DRI", Fit("THE CLAN", 40) + "1    40   -2   ");
  const CheckRun r = Check(t, {"KIN"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "error: driver CLAN entry 2 names person 40, past the last person (6)\n"
            "error: driver CLAN entry 3 names person -2, which is no person\n"
            "Family KIN: 2 errors, 0 warnings (6 persons, 3 marriages, 2 divorces, 4 note lines).\n");
  EXPECT_EQ(r.err, "");
}

TEST(CheckCommand, WarningsChangeTheStatusOnlyUnderStrict) {
  TestProgram t;
  SoundFamily(t);
  // TOM (3) dies before he is born, and so before his marriage.
  Store& s = t.prog.store;
  ReadDeath(s, 3, s.Death);
  // Only the year changes, yet it breaks two rules: 1920 lies before the birth in 1925 and before
  // the marriage in 1950.
  s.Death.DeathYear = 1920;
  WriteDeath(s, 3, s.Death);
  const std::string out =
      "warning: person 3 died (1920) before being born (05/06/1925)\n"
      "warning: marriage 3 (09/10/1950) is after the death of husband 3 (1920)\n"
      "Family KIN: 0 errors, 2 warnings (6 persons, 3 marriages, 2 divorces, 4 note lines).\n";
  const CheckRun plain = Check(t, {"KIN"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, out);
  // The findings stay the same and only the status differs. The option stands after the name here
  // and before it in the first test, and both orders are accepted.
  const CheckRun strict = Check(t, {"KIN", "--strict"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.out, out);
}

TEST(CheckCommand, AWrongCommandLineIsStatus2AndAFamilyThatIsNotThereStatus1) {
  TestProgram t;
  SoundFamily(t);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // A wrong number of names or an unknown option gives status 2 with the usage; a name that is
  // unusable or not there gives status 1 without it. SIXTEEN LETTERS. is 16 characters long, full
  // stop included.
  const Case cases[] = {
      {{}, 2, "kithly: check takes one family name\nUsage: kithly\n"},
      {{"KIN", "OTHER"}, 2, "kithly: check takes one family name\nUsage: kithly\n"},
      {{"KIN", "--quick"}, 2, "kithly: check does not know '--quick'\nUsage: kithly\n"},
      {{"-s", "KIN"}, 2, "kithly: check does not know '-s'\nUsage: kithly\n"},
      {{"../KIN"}, 1, "kithly: '../KIN' is not a family name\n"},
      {{"SIXTEEN LETTERS."}, 1, "kithly: 'SIXTEEN LETTERS.' is not a family name\n"},
      {{"OTHER"}, 1, "kithly: there is no family OTHER here\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CheckRun r = Check(t, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

// The binary beside the test's own, run in the folder with the family open
// (and locked) in this test's program.
TEST(CheckCommand, TheBinaryChecksAFamilyOpenInAnotherProgram) {
  // Found through the test's own path, so the test does not depend on the folder it is started
  // from.
  const std::string binary = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kithly").string();
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "kithly is not built";
  TestProgram t(Disk::Real);
  SoundFamily(t);
  auto run = [&](const std::string& args) {
    // The command works on the current folder, hence the cd. Its outputs land in the same folder,
    // where t.dir can read them.
    const std::string command = "cd '" + t.dir.Path() + "' && '" + binary + "' check " + args + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // The result of system is a wait status, not an exit code. A run ended by a signal becomes -1,
    // which no check expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("KIN"), 0);
  EXPECT_EQ(t.dir.Read("out.txt"), kSound);
  EXPECT_EQ(t.dir.Read("err.txt"), "");
  EXPECT_EQ(run(""), 2);
  // A search from the end that may only match at position 0 tests how the text begins; the
  // binary's usage goes on after this line.
  EXPECT_EQ(t.dir.Read("err.txt").rfind("kithly: check takes one family name\nUsage: kithly", 0), 0u);
  // A persons index that the flag says is current but lacks a person.
  t.dir.Write("KIN.IXP", t.dir.Read("KIN.IXP").substr(0, 5 * PersonIndexEntry::Length));
  // Five of the six entries are left in the index. This is an error, so the status would be 1
  // without --strict too.
  EXPECT_EQ(run("kin --strict"), 1);
  EXPECT_EQ(t.dir.Read("out.txt").rfind("error: KIN.IXP holds 5 whole entries but PersonCount is 6; option S repairs it\n", 0), 0u);
}

}  // namespace
}  // namespace kithly
