#pragma once
// The one place where printed lines are made. Every printing screen, sheet,
// listing and report builds its lines through a PrintJob, which sends them
// to the printer (or to the disk file chosen for the job) in large pieces
// through the error handler.
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/program.h"

namespace kithly {

// The print zones start at columns 1, 15, 29, 43, 57 and 71 (and every 14
// columns further). The zone start after `column`: a column that is already
// a zone start moves on to the next one.
int NextZoneStart(int column);

// Lines per page for the printed products: PageLinesInUse, a damaged
// negative value counted as 0 (no page breaks).
int PageLines(const Program& prog);

// A page and line counter, driven by each printed product with its own
// rules: Count adds lines when pages are counted and says whether the page
// is now over full.
struct PageCounter {
  int page = 0;
  int lines = 0;
  bool Count(int n, int pageLines) {
    if (pageLines <= 0) return false;
    lines += n;
    return lines > pageLines;
  }
};

// How a job ends. A printed product ends with the form-feed line and ends
// the disk-file output chosen for it; the memory report ends after its last
// line and leaves the file output and the settings' PrintToFile byte alone.
enum class JobEnd { FormFeed, LastLine };

// The bytes a print job has made and not yet sent: appended to at the end
// with inline copies, as a line is made of many short pieces.
class PrintBuffer {
 public:
  size_t Size() const { return size_; }
  std::string_view Bytes() const { return {bytes_.get(), size_}; }
  void Append(std::string_view text) {
    Room(text.size());
    if (!text.empty()) std::memcpy(bytes_.get() + size_, text.data(), text.size());
    size_ += text.size();
  }
  void AppendBlanks(size_t n) {
    Room(n);
    std::memset(bytes_.get() + size_, ' ', n);
    size_ += n;
  }
  // Room for n more bytes at the end, to be written there and kept with
  // Extend.
  char* End(size_t n) {
    Room(n);
    return bytes_.get() + size_;
  }
  void Extend(size_t n) { size_ += n; }
  // The text put in at `at`, the bytes after it moved on.
  void Insert(size_t at, std::string_view text);
  // The first n bytes taken away.
  void EraseFront(size_t n);

 private:
  void Room(size_t n) {
    if (n > capacity_ - size_) Grow(n);
  }
  void Grow(size_t n);
  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0, capacity_ = 0;
};

class PrintJob {
 public:
  explicit PrintJob(Program& prog, JobEnd end = JobEnd::FormFeed);
  // A job left without Finish (an exception, an early return) sends nothing
  // more, but still abandons the job and (for JobEnd::FormFeed) ends the
  // disk-file output.
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // The open line: text is placed at 1-based columns. At pads with blanks up
  // to the column; text at a column the line has already passed follows on
  // directly. Lines are sent whole, however long.
  PrintJob& At(int column, std::string_view text);
  PrintJob& Add(std::string_view text) {
    StartLine();
    out_.Append(text);
    return *this;
  }
  // Add of Picture with `width` "#" signs, of Fit, of DateTextOf and of
  // BareNumber, written straight into the open line.
  PrintJob& AddPicture(size_t width, long n);
  PrintJob& AddFit(std::string_view text, size_t width) {
    StartLine();
    // A text of at least the width (a field as read) is one copy.
    if (text.size() >= width) {
      out_.Append(text.substr(0, width));
    } else {
      out_.Append(text);
      out_.AppendBlanks(width - text.size());
    }
    return *this;
  }
  PrintJob& AddDate(int month, int day, int year);
  PrintJob& AddNumber(long n);
  // Moves to the next print zone.
  PrintJob& Zone();
  // The column the next character goes to.
  int Column() const { return open_ ? static_cast<int>(out_.Size() - lineText_) + 1 : 1; }
  // The open line printed as emphasized: ESC E before its text, ESC F at
  // the start of the next line. Neither code takes a column.
  PrintJob& Emphasize();
  // Ends the open line with CR LF (an empty line when nothing is open).
  void EndLine();
  // A whole line: Add and EndLine.
  void Line(std::string_view text = {});
  // The form-feed line: byte 12 and CR LF. An open line is ended by it.
  void FormFeed();
  // True when the user gave up the job at a printer fault: loops may stop,
  // since nothing more is sent.
  bool Cancelled() const { return prog_.printing.Cancelled(); }
  // Polls the keyboard without waiting; a key pressed is taken whole. A
  // terminal's poll costs far more than a printed line, so after the first
  // poll of a job the keyboard is asked again only every few milliseconds:
  // too soon for a user to tell, and a long listing is not held up by it.
  // Reading the clock costs more than a line too: it is read every few calls.
  bool StopKeyPressed();
  // Sends what is buffered.
  void Flush();
  // The common end of a job: the form-feed line, everything sent, the job
  // ended, and the disk-file output ended; for JobEnd::LastLine only what
  // is sent and the job's end.
  void Finish();

 private:
  void StartLine() {
    if (!open_) OpenLine();
  }
  void OpenLine();
  Program& prog_;
  JobEnd end_;
  // Lines ended and not yet sent, then the open line: its printer codes
  // from lineStart_, its text (the columns) from lineText_. Each line is
  // written where it is sent from.
  PrintBuffer out_;
  // What the number and date writers make, before it goes into out_.
  std::string scratch_;
  size_t lineStart_ = 0, lineText_ = 0;
  bool open_ = false;
  bool emphasized_ = false;  // the open line is emphasized
  bool emphasisOn_ = false;  // the last ended line was emphasized
  bool finished_ = false;
  std::optional<std::chrono::steady_clock::time_point> lastPoll_;
  int callsSinceClock_ = 0;
};

// The first heading line of the sheets and the tree: "KITHLY from
// Brackenhill Software", then at the next print zone the title and
// " Family"; the line is left open.
void ProgramTitle(PrintJob& job, std::string_view title);
// "Page" and the page number as a plain number at column 70, where the page
// headings put it; the line is left open.
void PageNumber(PrintJob& job, int page);
// "Date: " and the date at column 15, "Time: " and the time at the next
// zone; the line is ended.
void DateTimeLine(PrintJob& job, Clock& clock);

}  // namespace kithly
