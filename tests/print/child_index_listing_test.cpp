/*
 * These tests write index entries with known values straight into a family's store, run the
 * listing once and compare the printer's bytes, split into lines, with lines built here by
 * separate, simpler code. Stored count, current flag and page length are set before the print
 * call, since they steer what it prints. The expected output follows one pattern: a heading, one
 * line per entry, a form feed and a new heading at each page break, and a last form feed. Small
 * hand-made cases come first, then the largest index and random data.
 */
#include "print/child_index_listing.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "store/store.h"
#include "tests/support/family_fixture.h"
#include "tests/support/printed_lines.h"
#include "tests/support/test_program.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

using test::PrintedLines;
using test::TestProgram;

// Page 1 as nine lines. Index 1 holds the page number, which is the one line that differs on later
// pages.
const std::vector<std::string> kHeading = {
    "(Print Option Z) - INDEX of Marriages, Children, Divorces;",
    std::string(69, ' ') + "Page 1 ",
    "",
    std::string(14, ' ') + "Date: 12-20-2026" + std::string(12, ' ') + "Time: 10:30:00",
    "",
    "File 1 = Marriage, 2 = Child, 3 = Divorce",
    "",
    "   Count    PId1      YY      MM      DD    File     Rec    PId2",
    "",
};

// A family of `n` children-index entries written straight into the index,
// marked current so that the listing takes them as they are.
void WriteEntries(TestProgram& t, int n) {
  t.OpenFamily();
  Store& s = t.prog.store;
  for (int i = 1; i <= n; ++i) {
    ChildIndexEntry e;
    e.PId1 = static_cast<int16_t>(i);
    e.Year = 1900;
    e.Month = 3;
    e.Day = 4;
    e.FileKind = 2;
    // At i = 65535 the sum 65536 no longer fits and is stored as 0, while PId1 becomes -1.
    e.RecordNumber = static_cast<int16_t>(i + 1);
    e.PId2 = -7;
    WriteRecord(s.files->IXC, i, e);
  }
  s.Counts.SetChildEntries(n);
  WriteCounts(s);
  s.Sort.ChildIndexCurrent = 1;
  WriteSort(s);
}

// Expected line for entry n of WriteEntries. It does not wrap to 16 bits, so it matches the stored
// fields only up to n = 32766, where n + 1 is still 32767.
std::string EntryLine(int n) {
  auto pic = [](long v) {
    std::string d = std::to_string(v);
    // The subtraction is unsigned, so v must take at most eight characters, sign included.
    return std::string(8 - d.size(), ' ') + d;
  };
  return pic(n) + pic(n) + pic(1900) + pic(3) + pic(4) + pic(2) + pic(n + 1) + pic(-7);
}

std::vector<std::string> Heading(int page) {
  std::vector<std::string> h = kHeading;
  h[1] = std::string(69, ' ') + "Page " + std::to_string(page) + " ";
  return h;
}

TEST(ChildIndexListing, AnEmptyIndexPrintsOneHeadingAndAFormFeed) {
  TestProgram t;
  WriteEntries(t, 0);
  PrintChildIndexListing(t.prog);
  std::vector<std::string> expected = kHeading;
  expected.push_back("\x0c");
  EXPECT_EQ(PrintedLines(t.printer.Bytes()), expected);
  // The screen shows the heading's first 57 characters, without the closing semicolon.
  EXPECT_EQ(t.Row(12).substr(10, 57), "(Print Option Z) - INDEX of Marriages, Children, Divorces");
  EXPECT_EQ(t.Row(13).substr(24, 30), "Press any key to stop printing");
}

TEST(ChildIndexListing, PagesOf49EntriesWith56LinesAndOnePageWithout) {
  for (int pageLines : {56, 0, -3}) {
    SCOPED_TRACE(pageLines);
    TestProgram t;
    WriteEntries(t, 100);
    t.prog.shell.PageLinesInUse = static_cast<int16_t>(pageLines);
    PrintChildIndexListing(t.prog);
    std::vector<std::string> expected = Heading(1);
    for (int n = 1; n <= 100; ++n) {
      expected.push_back(EntryLine(n));
      // With 56 page lines the breaks fall after entries 49 and 98, so page 3 holds entries 99 and
      // 100. Zero and negative lengths give one long page.
      if (pageLines > 0 && n % 49 == 0) {
        expected.push_back("\x0c");
        for (const std::string& line : Heading(n / 49 + 1)) expected.push_back(line);
      }
    }
    expected.push_back("\x0c");
    EXPECT_EQ(PrintedLines(t.printer.Bytes()), expected);
  }
}

TEST(ChildIndexListing, AKeyEndsTheListingAfterTheCurrentLineWithAFormFeed) {
  TestProgram t;
  WriteEntries(t, 10);
  // The key is already waiting when printing starts, yet entry 1 is still expected.
  t.keys.Press(key::Down);  // a whole extended key
  PrintChildIndexListing(t.prog);
  std::vector<std::string> expected = kHeading;
  expected.push_back(EntryLine(1));
  expected.push_back("\x0c");
  EXPECT_EQ(PrintedLines(t.printer.Bytes()), expected);
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(t.printer.Jobs(), 1);
}

TEST(ChildIndexListing, ACountPastTheIndexFileStopsAtItsEnd) {
  TestProgram t;
  WriteEntries(t, 3);
  t.prog.store.Counts.SetChildEntries(60000);
  WriteCounts(t.prog.store);
  PrintChildIndexListing(t.prog);
  const auto lines = PrintedLines(t.printer.Bytes());
  // Three entries and the form feed make the four lines after the heading.
  ASSERT_EQ(lines.size(), kHeading.size() + 4);
  EXPECT_EQ(lines[kHeading.size() + 2], EntryLine(3));
}

TEST(ChildIndexListing, AnIndexOf65535EntriesIsListedWhole) {
  TestProgram t;
  WriteEntries(t, 65535);
  PrintChildIndexListing(t.prog);
  const auto lines = PrintedLines(t.printer.Bytes());
  // 65535 entry lines plus the form feed, under a single heading.
  ASSERT_EQ(lines.size(), kHeading.size() + 65536);
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 16), "   65535      -1");  // Id 65535 as a 16-bit Id
}

// The lines made in place against each field's picture made the plain way,
// over random entries (every 16-bit value, the ends of the range often) and
// page lengths from one entry a page to none, so that pages, blocks of lines
// and chunks of entries end at every place relative to each other.
TEST(ChildIndexListing, LinesMadeInPlaceMatchThePlainPicturesOverRandomEntries) {
  // A fixed seed repeats the same entries on each run, so a failure can be reproduced.
  std::mt19937 rng(21);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto value = [&]() -> int16_t {
    switch (pick(0, 3)) {
      case 0: return static_cast<int16_t>(pick(-32768, -32760));
      case 1: return static_cast<int16_t>(pick(32760, 32767));
      case 2: return static_cast<int16_t>(pick(-12, 12));
      default: return static_cast<int16_t>(pick(-32768, 32767));
    }
  };
  for (int pageLines : {8, 9, 56, 73, 0}) {
    SCOPED_TRACE(pageLines);
    TestProgram t;
    t.OpenFamily();
    Store& s = t.prog.store;
    const int n = pick(4090, 8300);
    // Slot 0 stays unused so that an index here equals the record number in the file.
    std::vector<ChildIndexEntry> entries(static_cast<size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
      ChildIndexEntry& e = entries[static_cast<size_t>(i)];
      for (int16_t* field : {&e.PId1, &e.Year, &e.Month, &e.Day, &e.FileKind, &e.RecordNumber, &e.PId2}) *field = value();
      WriteRecord(s.files->IXC, i, e);
    }
    s.Counts.SetChildEntries(n);
    WriteCounts(s);
    s.Sort.ChildIndexCurrent = 1;
    WriteSort(s);
    t.prog.shell.PageLinesInUse = static_cast<int16_t>(pageLines);
    PrintChildIndexListing(t.prog);
    std::vector<std::string> expected = Heading(1);
    // For 56 this gives 49: 8 + 49 = 57 is the first count past the page length. For 8 it gives 1,
    // so even the last entry is followed by a fresh heading. For 0 it is -7, which the pageLines
    // test below keeps out of the modulo.
    const int perPage = pageLines - 7;  // the heading counts as eight lines
    for (int i = 1; i <= n; ++i) {
      const ChildIndexEntry& e = entries[static_cast<size_t>(i)];
      std::string line;
      for (long v : {long{i}, long{e.PId1}, long{e.Year}, long{e.Month}, long{e.Day}, long{e.FileKind},
                     long{e.RecordNumber}, long{e.PId2}})
        AppendPicture(line, 8, v);
      expected.push_back(line);
      if (pageLines > 0 && i % perPage == 0) {
        expected.push_back("\x0c");
        for (const std::string& h : Heading(i / perPage + 1)) expected.push_back(h);
      }
    }
    expected.push_back("\x0c");
    const auto lines = PrintedLines(t.printer.Bytes());
    // Equal sizes must hold first, because the loop indexes both lists by the same i.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]) << i;
  }
}

}  // namespace
}  // namespace kithly
