#pragma once
// What the reports have in common: the print job with its pages, the page
// heading with the selection lines, and the page checks that the report
// bodies place between their sections.
#include <memory>
#include <string>

#include "core/program.h"
#include "print/print_job.h"
#include "store/descendant_walk.h"
#include "store/person_reader.h"
#include "store/store.h"

namespace kithly {

// One report being printed, from its first heading to FinishPrintJob.
class ReportRun {
 public:
  explicit ReportRun(Program& prog);
  ~ReportRun();

  Program& prog;
  PrintJob job;
  // The family's records as the report reads them, a chunk at a time.
  FamilyReader reader;
  // What the bodies read into, kept from person to person so that the
  // records keep their texts' storage: the step of a person's entries, a
  // person an entry or link names, a note line.
  struct BodyRecords {
    WalkStep step;
    NamedPerson other;
    NoteRecord note;
  } records;
  int ReportPage = 0;    // counted up by each page heading
  int ReportLines = 0;   // lines on the page, kept only while pages are counted
  int WalkPosition = 0;  // person id, index position, driver record or marriage number

  // The heading of a page: the program title with the page number, the
  // date and time, the sort, the limits in use and the report's title.
  void PrintPageHeading();
  // Starts a new page when more than numerator/denominator of the page is
  // already used (compared exactly, without rounding).
  void NeedRoom(int numerator, int denominator);
  // One line more on the page; past the page's lines a new page begins.
  void CountLine();
  // Lines counted without a page check.
  void AddLines(int n);
  // The form-feed line and a new page heading.
  void NewPage();

 private:
  struct HeadingTexts;
  std::unique_ptr<const HeadingTexts> MakeHeadingTexts() const;
  int pageLines_;
  std::unique_ptr<const HeadingTexts> heading_;
};

// The id label of the reports: "(12)", the bare number in brackets.
std::string IdLabel(long id);
// The body of the chosen report (P, Q, S, U, V, W or Y) for one selected
// person, read into records of the caller's own.
void PrintPersonBody(ReportRun& run, const NamedPerson& person);
// One line of report Y, counted with CountLine: the marriage number, the
// first party and the spouse; a party with Id 0 leaves its columns empty.
void PrintMarriageLine(ReportRun& run, int marriageNumber, const NamedPerson& first, const NamedPerson& spouse);

}  // namespace kithly
