#include "print/print_job.h"

#include <gtest/gtest.h>
#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "store/record_codec.h"
#include "tests/support/printed_lines.h"
#include "tests/support/test_program.h"
#include "ui/dates.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

using test::PrintedLines;
using test::TestProgram;

TEST(PrintZones, TheNextZoneStartLiesAfterThePosition) {
  struct Case {
    int column, next;
  };
  for (const Case c : {Case{1, 15}, Case{2, 15}, Case{14, 15}, Case{15, 29}, Case{28, 29}, Case{29, 43},
                       Case{30, 43}, Case{57, 71}, Case{70, 71}, Case{71, 85}, Case{0, 1}}) {
    EXPECT_EQ(NextZoneStart(c.column), c.next) << c.column;
  }
}

TEST(PrintJobLines, LinesZonesEmphasisAndFormFeedsMakeTheseBytes) {
  TestProgram t;
  {
    PrintJob job(t.prog);
    job.At(1, std::string(28, 'x')).Zone().Add("Z");  // 28 characters: the next item is at 43
    job.EndLine();
    job.Add("ab").Zone().Add("c").At(20, "d").At(3, "e");  // a passed column follows on
    job.EndLine();
    job.Emphasize().Add("Bold");
    job.EndLine();
    job.Line("plain");
    job.Emphasize().Line("one");
    job.Emphasize().Line("two");
    job.Line();
    job.Add("open line");
    job.FormFeed();  // ends the open line
    job.FormFeed();
    job.Finish();
  }
  const std::string expected = std::string(28, 'x') + std::string(14, ' ') + "Z\r\n" +
                               "ab" + std::string(12, ' ') + "c    de\r\n" +
                               "\x1b" "EBold\r\n" +
                               "\x1b" "Fplain\r\n" +
                               "\x1b" "Eone\r\n" +
                               "\x1b" "F\x1b" "Etwo\r\n" +
                               "\x1b" "F\r\n" +
                               "open line\x0c\r\n" +
                               "\x0c\r\n" +
                               "\x0c\r\n";  // the job's own form-feed line
  EXPECT_EQ(t.printer.Bytes(), expected);
  EXPECT_EQ(t.printer.Jobs(), 1);
}

// A flush sends the lines ended and keeps the open line, with its codes,
// whose columns still count from its first character of text; emphasis
// asked for after some text still goes before the text.
TEST(PrintJobLines, AFlushInTheMiddleOfALineSendsOnlyTheLinesEnded) {
  TestProgram t;
  {
    PrintJob job(t.prog);
    job.Emphasize().Line("one");
    job.Add("ab");
    job.Emphasize();
    job.Flush();
    EXPECT_EQ(t.printer.Bytes(), "\x1b" "Eone\r\n");
    EXPECT_EQ(job.Column(), 3);
    job.Zone().Add("c");
    job.Flush();
    job.EndLine();
    job.Finish();
  }
  EXPECT_EQ(t.printer.Bytes(), "\x1b" "Eone\r\n"
                               "\x1b" "F\x1b" "Eab" + std::string(12, ' ') + "c\r\n" +
                               "\x1b" "F\x0c\r\n");
}

// Lines far longer than a piece sent at a time, among short ones, made of
// many pieces and emphasized after their text: each is sent whole and in
// order.
TEST(PrintJobLines, LinesLongerThanAPieceAreSentWhole) {
  TestProgram t;
  std::string want;
  {
    PrintJob job(t.prog);
    std::mt19937 rng(5);
    for (int line = 0; line < 40; ++line) {
      const int pieces = std::uniform_int_distribution<int>(0, 9000)(rng);
      std::string text;
      for (int k = 0; k < pieces; ++k) {
        const std::string piece(static_cast<size_t>(k % 23), static_cast<char>('a' + k % 26));
        job.Add(piece);
        text += piece;
      }
      if (line % 3 == 0) job.Emphasize();
      job.EndLine();
      want += (line % 3 == 1 ? "\x1b" "F" : "") + std::string(line % 3 == 0 ? "\x1b" "E" : "") + text + "\r\n";
    }
    job.Finish();
  }
  want += "\x1b" "F\x0c\r\n";  // after the emphasized last line
  EXPECT_EQ(t.printer.Bytes(), want);
}

// The fields written straight into the line make the bytes that Add of
// the plain texts makes, each also as the first item after an emphasized
// line (whose switch-off code goes first).
TEST(PrintJobLines, FieldsWrittenIntoTheLineMatchTheirTexts) {
  std::mt19937 rng(5);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto print = [](bool direct, const std::vector<int>& v, const std::string& text) {
    TestProgram t;
    PrintJob job(t.prog);
    for (size_t i = 0; i + 5 <= v.size(); i += 5) {
      if (v[i] % 3 == 0) job.Emphasize().Line("E");
      const size_t width = static_cast<size_t>(v[i + 1]);
      const std::string_view cut = std::string_view(text).substr(0, static_cast<size_t>(v[i + 2]));
      if (direct) {
        job.AddPicture(width, v[i + 3]).AddFit(cut, width).AddDate(v[i + 3], v[i + 4], v[i]).AddNumber(v[i + 4]);
      } else {
        job.Add(Picture(std::string(width, '#'), v[i + 3])).Add(Fit(std::string(cut), width));
        job.Add(DateTextOf(v[i + 3], v[i + 4], v[i])).Add(BareNumber(v[i + 4]));
      }
      job.EndLine();
    }
    job.Finish();
    return t.printer.Bytes();
  };
  const std::string text = "ADAMS JOHN QUINCY        ";
  for (int round = 0; round < 50; ++round) {
    std::vector<int> v;
    for (int i = 0; i < 40; ++i)
      v.insert(v.end(), {pick(-40000, 40000), pick(0, 12), pick(0, static_cast<int>(text.size())),
                         pick(-40000, 40000), pick(-20, 40)});
    ASSERT_EQ(print(true, v, text), print(false, v, text)) << round;
  }
}

TEST(PrintJobLines, AnOpenLineIsEndedBeforeTheClosingFormFeed) {
  TestProgram t;
  {
    PrintJob job(t.prog);
    job.Add("last");
    job.Finish();
  }
  EXPECT_EQ(t.printer.Bytes(), "last\r\n\x0c\r\n");
}

TEST(PrintJobLines, PageLinesCountsANegativeSettingAsNoBreaks) {
  TestProgram t;
  for (int setting : {-5, 0, 56}) {
    t.prog.shell.PageLinesInUse = static_cast<int16_t>(setting);
    EXPECT_EQ(PageLines(t.prog), setting < 0 ? 0 : setting);
  }
  PageCounter counter;
  EXPECT_FALSE(counter.Count(3, 0));
  EXPECT_EQ(counter.lines, 0);
  counter.lines = 55;
  EXPECT_FALSE(counter.Count(1, 56));
  EXPECT_TRUE(counter.Count(1, 56));
}

// A long job goes out in large pieces; printer faults in the middle of it,
// with part of a piece taken, leave every line printed exactly once.
TEST(PrintJobLines, FaultsInTheMiddleOfAJobNeitherLoseNorRepeatALine) {
  TestProgram t;
  std::string expected;
  t.printer.FailSends(ENXIO, 3, 1000);  // each failing send takes its first 1000 bytes
  for (int i = 0; i < 3; ++i) t.keys.Press('x');
  {
    PrintJob job(t.prog);
    for (int i = 1; i <= 20000; ++i) {
      const std::string text = "line " + std::to_string(i);
      job.Line(text);
      expected += text + "\r\n";
    }
    job.Finish();
  }
  expected += "\x0c\r\n";
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(t.printer.Bytes(), expected);
}

TEST(PrintJobLines, AJobLeftEarlyStillEndsTheDiskFileOutput) {
  TestProgram t;
  int handle = -1;
  ASSERT_EQ(t.files.Open("OUT.TXT", handle), 0);
  t.prog.printing.StartFileOutput(std::make_unique<FilePrinter>(t.files, handle, 0));
  {
    PrintJob job(t.prog);
    job.Line("never finished");
  }
  EXPECT_FALSE(t.prog.printing.ToFile());
  {
    PrintJob job(t.prog);
    job.Line("to the printer");
    job.Finish();
  }
  EXPECT_EQ(t.printer.Bytes(), "to the printer\r\n\x0c\r\n");
  EXPECT_EQ(t.dir.Read("OUT.TXT"), "");
}

// A job that ends after its last line, left early, is abandoned but leaves
// the disk-file output and the settings' PrintToFile byte as they were.
TEST(PrintJobLines, AJobEndingAfterItsLastLineLeftEarlyKeepsTheFileOutput) {
  TestProgram t;
  int handle = -1;
  ASSERT_EQ(t.files.Open("OUT.TXT", handle), 0);
  t.prog.printing.StartFileOutput(std::make_unique<FilePrinter>(t.files, handle, 0));
  {
    PrintJob job(t.prog, JobEnd::LastLine);
    job.Line("never finished");
  }
  EXPECT_TRUE(t.prog.printing.ToFile());
  EXPECT_EQ(t.prog.store.Settings.PrintToFile, "F");
  EXPECT_EQ(t.dir.Read("OUT.TXT"), "");
}

TEST(PrintJobLines, ADiskFullInTheMiddleOfAFileJobIsRetriedInPlace) {
  TestProgram t;
  t.dir.Write("OUT.TXT", "before\r\n");
  int handle = -1;
  ASSERT_EQ(t.files.Open("OUT.TXT", handle), 0);
  t.prog.printing.StartFileOutput(std::make_unique<FilePrinter>(t.files, handle, 8));
  std::string expected = "before\r\n";
  t.keys.Press('x');
  {
    PrintJob job(t.prog);
    for (int i = 1; i <= 10000; ++i) {
      job.Line("entry " + std::to_string(i));
      expected += "entry " + std::to_string(i) + "\r\n";
      if (i == 9000) t.files.FailWrites(ENOSPC);
    }
    job.Finish();
  }
  expected += "\x0c\r\n";
  EXPECT_EQ(t.prog.errors.LastCode(), err::DiskFull);
  EXPECT_EQ(t.dir.Read("OUT.TXT"), expected);
  EXPECT_FALSE(t.prog.printing.ToFile());
  EXPECT_TRUE(t.printer.Bytes().empty());
}

TEST(PrintJobLines, TheStopKeyTakesAWholeKeyAndWaitsForNone) {
  TestProgram t;
  {
    PrintJob job(t.prog);
    t.keys.Press(key::Up);
    EXPECT_TRUE(job.StopKeyPressed());  // the first poll of a job always asks
    EXPECT_EQ(t.keys.Pending(), 0u);
    job.Finish();
  }
  {
    PrintJob job(t.prog);
    t.keys.Pause();
    t.keys.Press('x');
    EXPECT_FALSE(job.StopKeyPressed());  // typed after the job
    EXPECT_EQ(t.keys.Pending(), 2u);
    job.Finish();
  }
  {
    // A key typed later is seen once the poll interval has passed.
    TestProgram later;
    PrintJob job(later.prog);
    EXPECT_FALSE(job.StopKeyPressed());
    later.keys.Press('y');
    const auto start = std::chrono::steady_clock::now();
    bool stopped = false;
    while (!stopped && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
      stopped = job.StopKeyPressed();
    EXPECT_TRUE(stopped);
    job.Finish();
  }
}

TEST(PrintHeadings, TheProgramTitleAndTheDateLine) {
  TestProgram t;
  {
    PrintJob job(t.prog);
    ProgramTitle(job, "SMITH");
    job.At(70, "Page 1 ");
    job.EndLine();
    DateTimeLine(job, t.clock);
    job.Finish();
  }
  const auto lines = PrintedLines(t.printer.Bytes());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "KITHLY from Brackenhill Software" + std::string(10, ' ') + "SMITH Family" +
                          std::string(15, ' ') + "Page 1 ");
  EXPECT_EQ(lines[1], std::string(14, ' ') + "Date: 12-20-2026" + std::string(12, ' ') + "Time: 10:30:00");
}

}  // namespace
}  // namespace kithly
