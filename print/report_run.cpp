#include "print/report_run.h"

#include "print/report_selection.h"
#include "ui/dates.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

constexpr int kLabelColumn = 15;
constexpr int kToColumn = 43;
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
constexpr char kPersonColumns[] = " Count    Id Surname        Given Names   Sex";
constexpr char kPersonDateColumns[] = " Birth Date  Death Date";
constexpr char kMarriageColumns[] = "NUMBER         Surname                            Spouse";

std::string LimitDateText(const DateLimit& d) { return DateTextOf(d.month, d.day, d.year); }

}  // namespace

std::string IdLabel(long id) { return "(" + BareNumber(id) + ")"; }

ReportRun::ReportRun(Program& prog) : prog(prog), job(prog), reader(prog.store), pageLines_(PageLines(prog)) {}

void ReportRun::PrintPageHeading() {
  const ReportSelection& sel = prog.selection;
  ++ReportPage;
  ProgramTitle(job, TrimRight(prog.ui.FamilyTitle));
  PageNumber(job, ReportPage);
  job.EndLine();
  job.EndLine();
  DateTimeLine(job, prog.platform.clock);
  job.EndLine();
  ReportLines = 4;

  if (sel.SortKey == SortOrder::Driver) {
    job.At(kLabelColumn, "By Printer Driver: " + sel.DriverName);
    job.EndLine();
    job.EndLine();
    job.At(kLabelColumn, "Purpose: " + sel.Purpose);
    job.EndLine();
    job.EndLine();
    AddLines(4);
  } else {
    job.At(kLabelColumn, sel.SortKey == SortOrder::Surname ? "By Surname: " : "By Id: ");
    job.EndLine();
    job.EndLine();
    AddLines(2);
  }
  auto blank = [](const std::string& t) { return TrimRight(t).empty(); };
  if (!sel.FromId.IsBlank() || !sel.ToId.IsBlank()) {
    job.At(kLabelColumn, "From Id: " + IdLimitText(sel.FromId)).At(kToColumn, "To: " + IdLimitText(sel.ToId));
    job.EndLine();
    job.EndLine();
    AddLines(2);
  }
  if (!blank(sel.FromSurname) || !blank(sel.ToSurname)) {
    job.At(kLabelColumn, "From Surname: " + Fit(sel.FromSurname, 15)).At(kSurnameToColumn, "To: " + sel.ToSurname);
    job.EndLine();
    job.EndLine();
    AddLines(2);
  }
  auto dates = [&](const char* label, const DateLimit& from, const DateLimit& to) {
    if (from.year == 0 && to.year == 0) return;
    job.At(kLabelColumn, label + LimitDateText(from)).At(kToColumn, "To: " + LimitDateText(to));
    job.EndLine();
    job.EndLine();
    AddLines(2);
  };
  dates("From Birth: ", sel.FromBirth, sel.ToBirth);
  dates("From Death: ", sel.FromDeath, sel.ToDeath);

  const char letter = sel.ReportLetter;
  for (const ReportTitle& t : kTitles) {
    if (t.letter != letter) continue;
    job.Line(t.title);
    job.EndLine();
    if (letter == 'W') {
      job.Line(std::string(kPersonColumns) + kPersonDateColumns);
    } else if (letter == 'Y') {
      job.Line(kMarriageColumns);
    }
    if (letter == 'W' || letter == 'Y') job.EndLine();
    AddLines(letter == 'W' || letter == 'Y' ? 4 : 2);
  }
}

void ReportRun::NewPage() {
  job.FormFeed();
  PrintPageHeading();
}

void ReportRun::NeedRoom(int numerator, int denominator) {
  // ReportLines > pageLines * n / d, in whole numbers.
  if (pageLines_ > 0 && ReportLines * denominator > pageLines_ * numerator) NewPage();
}

void ReportRun::CountLine() {
  if (pageLines_ <= 0) return;
  ++ReportLines;
  if (ReportLines > pageLines_) NewPage();
}

void ReportRun::AddLines(int n) {
  if (pageLines_ > 0) ReportLines += n;
}

}  // namespace kithly
