// The reports on a full-size family, printed into a disk file as the
// disk-file choice leaves it: the longest report (V, every person with
// marriages, children and notes) by id, the persons listing by surname,
// and the selection screen's answer to a key.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/generated_program.h"
#include "platform/keys.h"
#include "print/report_selection.h"
#include "print/reports.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

constexpr const char* kFamily = "REPFAM";

test::TestProgram& Family() { return bench::GeneratedFamilyProgram(kFamily, 16); }

// Every person, no limits, pages of 56 lines.
void EveryPerson(test::TestProgram& t, const char* report, const char* sort) {
  ReportSelection& sel = t.prog.selection;
  sel = ReportSelection{};
  sel.ReportLetter = report[0];
  sel.SortKey = static_cast<SortOrder>(sort[0]);
  t.prog.shell.PageLinesInUse = 56;
}

void PrintEveryPerson(benchmark::State& state, const char* report, const char* sort, const char* file) {
  test::TestProgram& t = Family();
  for (auto _ : state) {
    EveryPerson(t, report, sort);
    bench::PrintIntoFile(t, file);
    PrintReport(t.prog);
  }
  state.counters["persons"] = t.prog.store.Counts.PersonCount;
  state.counters["bytes"] = static_cast<double>(t.dir.Read(file).size());
}

void BM_ReportVEveryPersonById(benchmark::State& state) { PrintEveryPerson(state, "V", "I", "REPORTV.TXT"); }
BENCHMARK(BM_ReportVEveryPersonById)->Unit(benchmark::kMillisecond);

void BM_ReportWEveryPersonBySurname(benchmark::State& state) { PrintEveryPerson(state, "W", "N", "REPORTW.TXT"); }
BENCHMARK(BM_ReportWEveryPersonBySurname)->Unit(benchmark::kMillisecond);

// A whole selection typed on the screen: the report, the sort, every limit
// and back through them, then Esc. The time is per key.
void BM_SelectReportKey(benchmark::State& state) {
  test::TestProgram& t = Family();
  int keys = 0;
  for (auto _ : state) {
    t.prog.selection = ReportSelection{};
    t.keys.Type("VI");
    t.keys.Type("10");
    t.keys.Press(key::Enter);
    t.keys.Type("2000");
    t.keys.Press(key::Enter);
    t.keys.Type("ADAMS");
    t.keys.Press(key::Enter);
    t.keys.Type("MILLER");
    t.keys.Press(key::Enter);
    t.keys.Type("01/01/1850");
    t.keys.Press(key::Enter);
    t.keys.Type("12/31/1950");
    t.keys.Press(key::Enter);
    t.keys.Press(key::Enter);
    t.keys.Press(key::Enter);
    for (int i = 0; i < 8; ++i) t.keys.Press(key::Up);
    t.keys.Press(key::Esc);
    keys = static_cast<int>(t.keys.Pending());
    SelectReport(t.prog);
  }
  state.SetItemsProcessed(state.iterations() * keys);
  state.counters["keys"] = keys;
}
BENCHMARK(BM_SelectReportKey)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kithly
