#include "print/child_index_listing.h"

#include <algorithm>
#include <iterator>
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
// Each column is a picture of eight "#" signs.
constexpr size_t kColumnWidth = 8;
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

void PageHeading(PrintJob& job, Clock& clock, PageCounter& page) {
  ++page.page;
  job.Line(std::string(kTitle) + ";");
  PageNumber(job, page.page);
  job.EndLine();
  job.Line();
  DateTimeLine(job, clock);
  job.Line();
  job.Line(kFileKinds);
  job.Line();
  job.Line(kColumns);
  job.Line();
  page.lines = kHeadingLines;
}

// The line is made in place and added whole; a number too wide for its
// column (a count past eight places) makes it picture by picture.
void EntryLine(PrintJob& job, int n, const ChildIndexEntry& e) {
  const long values[] = {n, e.PId1, e.Year, e.Month, e.Day, e.FileKind, e.RecordNumber, e.PId2};
  constexpr size_t kColumns = std::size(values);
  char line[kColumns * kColumnWidth];
  bool fits = true;
  for (size_t i = 0; i < kColumns && fits; ++i) fits = FillPicture(line + (i + 1) * kColumnWidth, kColumnWidth, values[i]);
  if (fits) {
    job.Line({line, sizeof line});
    return;
  }
  for (long v : values) job.AddPicture(kColumnWidth, v);
  job.EndLine();
}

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
  PageHeading(job, prog.ui.clock, page);
  std::vector<uint8_t> chunk(static_cast<size_t>(kChunk) * ChildIndexEntry::Length);
  ChildIndexEntry entry;
  for (int first = 1; first <= count && !job.Cancelled(); first += kChunk) {
    const int n = std::min(kChunk, count - first + 1);
    family.ReadChildEntryBytes(first, n, chunk.data());
    for (int i = 0; i < n; ++i) {
      DecodeInto(chunk.data() + static_cast<size_t>(i) * ChildIndexEntry::Length, entry);
      EntryLine(job, first + i, entry);
      if (job.StopKeyPressed()) {
        job.Finish();
        return;
      }
      if (page.Count(1, pageLines)) {
        job.FormFeed();
        PageHeading(job, prog.ui.clock, page);
      }
    }
  }
  job.Finish();
}

}  // namespace kithly
