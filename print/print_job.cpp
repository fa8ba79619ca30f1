/*
 * Builds printed lines in one growing buffer and passes them on once 64 KB has gathered, or when
 * Flush is called. The first piece put on a line opens it, and EndLine closes it and hands its
 * emphasis on for the next line to switch off. Finish sends the rest; without it the destructor
 * abandons the job.
 */
#include "print/print_job.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "ui/dates.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kFormFeed = '\x0c';
constexpr char kEmphasisOn[] = "\x1b" "E";
constexpr char kEmphasisOff[] = "\x1b" "F";
constexpr size_t kSendSize = 64 * 1024;
constexpr int kZoneWidth = 14;
constexpr auto kPollInterval = std::chrono::milliseconds(5);
constexpr int kCallsPerClockRead = 16;

}  // namespace

// Room comes before the pointer is fetched, because growing replaces the storage. The text must
// therefore not lie in this buffer, and at must not exceed the size.
void PrintBuffer::Insert(size_t at, std::string_view text) {
  Room(text.size());
  char* const p = bytes_.get();
  std::memmove(p + at + text.size(), p + at, size_ - at);
  std::memcpy(p + at, text.data(), text.size());
  size_ += text.size();
}

void PrintBuffer::EraseFront(size_t n) {
  std::memmove(bytes_.get(), bytes_.get() + n, size_ - n);
  size_ -= n;
}

void PrintBuffer::Grow(size_t n) {
  // Room for a whole piece to send and the line that passes its size.
  const size_t capacity = std::max({size_ + n, 2 * capacity_, kSendSize + 4096});
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_);
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

int NextZoneStart(int column) {
  if (column < 1) return 1;
  // Columns 1 to 14 give 15, and column 15 gives (14 / 14 + 1) * 14 + 1 = 29.
  return ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1;
}

int PageLines(const Program& prog) { return prog.shell.PageLinesInUse < 0 ? 0 : prog.shell.PageLinesInUse; }

PrintJob::PrintJob(Program& prog, JobEnd end) : prog_(prog), end_(end) {}

PrintJob::~PrintJob() {
  if (finished_) return;
  prog_.printing.AbandonJob();
  if (end_ == JobEnd::FormFeed) prog_.printing.EndFileOutput();
}

void PrintJob::OpenLine() {
  open_ = true;
  lineStart_ = out_.Size();
  if (emphasisOn_) out_.Append(kEmphasisOff);
  emphasisOn_ = false;
  // Columns are counted from here, after the ESC F, so a line that begins with the code still
  // starts at column 1.
  lineText_ = out_.Size();
}

PrintJob& PrintJob::At(int column, std::string_view text) {
  StartLine();
  if (column > Column()) out_.AppendBlanks(static_cast<size_t>(column - Column()));
  out_.Append(text);
  return *this;
}

PrintJob& PrintJob::AddPicture(size_t width, long n) {
  StartLine();
  // Made in place; a number too wide for its picture as AppendPicture
  // shows it.
  if (FillPicture(out_.End(width) + width, width, n)) {
    out_.Extend(width);
    return *this;
  }
  scratch_.clear();
  AppendPicture(scratch_, width, n);
  out_.Append(scratch_);
  return *this;
}

PrintJob& PrintJob::AddDate(int month, int day, int year) {
  StartLine();
  scratch_.clear();
  AppendDateText(scratch_, month, day, year);
  out_.Append(scratch_);
  return *this;
}

PrintJob& PrintJob::AddNumber(long n) {
  StartLine();
  scratch_.clear();
  AppendBareNumber(scratch_, n);
  out_.Append(scratch_);
  return *this;
}

PrintJob& PrintJob::Zone() { return At(NextZoneStart(Column()), {}); }

PrintJob& PrintJob::Emphasize() {
  StartLine();
  // After the line's other codes, before its text.
  out_.Insert(lineText_, kEmphasisOn);
  // The array size includes the closing NUL, hence the minus 1. Moving the text start by those two
  // bytes keeps Column unchanged.
  lineText_ += sizeof kEmphasisOn - 1;
  emphasized_ = true;
  return *this;
}

void PrintJob::EndLine() {
  StartLine();
  out_.Append(kLineEnd);
  open_ = false;
  emphasisOn_ = emphasized_;
  emphasized_ = false;
  // The line is closed before this test, so Flush sends it too.
  if (out_.Size() >= kSendSize) Flush();
}

void PrintJob::Line(std::string_view text) {
  // With no line open and no emphasis to switch off, the text goes
  // straight to the lines ended, as Add and EndLine would send it.
  if (open_ || emphasisOn_) {
    Add(text);
    EndLine();
    return;
  }
  out_.Append(text);
  out_.Append(kLineEnd);
  if (out_.Size() >= kSendSize) Flush();
}

void PrintJob::FormFeed() {
  StartLine();
  out_.Append(std::string_view(&kFormFeed, 1));
  EndLine();
}

bool PrintJob::StopKeyPressed() {
  // The first call polls at once; after each clock reading, 15 calls return false and the 16th
  // reads the clock again.
  if (lastPoll_ && ++callsSinceClock_ < kCallsPerClockRead) return false;
  callsSinceClock_ = 0;
  const auto now = std::chrono::steady_clock::now();
  if (lastPoll_ && now - *lastPoll_ < kPollInterval) return false;
  lastPoll_ = now;
  return prog_.ui.keyboard.PollKey().has_value();
}

void PrintJob::Flush() {
  // The open line stays until it is ended.
  const size_t ended = open_ ? lineStart_ : out_.Size();
  if (ended == 0) return;
  prog_.printing.PrintBytes(out_.Bytes().substr(0, ended));
  out_.EraseFront(ended);
  if (open_) {
    lineStart_ = 0;
    // With the line at 100 and its text at 102, sending 100 bytes leaves them at 0 and 2.
    lineText_ -= ended;
  }
}

void PrintJob::Finish() {
  if (open_) EndLine();
  if (end_ == JobEnd::FormFeed) FormFeed();
  Flush();
  // Set only after Flush, so an exception while sending still makes the destructor abandon the
  // job.
  finished_ = true;
  prog_.printing.EndPrintJob();
  if (end_ == JobEnd::FormFeed) prog_.printing.EndFileOutput();
}

void ProgramTitle(PrintJob& job, std::string_view title) {
  job.Add("KITHLY from Brackenhill Software").Zone().Add(title).Add(" Family");
}

void PageNumber(PrintJob& job, int page) { job.At(70, "Page").Add(PlainNumber(page)); }

void DateTimeLine(PrintJob& job, Clock& clock) {
  // After a ten-character date the next column is 31, so the time label starts at 43.
  job.At(15, "Date: ").Add(clock.Date()).Zone().Add("Time: ").Add(clock.Time());
  job.EndLine();
}

}  // namespace kithly
