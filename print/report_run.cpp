/*
 * Prints the heading of each report page and decides when the next page begins. The first heading
 * builds its texts from the selection and keeps them, so the selection must be complete before it
 * is printed. ReportLines links the methods: the heading starts it anew, CountLine and AddLines
 * raise it, and NeedRoom and CountLine compare it with the page length to call NewPage. With a
 * page length of 0 or less those checks do nothing, and a page begins only where NewPage is called
 * directly.
 */
#include "print/report_run.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "print/report_selection.h"
#include "ui/dates.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

constexpr int kLabelColumn = 15;
constexpr int kToColumn = 43;
// "From Surname: " and a surname of 15 columns take 29 columns, 15 to 43, so the "To: " text
// cannot stand at kToColumn.
constexpr int kSurnameToColumn = 57;

struct ReportTitle {
  char letter;
  const char* title;
};
constexpr ReportTitle kTitles[] = {
    {'P', "(Print Option P) ------ Persons"},
    {'Q', "(Print Option Q) ------ Deaths"},
    {'S', "(Print Option S) ------ Children"},
    {'U', "(Print Option U) ------ Notes"},
    {'V', "(Print Option V) ------ Persons, Marriages, Children, Notes"},
    {'W', "(Print Option W) ------ INDEX of Persons"},
    {'Y', "(Print Option Y) ------ INDEX of Marriages"},
};
constexpr char kPersonColumns[] = " Count    Id Surname        Given Names   Sex Birth Date  Death Date";
constexpr char kMarriageColumns[] = "NUMBER         Surname                            Spouse";

std::string LimitDateText(const DateLimit& d) { return DateTextOf(d.month, d.day, d.year); }

}  // namespace

std::string IdLabel(long id) { return "(" + BareNumber(id) + ")"; }

ReportRun::ReportRun(Program& prog) : prog(prog), job(prog), reader(prog.store), pageLines_(PageLines(prog)) {}

ReportRun::~ReportRun() = default;

// The texts of a page heading that stay the same from page to page, made
// at the first heading: the selection is not changed while a report runs.
struct ReportRun::HeadingTexts {
  explicit HeadingTexts(std::string familyTitle) : title(std::move(familyTitle)) {}
  std::string title;
  // Each a line of the text at column kLabelColumn and, when it has one,
  // the text at toColumn.
  struct Limit {
    std::string text, to;
    int toColumn;
  };
  std::vector<Limit> limits;
  std::string_view reportTitle, columns;
};

void ReportRun::PrintPageHeading() {
  if (!heading_) heading_ = MakeHeadingTexts();
  const HeadingTexts& h = *heading_;
  ++ReportPage;
  ProgramTitle(job, h.title);
  PageNumber(job, ReportPage);
  job.EndLine();
  job.EndLine();
  DateTimeLine(job, prog.platform.clock);
  job.EndLine();
  // Set, not added to: this restarts the count for the new page, and the lines below come on top.
  ReportLines = 4;
  for (const HeadingTexts::Limit& l : h.limits) {
    job.At(kLabelColumn, l.text);
    if (l.toColumn > 0) job.At(l.toColumn, l.to);
    job.EndLine();
    job.EndLine();
    AddLines(2);
  }
  if (!h.reportTitle.empty()) {
    job.Line(h.reportTitle);
    job.EndLine();
    if (!h.columns.empty()) {
      job.Line(h.columns);
      job.EndLine();
    }
    // The title and the column line each bring an empty line with them. With two limit lines and
    // report W the count ends at 4 + 2 * 2 + 4 = 12.
    AddLines(h.columns.empty() ? 2 : 4);
  }
}

std::unique_ptr<const ReportRun::HeadingTexts> ReportRun::MakeHeadingTexts() const {
  const ReportSelection& sel = prog.selection;
  auto h = std::make_unique<HeadingTexts>(TrimRight(prog.ui.FamilyTitle));
  auto line = [&](std::string text, int toColumn = 0, std::string to = {}) {
    h->limits.push_back({std::move(text), std::move(to), toColumn});
  };
  if (sel.SortKey == SortOrder::Driver) {
    line("By Printer Driver: " + sel.DriverName);
    line("Purpose: " + sel.Purpose);
  } else {
    line(sel.SortKey == SortOrder::Surname ? "By Surname: " : "By Id: ");
  }
  auto blank = [](const std::string& t) { return TrimRight(t).empty(); };
  if (!sel.FromId.IsBlank() || !sel.ToId.IsBlank())
    line("From Id: " + IdLimitText(sel.FromId), kToColumn, "To: " + IdLimitText(sel.ToId));
  if (!blank(sel.FromSurname) || !blank(sel.ToSurname))
    line("From Surname: " + Fit(sel.FromSurname, 15), kSurnameToColumn, "To: " + sel.ToSurname);
  // Year 0 means no limit, whatever the month and day hold. When only one side has a year, the
  // line is still printed with both sides.
  auto dates = [&](const char* label, const DateLimit& from, const DateLimit& to) {
    if (from.year == 0 && to.year == 0) return;
    line(label + LimitDateText(from), kToColumn, "To: " + LimitDateText(to));
  };
  dates("From Birth: ", sel.FromBirth, sel.ToBirth);
  dates("From Death: ", sel.FromDeath, sel.ToDeath);
  const char letter = sel.ReportLetter;
  for (const ReportTitle& t : kTitles) {
    if (t.letter != letter) continue;
    h->reportTitle = t.title;
    if (letter == 'W') h->columns = kPersonColumns;
    if (letter == 'Y') h->columns = kMarriageColumns;
  }
  return h;
}

void ReportRun::NewPage() {
  job.FormFeed();
  PrintPageHeading();
}

// With 60 lines to the page and 3/4 asked for, 45 used lines stay (180 > 180 is false) and 46
// start a new page (184 > 180).
void ReportRun::NeedRoom(int numerator, int denominator) {
  // ReportLines > pageLines * n / d, in whole numbers.
  if (pageLines_ > 0 && ReportLines * denominator > pageLines_ * numerator) NewPage();
}

void ReportRun::CountLine() {
  if (pageLines_ <= 0) return;
  ++ReportLines;
  if (ReportLines > pageLines_) NewPage();
}

// PrintPageHeading relies on there being no check here: a check could begin another page from
// inside a heading.
void ReportRun::AddLines(int n) {
  if (pageLines_ > 0) ReportLines += n;
}

}  // namespace kithly
