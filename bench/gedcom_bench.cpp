// GEDCOM export and import.
//
// Targets: the export of the generated family of 32,765 persons under
// 200 ms; the import of that export, both indexes built, under 300 ms; the
// import of a file like those other programs write (about 2,000 persons,
// 800 families, 875 KB, with sources, extra events and long notes) under
// 50 ms, in UTF-8 as in ANSEL and UTF-16; the import's heap at its most
// within 3 times the file's size.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "bench/family_generator.h"
#include "bench/generated_program.h"
#include "bench/heap_count.h"
#include "gedcom/export.h"
#include "gedcom/import.h"
#include "gedcom/text.h"
#include "platform/file_system.h"

namespace kithly::bench {
namespace {

const gedcom::ExportHeader kHeader{"3.0", "12-20-2026", "10:30:00"};

const std::string& GeneratedDir() { return GeneratedFamilyProgram("BIGFAM", 0).dir.Path(); }

const std::string& ExportedGeneratedFamily() {
  static const std::string text = [] {
    FamilyRecords f;
    LoadFamily(GeneratedDir(), "BIGFAM", f);
    gedcom::ExportSummary sum;
    return gedcom::ExportGedcom(f, kHeader, sum);
  }();
  return text;
}

// A file as genealogy programs write them: sources cited by the events,
// baptisms, residences and occupations beside the births and deaths,
// places of four parts, notes of several hundred characters in CONC lines,
// note records, change dates.
std::string RealWorldLikeFile(int persons, int families) {
  const char* given[] = {"Johann Georg", "Maria Elisabeth", "Anna Catharina", "Jean-Baptiste", "Wojciech",
                         "Margarethe", "Friedrich Wilhelm", "Zo\xC3\xAB", "\xC3\x89milie", "Bart\xC5\x82omiej"};
  const char* surnames[] = {"M\xC3\xBCller", "Lef\xC3\xA8vre", "Kowalski", "O'Brien", "van der Berg",
                            "Schneider", "Dubois", "Nowak", "Fitzgerald", "Ekstr\xC3\xB6m"};
  const char* places[] = {"Stuttgart, Stuttgart, Baden-W\xC3\xBCrttemberg, Germany",
                          "Lyon, Rh\xC3\xB4ne, Auvergne-Rh\xC3\xB4ne-Alpes, France", "Krak\xC3\xB3w, Ma\xC5\x82opolskie, Poland",
                          "Boston, Suffolk, Massachusetts, USA", "Cork, County Cork, Munster, Ireland"};
  const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::string sentence =
      "He is named in the parish register together with his brothers and the godparents, ";
  std::string t =
      "0 HEAD\n1 SOUR OTHERPROG\n2 VERS 12.0\n2 NAME Other Program\n2 CORP Other Software Ltd\n"
      "1 DATE 3 MAR 2024\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n1 LANG English\n"
      "0 @U1@ SUBM\n1 NAME A. Researcher\n";
  char buf[512];
  const int sources = 150;
  for (int s = 1; s <= sources; ++s) {
    std::snprintf(buf, sizeof buf,
                  "0 @S%d@ SOUR\n1 TITL Parish register of %s, volume %d\n1 AUTH Parish office\n"
                  "1 PUBL Diocesan archive, microfilm %d\n1 REPO @R1@\n",
                  s, places[s % 5], s, 100000 + s * 7);
    t += buf;
  }
  t += "0 @R1@ REPO\n1 NAME Diocesan archive\n";
  for (int i = 1; i <= persons; ++i) {
    int y = 1700 + i % 200;
    std::snprintf(buf, sizeof buf, "0 @I%d@ INDI\n1 NAME %s /%s/\n2 GIVN %s\n2 SURN %s\n1 SEX %c\n", i,
                  given[i % 10], surnames[i % 10], given[i % 10], surnames[i % 10], i % 2 ? 'M' : 'F');
    t += buf;
    std::snprintf(buf, sizeof buf,
                  "1 BIRT\n2 DATE %s%d %s %d\n2 PLAC %s\n", i % 7 == 0 ? "ABT " : "", 1 + i % 28, months[i % 12], y,
                  places[i % 5]);
    t += buf;
    if (i % 2) {
      std::snprintf(buf, sizeof buf, "2 SOUR @S%d@\n3 PAGE folio %d\n1 BAPM\n2 DATE %d %s %d\n", 1 + i % sources,
                    i % 300, 1 + (i + 3) % 28, months[i % 12], y);
      t += buf;
    }
    if (i % 3 != 0) {
      std::snprintf(buf, sizeof buf,
                    "1 DEAT\n2 DATE BET %d AND %d\n2 PLAC %s\n1 BURI\n2 DATE %d %s %d\n", y + 50, y + 55,
                    places[(i + 1) % 5], 1 + i % 28, months[(i + 5) % 12], y + 55);
      t += buf;
    }
    if (i % 2) {
      std::snprintf(buf, sizeof buf, "1 OCCU Farmer\n1 RESI\n2 DATE FROM %d TO %d\n", y + 20, y + 40);
      t += buf;
    }
    if (i > 2 && i % 2 == 0) {
      std::snprintf(buf, sizeof buf, "1 FAMC @F%d@\n", 1 + (i / 2) % families);
      t += buf;
    }
    if (i <= 2 * families) {
      std::snprintf(buf, sizeof buf, "1 FAMS @F%d@\n", (i + 1) / 2);
      t += buf;
    }
    if (i % 3 == 0) {
      t += "1 NOTE ";
      for (int k = 0; k < 2; ++k) {
        t += sentence;
        t += "\n2 CONC ";
      }
      t += "and again in the tax lists.\n2 CONT The family left for America in the spring.\n";
    }
    if (i % 10 == 0) {
      std::snprintf(buf, sizeof buf, "1 NOTE @N%d@\n", i);
      t += buf;
    }
    if (i % 2) t += "1 CHAN\n2 DATE 3 MAR 2024\n";
  }
  for (int f = 1; f <= families; ++f) {
    std::snprintf(buf, sizeof buf, "0 @F%d@ FAM\n1 HUSB @I%d@\n1 WIFE @I%d@\n1 MARR\n2 DATE %d\n2 PLAC %s\n2 SOUR @S%d@\n",
                  f, 2 * f - 1, 2 * f, 1720 + f % 200, places[f % 5], 1 + f % sources);
    t += buf;
    if (f % 9 == 0) t += "1 DIV\n2 DATE AFT 1800\n";
    for (int c = 4; c <= persons; c += 2) {
      if (1 + (c / 2) % families == f) {
        std::snprintf(buf, sizeof buf, "1 CHIL @I%d@\n", c);
        t += buf;
      }
    }
  }
  for (int i = 10; i <= persons; i += 10) {
    std::snprintf(buf, sizeof buf, "0 @N%d@ NOTE Letters of the family are kept by a descendant.\n1 CONT (copy seen)\n", i);
    t += buf;
  }
  t += "0 TRLR\n";
  return t;
}

// The same file in ANSEL, as older programs write it: each accented letter
// as its mark before its letter.
std::string InAnsel(std::string text) {
  const std::pair<std::string_view, std::string_view> letters[] = {
      {"\xC3\xAB", "\xE8" "e"}, {"\xC3\x89", "\xE2" "E"}, {"\xC5\x82", "\xB1"},      {"\xC3\xBC", "\xE8" "u"},
      {"\xC3\xA8", "\xE1" "e"}, {"\xC3\xB6", "\xE8" "o"}, {"\xC3\xB4", "\xE3" "o"}, {"\xC3\xB3", "\xE2" "o"},
  };
  const auto replace = [&](std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  };
  replace("1 CHAR UTF-8", "1 CHAR ANSEL");
  for (const auto& [utf8, ansel] : letters) replace(utf8, ansel);
  return text;
}

// The same file in UTF-16, little endian with its byte-order mark.
std::string InUtf16(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  size_t i = 0;
  char32_t ch;
  while (i < utf8.size() && gedcom::NextUtf8(utf8, i, ch)) {
    out += static_cast<char>(ch & 0xFF);
    out += static_cast<char>(ch >> 8);
  }
  return out;
}

void BM_ExportGeneratedFamily(benchmark::State& state) {
  const std::string& dir = GeneratedDir();
  size_t bytes = 0;
  for (auto _ : state) {
    PosixFileSystem fs(dir);
    FamilyBytes f;
    LoadFamilyBytes(fs, "BIGFAM", f);
    gedcom::ExportSummary sum;
    std::string text = gedcom::ExportGedcom(f, kHeader, sum);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportGeneratedFamily)->Unit(benchmark::kMillisecond);

// Reads the file and writes the new family with both indexes, as the
// import command does.
void ImportInto(benchmark::State& state, const std::string& text, const gedcom::ImportOptions& options = {}) {
  test::TempDir dir;
  PosixFileSystem fs(dir.Path());
  AbortingErrorSink errors;
  int persons = 0, noteLines = 0;
  for (auto _ : state) {
    FamilyRecords f;
    gedcom::ImportReport report;
    gedcom::GedcomError error;
    if (!gedcom::ImportGedcom(text, f, report, error, options)) {
      state.SkipWithError(error.message.c_str());
      return;
    }
    bool cut = false;
    SaveFamily(fs, errors, dir.Path(), "IMPORTED", "IMPORTED", f, cut);
    persons = report.persons;
    noteLines = report.noteLines;
  }
  state.counters["file_bytes"] = static_cast<double>(text.size());
  state.counters["persons"] = persons;
  state.counters["note_lines"] = noteLines;
}

void BM_ImportExportedGeneratedFamily(benchmark::State& state) { ImportInto(state, ExportedGeneratedFamily()); }
BENCHMARK(BM_ImportExportedGeneratedFamily)->Unit(benchmark::kMillisecond);

// The import command's heap at its most over the file's size: the file
// read into memory and imported, freed once read, and the family written. The program's
// code and libraries (about 7 MB of a process's resident memory) are not in
// it; the family's records are: 32,765 persons and their death records take
// 16.5 MB as the store holds them in memory (5.5 MB in the files).
void BM_ImportPeakHeapOverFileSize(benchmark::State& state) {
  const std::string& text = ExportedGeneratedFamily();
  test::TempDir dir;
  PosixFileSystem fs(dir.Path());
  AbortingErrorSink errors;
  int64_t peak = 0;
  for (auto _ : state) {
    HeapCount heap;
    std::string bytes = text;
    FamilyRecords f;
    gedcom::ImportReport report;
    gedcom::GedcomError error;
    if (!gedcom::ImportOwnedGedcom(std::move(bytes), f, report, error)) {
      state.SkipWithError(error.message.c_str());
      return;
    }
    bool cut = false;
    SaveFamily(fs, errors, dir.Path(), "IMPORTED", "IMPORTED", f, cut);
    peak = heap.Peak();
  }
  state.counters["file_bytes"] = static_cast<double>(text.size());
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
  state.counters["peak_over_file"] = static_cast<double>(peak) / static_cast<double>(text.size());
}
BENCHMARK(BM_ImportPeakHeapOverFileSize)->Unit(benchmark::kMillisecond);

const std::string& RealWorldLikeText() {
  static const std::string text = RealWorldLikeFile(2000, 800);
  return text;
}

void BM_ImportRealWorldLikeFile(benchmark::State& state) { ImportInto(state, RealWorldLikeText()); }
BENCHMARK(BM_ImportRealWorldLikeFile)->Unit(benchmark::kMillisecond);

void BM_ImportRealWorldLikeFileInAnsel(benchmark::State& state) {
  static const std::string text = InAnsel(RealWorldLikeFile(2000, 800));
  ImportInto(state, text);
}
BENCHMARK(BM_ImportRealWorldLikeFileInAnsel)->Unit(benchmark::kMillisecond);

void BM_ImportRealWorldLikeFileInUtf16(benchmark::State& state) {
  static const std::string text = InUtf16(RealWorldLikeFile(2000, 800));
  ImportInto(state, text);
}
BENCHMARK(BM_ImportRealWorldLikeFileInUtf16)->Unit(benchmark::kMillisecond);

// The same without the note lines that keep what the family files have no
// field for (import --no-notes).
void BM_ImportRealWorldLikeFileWithoutEvidenceNotes(benchmark::State& state) {
  gedcom::ImportOptions options;
  options.evidenceNotes = false;
  ImportInto(state, RealWorldLikeText(), options);
}
BENCHMARK(BM_ImportRealWorldLikeFileWithoutEvidenceNotes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kithly::bench
