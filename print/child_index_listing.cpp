#include "print/child_index_listing.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/child_index_upkeep.h"
#include "print/print_job.h"
#include "store/family_view.h"
#include "ui/colours.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

constexpr char kTitle[] = "(Print Option Z) - INDEX of Marriages, Children, Divorces";
constexpr char kStopHint[] = "Press any key to stop printing";
constexpr char kFileKinds[] = "File 1 = Marriage, 2 = Child, 3 = Divorce";
constexpr char kColumns[] = "   Count    PId1      YY      MM      DD    File     Rec    PId2";
// Each of the eight columns is a picture of eight "#" signs.
constexpr size_t kColumnWidth = 8, kColumnCount = 8;
constexpr int kHeadingLines = 8;
// Entries are read this many at a time.
constexpr int kChunk = 4096;

void ShowPrinting(Ui& ui) {
  ui.screen.Clear();
  DrawDoubleFrameAt(ui, 10, 15, 10, 70);
  Put(ui, 12, 11, colour::Label, kTitle);
  Put(ui, 13, 25, colour::Number, kStopHint);
  ui.screen.Present();
}

// The page heading: its fixed lines made once for the listing, the page
// number and the date and time for each page.
class PageHeading {
 public:
  void Print(PrintJob& job, Clock& clock, PageCounter& page) const {
    ++page.page;
    job.Line(title_);
    PageNumber(job, page.page);
    job.EndLine();
    job.Line();
    DateTimeLine(job, clock);
    job.Line(tail_);
    page.lines = kHeadingLines;
  }

 private:
  const std::string title_ = std::string(kTitle) + ";";
  // The lines after the date and time as one text: Line ends the last.
  const std::string tail_ = std::string("\r\n") + kFileKinds + "\r\n\r\n" + kColumns + "\r\n";
};

// A value of at most eight places with its sign (a 16-bit field takes six)
// right-aligned in the picture ending at `end`, over blanks already there.
inline void PutValue(char* end, int v) {
  char* at = numbers_detail::DigitsBefore(end, numbers_detail::Magnitude(v));
  if (v < 0) *--at = '-';
}

// The largest count an eight-place picture holds.
constexpr int kWidestCount = 99999999;
// A line of eight columns and its CR LF.
constexpr size_t kLineBytes = kColumnCount * kColumnWidth + 2;
// Lines are made this many at a time into a block sent whole.
constexpr int kBlockLines = 64;

// Entry line n made in place at `at`, with its CR LF: the count and the
// entry's fields, each as its eight-place picture. The count is at most
// kWidestCount.
void MakeEntryLine(char* at, int n, const uint8_t* bytes) {
  std::memset(at, ' ', kLineBytes - 2);
  PutValue(at + kColumnWidth, n);
  ChildIndexEntry e;
  DecodeInto(bytes, e);
  const int16_t fields[] = {e.PId1, e.Year, e.Month, e.Day, e.FileKind, e.RecordNumber, e.PId2};
  for (size_t i = 0; i < std::size(fields); ++i) PutValue(at + (i + 2) * kColumnWidth, fields[i]);
  at[kLineBytes - 2] = '\r';
  at[kLineBytes - 1] = '\n';
}

// A line made picture by picture, for a count too wide for its column.
void WideEntryLine(PrintJob& job, int n, const uint8_t* bytes) {
  ChildIndexEntry e;
  DecodeInto(bytes, e);
  for (long v : {long{n}, long{e.PId1}, long{e.Year}, long{e.Month}, long{e.Day}, long{e.FileKind},
                 long{e.RecordNumber}, long{e.PId2}})
    job.AddPicture(kColumnWidth, v);
  job.EndLine();
}

// Lines made in place and sent together: Line ends the last of them, as it
// would end each one sent on its own.
class LineBlock {
 public:
  char* Next() { return bytes_ + lines_++ * kLineBytes; }
  bool Full() const { return lines_ == kBlockLines; }
  void Send(PrintJob& job) {
    if (lines_ == 0) return;
    job.Line({bytes_, lines_ * kLineBytes - 2});
    lines_ = 0;
  }

 private:
  char bytes_[kBlockLines * kLineBytes];
  size_t lines_ = 0;
};

}  // namespace

void PrintChildIndexListing(Program& prog) {
  UseCurrentChildIndex(prog);
  const FamilyView family(prog.store);
  ShowPrinting(prog.ui);
  family.ReadCounts();
  const int count = family.ChildIndexEnd();
  const int pageLines = PageLines(prog);
  PrintJob job(prog);
  PageCounter page;
  const PageHeading heading;
  heading.Print(job, prog.ui.clock, page);
  std::vector<uint8_t> chunk(static_cast<size_t>(kChunk) * ChildIndexEntry::Length);
  LineBlock block;
  for (int first = 1; first <= count && !job.Cancelled(); first += kChunk) {
    const int n = std::min(kChunk, count - first + 1);
    family.ReadChildEntryBytes(first, n, chunk.data());
    for (int i = 0; i < n; ++i) {
      const uint8_t* bytes = chunk.data() + static_cast<size_t>(i) * ChildIndexEntry::Length;
      if (first + i <= kWidestCount) {
        MakeEntryLine(block.Next(), first + i, bytes);
      } else {
        block.Send(job);
        WideEntryLine(job, first + i, bytes);
      }
      const bool stop = job.StopKeyPressed();
      const bool pageFull = page.Count(1, pageLines);
      if (stop || pageFull || block.Full()) block.Send(job);
      if (stop) {
        job.Finish();
        return;
      }
      if (pageFull) {
        job.FormFeed();
        heading.Print(job, prog.ui.clock, page);
      }
    }
    block.Send(job);
  }
  job.Finish();
}

}  // namespace kithly
