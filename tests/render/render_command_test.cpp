/*
 * Runs the render command inside the test process and checks its exit status, its two output
 * streams and the files it writes. The fixture's Render puts temporary files in place of the
 * standard streams, builds the argument list and hands over a fixed clock and a temporary folder,
 * so a run depends on nothing outside the test. The last test calls the functions that number
 * output names and fill in time fields directly.
 */
#include "render/command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "render/output_name.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

// One page of three lines, the second empty and the third bold. ESC F stands alone before the form
// feed, where it adds no line.
const std::string kJob = "KITHLY from Brackenhill Software\r\n\r\n\x1b" "EM\x81LLER, ANNE\r\n\x1b" "F\x0c\r\n";

struct Outcome {
  // No test expects -1.
  int status = -1;
  std::string out, err;
};

// Reads all of f from its start, wherever writing left the position, and closes it, so f must not
// be used afterwards.
std::string Drain(std::FILE* f) {
  std::string bytes;
  std::rewind(f);
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

// The test framework builds a new fixture for each test, so files and clock changes do not carry
// over from one test to the next.
struct RenderCommand : ::testing::Test {
  test::TempDir dir;
  // The date is month, day, year: this one is expanded to 20261220 in file names.
  FixedClock clock{"12-20-2026", "10:30:00"};

  Outcome Render(std::vector<std::string> args, const std::string& input = "") {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    // Writing left the position at the end, where the command would find no input.
    std::rewind(in);
    // Takes the first place in the argument list. It must go in before the pointers below are
    // taken, because inserting moves the strings.
    args.insert(args.begin(), "render");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Outcome r;
    // The folder lets relative names such as job.prn lead into the test's own directory.
    r.status = RunRenderCommand({"usage\n", "3.0", clock, in, out, err, dir.Path()}, static_cast<int>(argv.size()),
                                argv.data());
    std::fclose(in);
    r.out = Drain(out);
    r.err = Drain(err);
    return r;
  }
};

TEST_F(RenderCommand, StandardInputBecomesUtf8TextOnStandardOutput) {
  const Outcome r = Render({}, kJob + "page two\r\n\x0c\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "KITHLY from Brackenhill Software\n\nM\u00fcLLER, ANNE\n\fpage two\n");
  EXPECT_EQ(r.err, "");
}

// An option wins over the ending of the name: --text with d.pdf writes text. Without an option the
// ending decides, in capitals or not.
TEST_F(RenderCommand, TheFormIsTheOptionsElseTheOutputNamesEnding) {
  dir.Write("job.prn", kJob);
  const struct {
    std::vector<std::string> args;
    const char* file;
    bool pdf;
  } cases[] = {
      {{"-o", "a.pdf", "job.prn"}, "a.pdf", true},
      {{"-o", "b.PDF", "job.prn"}, "b.PDF", true},
      {{"-o", "c.txt", "job.prn"}, "c.txt", false},
      {{"--text", "-o", "d.pdf", "job.prn"}, "d.pdf", false},
      {{"--pdf", "-o", "e.txt", "job.prn"}, "e.txt", true},
      {{"--pdf", "--paper", "letter", "-o", "f.pdf", "job.prn"}, "f.pdf", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Render(c.args).status, 0);
    const std::string bytes = dir.Read(c.file);
    EXPECT_EQ(bytes.starts_with("%PDF-"), c.pdf);
    if (c.pdf) {
      EXPECT_EQ(test::PdfPageLines(bytes), (std::vector<std::vector<std::string>>{
                                               {"KITHLY from Brackenhill Software", "M\u00fcLLER, ANNE"}}));
      // Only the last case has --paper in this place; each case has at least three arguments, so
      // the index is valid.
      if (c.args[1] == "--paper") {
        EXPECT_EQ(test::PdfPageSize(bytes), "612 x 792");
      }
    } else {
      EXPECT_EQ(bytes, "KITHLY from Brackenhill Software\n\nM\u00fcLLER, ANNE\n");
    }
  }
  const Outcome toStdout = Render({"--pdf", "--paper", "a4", "job.prn"});
  EXPECT_EQ(test::PdfPageSize(toStdout.out), "595 x 842");
}

TEST_F(RenderCommand, TimeFieldsNameEachJobAndATakenNameIsNumberedNotOverwritten) {
  // The folder has to exist first: the command fails on a missing one, as the table of errors
  // below shows.
  std::filesystem::create_directory(dir.File("prints"));
  const std::string pattern = "prints/kithly-%Y%m%d-%H%M%S.txt";
  EXPECT_EQ(Render({"-o", pattern}, "first\r\n").status, 0);
  EXPECT_EQ(Render({"-o", pattern}, "second\r\n").status, 0);
  EXPECT_EQ(Render({"-o", pattern}, "third\r\n").status, 0);
  EXPECT_EQ(dir.Read("prints/kithly-20261220-103000.txt"), "first\n");
  EXPECT_EQ(dir.Read("prints/kithly-20261220-103000-2.txt"), "second\n");
  EXPECT_EQ(dir.Read("prints/kithly-20261220-103000-3.txt"), "third\n");
  // A new time gives a name that is still free, so no number is added.
  clock.Set("01-02-2027", "08:09:10");
  EXPECT_EQ(Render({"-o", pattern}, "next\r\n").status, 0);
  EXPECT_EQ(dir.Read("prints/kithly-20270102-080910.txt"), "next\n");
}

// Status 2 stands for a wrong command line, status 1 for a file that cannot be read or written.
TEST_F(RenderCommand, WrongCommandLinesAndUnreadableInputFail) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"--pdf", "--text"}, 2, "render takes --pdf or --text, not both"},
      {{"--paper", "legal"}, 2, "--paper takes a4 or letter, not 'legal'"},
      {{"--paper"}, 2, "--paper takes a4 or letter"},
      {{"-o"}, 2, "-o takes a file name"},
      {{"--color"}, 2, "render does not know '--color'"},
      {{"a.prn", "b.prn"}, 2, "render reads one printer stream"},
      {{"missing.prn"}, 1, "cannot read missing.prn: No such file or directory"},
      {{"-o", "no/such/folder/x.pdf"}, 1, "cannot write no/such/folder/x.pdf: No such file or directory"},
  };
  for (const auto& c : cases) {
    const Outcome r = Render(c.args);
    EXPECT_EQ(r.status, c.status) << c.message;
    // Only the first line is compared, so more text may follow the message.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("kithly: ") + c.message);
    EXPECT_EQ(r.out, "");
  }
}

// The number goes before the last dot of the last part of the path. A dot in a folder name does
// not count, nor does one that starts the name.
TEST(OutputName, NumbersGoBeforeTheExtensionOfTheLastName) {
  const std::pair<const char*, const char*> cases[] = {
      {"a/job.pdf", "a/job-2.pdf"}, {"job", "job-2"}, {".hidden", ".hidden-2"},
      {"dir.x/job", "dir.x/job-2"}, {"job.tar.gz", "job.tar-2.gz"},
  };
  for (const auto& [name, second] : cases) {
    // Number 1 leaves the name as it is, which is why the first file of a series carries no
    // number.
    EXPECT_EQ(NumberedName(name, 1), name);
    EXPECT_EQ(NumberedName(name, 2), second);
  }
  EXPECT_EQ(ExpandTimeFields("plain.pdf", ClockTime("12-20-2026", "10:30:00")), "plain.pdf");
  EXPECT_EQ(ExpandTimeFields("%a %Y-%m-%d %H.%M.%S %%", ClockTime("12-20-2026", "10:30:05")),
            "Sun 2026-12-20 10.30.05 %");
}

}  // namespace
}  // namespace kithly
