// The screens that only show and the printouts read into records of their
// own: whatever the entry screens hold in the store's shared record buffers
// is still there after a screen is drawn, paged and left, or a sheet or a
// report is printed.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/lists.h"
#include "print/child_index_listing.h"
#include "print/reports.h"
#include "store/record_codec.h"
#include "tests/support/family_fixture.h"

namespace kithly {
namespace {

using test::FamilyFixture;
using test::TestProgram;

// A record whose every byte is 'Z'.
template <class R>
R Marked() {
  std::array<uint8_t, R::Length> bytes;
  bytes.fill('Z');
  return Decode<R>(bytes.data());
}

void MarkBuffers(Store& s) {
  s.Person = s.Person2 = Marked<PersonRecord>();
  s.Death = s.Death2 = Marked<DeathRecord>();
  s.Note = Marked<NoteRecord>();
  s.Marriage = Marked<MarriageRecord>();
  s.Divorce = Marked<DivorceRecord>();
  s.ChildEntry = Marked<ChildIndexEntry>();
  s.IndexEntry = Marked<PersonIndexEntry>();
  s.OldKey.fill('Z');
  s.NewKey.fill('Z');
}

template <class R>
std::string Bytes(const R& r) {
  auto b = Encode(r);
  return std::string(b.begin(), b.end());
}
std::string Bytes(const PersonKey& k) { return std::string(k.begin(), k.end()); }

// The buffers that are no longer all 'Z', by name.
std::vector<std::string> Disturbed(const Store& s) {
  std::vector<std::string> names;
  auto check = [&](const char* name, const std::string& bytes) {
    if (bytes != std::string(bytes.size(), 'Z')) names.push_back(name);
  };
  check("Person", Bytes(s.Person));
  check("Person2", Bytes(s.Person2));
  check("Death", Bytes(s.Death));
  check("Death2", Bytes(s.Death2));
  check("Note", Bytes(s.Note));
  check("Marriage", Bytes(s.Marriage));
  check("Divorce", Bytes(s.Divorce));
  check("ChildEntry", Bytes(s.ChildEntry));
  check("IndexEntry", Bytes(s.IndexEntry));
  check("OldKey", Bytes(s.OldKey));
  check("NewKey", Bytes(s.NewKey));
  return names;
}

// JOHN ADAMS (1, died 1920, buried) married MARY BAKER (2), divorced her and
// married SUE CLARK (5); ANN (3) and TOM (4) are children of 1 and 2. JOHN
// has two note lines.
void Family(TestProgram& t) {
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850, 0, 0, 1920);
  f.Burial(1, 1920);
  f.Person("BAKER", "MARY", 1855);
  f.Person("ADAMS", "ANN", 1880, 1, 2);
  f.Person("ADAMS", "TOM", 1882, 1, 2);
  f.Person("CLARK", "SUE", 1860);
  f.Divorce(f.Marriage(1, 2, 1879), 1890);
  f.Marriage(1, 5, 1891);
  f.Rec(1).FirstNote = 1;
  f.Save();
  Store& s = t.prog.store;
  for (int16_t n : {1, 2}) {
    NoteRecord note;
    note.OwnerId = 1;
    note.LineNumber = n;
    note.NoteText = Fit("LINE " + std::to_string(n), 73);
    note.PrevNote = static_cast<int16_t>(n - 1);
    note.NextNote = static_cast<int16_t>(n == 1 ? 2 : 0);
    WriteNote(s, n, note);
  }
  s.Counts.NoteCount = 2;
  WriteCounts(s);
}

// Keys for a report on the selection screen: the report and the order, all
// limits left as they are, the printer; then Esc at the next selection.
void ReportKeys(TestProgram& t, const std::string& reportAndSort) {
  t.keys.Type(reportAndSort);
  t.keys.Press(key::CtrlEnd);
  t.keys.Type("P");
  t.keys.Pause();
  t.keys.Press(key::Esc);
}

TEST(SharedBuffers, ScreensThatShowAndPrintoutsLeaveThemAsTheEntryScreensLeftThem) {
  struct Case {
    const char* name;
    std::function<void(TestProgram&)> run;
    const char* shown;  // on the screen or the printer afterwards, to show the case read the family
  };
  auto screens = [](char first, const char* number, std::vector<KeyCode> keys) {
    return [=](TestProgram& t) {
      for (KeyCode k : keys) t.keys.Press(k);
      test::RunsOutOfKeys([&] { RunDisplayScreens(t.prog, first, std::stol(number)); });
    };
  };
  auto report = [](const char* reportAndSort) {
    return [=](TestProgram& t) {
      ReportKeys(t, reportAndSort);
      RunReports(t.prog);
    };
  };
  const Case cases[] = {
      {"browser, its panel paged and a parent", screens('K', "3", {'F', key::Down, key::PgDn, key::PgUp, key::Up}),
       "CLARK"},
      {"browser, a refused number and F", screens('K', "3", {'9', key::Enter, 'F'}), "CLARK"},
      {"browser, jumps to the other screens",
       screens('K', "1", {key::CtrlL, key::Esc, key::Enter, key::Esc, key::CtrlN}), "CLARK"},
      {"person list, paged and searched",
       [](TestProgram& t) {
         for (KeyCode k : {KeyCode(key::PgDn), KeyCode('B'), KeyCode(key::Down), KeyCode(key::End),
                           KeyCode(key::Esc)})
           t.keys.Press(k);
         PersonList(t.prog);
       },
       "CLARK"},
      {"marriage list, paged and searched",
       [](TestProgram& t) {
         for (KeyCode k : {KeyCode('C'), KeyCode(key::PgDn), KeyCode(key::Home), KeyCode(key::Esc)}) t.keys.Press(k);
         MarriageList(t.prog);
       },
       "CLARK"},
      {"family tree, a parent and printed", screens('L', "4", {'F', 'P'}), "Mar:"},
      {"family group 4, paged and printed", screens('M', "1", {key::PgDn, key::PgUp, 'P'}), "CLARK"},
      {"family group 1, printed", screens('N', "1", {'P'}), "Divorced"},
      {"children index listing", [](TestProgram& t) { PrintChildIndexListing(t.prog); }, "INDEX of Marriages"},
      {"report P by id", report("PI"), "BAKER"},
      {"report Q by id", report("QI"), "DOVER"},
      {"report S by id", report("SI"), "TOM"},
      {"report U by id", report("UI"), "LINE 2"},
      {"report V by id", report("VI"), "LINE 2"},
      {"report V by surname", report("VN"), "LINE 2"},
      {"report W by id", report("WI"), "CLARK"},
      {"report Y by id", report("YI"), "CLARK"},
      {"report Y by surname", report("YN"), "CLARK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    Family(t);
    MarkBuffers(t.prog.store);
    c.run(t);
    EXPECT_EQ(Disturbed(t.prog.store), std::vector<std::string>{});
    std::string screen;
    for (int r = 1; r <= Screen::Rows; ++r) screen += t.Row(r) + "\n";
    EXPECT_NE((screen + t.printer.Bytes()).find(c.shown), std::string::npos) << screen;
  }
}

}  // namespace
}  // namespace kithly
