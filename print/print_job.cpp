#include "print/print_job.h"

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

int NextZoneStart(int column) {
  if (column < 1) return 1;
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
  lineStart_ = out_.size();
  if (emphasisOn_) out_.append(kEmphasisOff);
  emphasisOn_ = false;
  lineText_ = out_.size();
}

PrintJob& PrintJob::At(int column, std::string_view text) {
  StartLine();
  if (column > Column()) out_.append(static_cast<size_t>(column - Column()), ' ');
  if (!text.empty()) out_.append(text);
  return *this;
}

PrintJob& PrintJob::Add(std::string_view text) {
  StartLine();
  out_.append(text);
  return *this;
}

PrintJob& PrintJob::AddPicture(size_t width, long n) {
  StartLine();
  AppendPicture(out_, width, n);
  return *this;
}

PrintJob& PrintJob::AddFit(std::string_view text, size_t width) {
  StartLine();
  const std::string_view kept = text.substr(0, width);
  out_.append(kept);
  out_.append(width - kept.size(), ' ');
  return *this;
}

PrintJob& PrintJob::AddDate(int month, int day, int year) {
  StartLine();
  AppendDateText(out_, month, day, year);
  return *this;
}

PrintJob& PrintJob::AddNumber(long n) {
  StartLine();
  AppendBareNumber(out_, n);
  return *this;
}

PrintJob& PrintJob::Zone() { return At(NextZoneStart(Column()), {}); }

PrintJob& PrintJob::Emphasize() {
  StartLine();
  // After the line's other codes, before its text.
  out_.insert(lineText_, kEmphasisOn);
  lineText_ += sizeof kEmphasisOn - 1;
  emphasized_ = true;
  return *this;
}

void PrintJob::EndLine() {
  StartLine();
  out_.append(kLineEnd);
  open_ = false;
  emphasisOn_ = emphasized_;
  emphasized_ = false;
  if (out_.size() >= kSendSize) Flush();
}

void PrintJob::Line(std::string_view text) {
  // With no line open and no emphasis to switch off, the text goes
  // straight to the lines ended, as Add and EndLine would send it.
  if (open_ || emphasisOn_) {
    Add(text);
    EndLine();
    return;
  }
  out_.append(text).append(kLineEnd);
  if (out_.size() >= kSendSize) Flush();
}

void PrintJob::FormFeed() {
  StartLine();
  out_.push_back(kFormFeed);
  EndLine();
}

bool PrintJob::StopKeyPressed() {
  if (lastPoll_ && ++callsSinceClock_ < kCallsPerClockRead) return false;
  callsSinceClock_ = 0;
  const auto now = std::chrono::steady_clock::now();
  if (lastPoll_ && now - *lastPoll_ < kPollInterval) return false;
  lastPoll_ = now;
  return prog_.ui.keyboard.PollKey().has_value();
}

void PrintJob::Flush() {
  // The open line stays until it is ended.
  const size_t ended = open_ ? lineStart_ : out_.size();
  if (ended == 0) return;
  prog_.printing.PrintBytes(std::string_view(out_).substr(0, ended));
  out_.erase(0, ended);
  if (open_) {
    lineStart_ = 0;
    lineText_ -= ended;
  }
}

void PrintJob::Finish() {
  if (open_) EndLine();
  if (end_ == JobEnd::FormFeed) FormFeed();
  Flush();
  finished_ = true;
  prog_.printing.EndPrintJob();
  if (end_ == JobEnd::FormFeed) prog_.printing.EndFileOutput();
}

void ProgramTitle(PrintJob& job, std::string_view title) {
  job.Add("KITHLY from Brackenhill Software").Zone().Add(title).Add(" Family");
}

void PageNumber(PrintJob& job, int page) { job.At(70, "Page").Add(PlainNumber(page)); }

void DateTimeLine(PrintJob& job, Clock& clock) {
  job.At(15, "Date: ").Add(clock.Date()).Zone().Add("Time: ").Add(clock.Time());
  job.EndLine();
}

}  // namespace kithly
