// print_products OUTDIR [FAMILIES]
// Prints every printed product (each report by id and by surname, without
// limits, with id and surname limits and with date limits, and by a driver;
// report Y by marriage number, the children index listing,
// both family group sheets and the tree for a few roots) of the full-size
// generated family and of FAMILIES (default 12) smaller generated families
// of random shapes, some of them damaged (links and counts that point past
// the files), each product into a file of its own in OUTDIR. Two builds'
// outputs compared file by file (scripts/compare_printed.sh) show whether a
// change altered a printed byte.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/family_generator.h"
#include "bench/generated_program.h"
#include "print/child_index_listing.h"
#include "print/family_group_sheets.h"
#include "print/family_tree_print.h"
#include "print/report_selection.h"
#include "print/reports.h"
#include "store/driver_file.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly::bench {
namespace {

constexpr const char* kFile = "PRODUCT.TXT";

class Printer {
 public:
  Printer(test::TestProgram& t, std::string outDir, std::string family)
      : t_(t), outDir_(std::move(outDir)), family_(std::move(family)) {}

  template <class Print>
  void Product(const std::string& name, Print print) {
    PrintIntoFile(t_, kFile);
    print();
    std::ofstream(outDir_ + "/" + family_ + "_" + name + ".txt", std::ios::binary) << t_.dir.Read(kFile);
  }

  // The limits of a report: none, ids and surnames, or birth and death
  // dates.
  enum class Limits { None, IdsAndSurnames, Dates };

  void Report(char letter, char sort, Limits limits) {
    const int persons = t_.prog.store.Counts.PersonCount;
    const char* suffix[] = {"", "_limited", "_dates"};
    Product(std::string(1, letter) + sort + suffix[static_cast<int>(limits)], [&] {
      ReportSelection& sel = t_.prog.selection;
      sel = ReportSelection{};
      sel.ReportLetter = letter;
      sel.SortKey = static_cast<SortOrder>(sort);
      if (limits == Limits::IdsAndSurnames) {
        sel.FromId = IdLimit::Count(3);
        sel.ToId = IdLimit::Count(persons * 2 / 3);
        sel.FromSurname = "B";
        sel.ToSurname = "M";
      } else if (limits == Limits::Dates) {
        sel.FromBirth = DateLimit{1, 1, 1800};
        sel.ToBirth = DateLimit{12, 31, 1950};
        sel.FromDeath = DateLimit{6, 1, 1850};
        sel.ToDeath = DateLimit{0, 0, 2000};
      }
      PrintReport(t_.prog);
    });
  }

  // A report by a driver of every third person, some beyond the family, with
  // new pages between.
  void DriverReport(char letter) {
    Store& s = t_.prog.store;
    RecordFile driver(s.fs, s.errors, DriverFileName("EVERY3"), DriverEntryRecord::Length);
    driver.Open();
    WriteDriverPurpose(driver, "Every third person");
    int n = FirstDriverEntry;
    for (int id = 1; id <= s.Counts.PersonCount + 7; id += 3) {
      WriteDriverRecord(driver, n++, std::to_string(id));
      if (id % 40 == 1) WriteDriverRecord(driver, n++, "P");
    }
    WriteDriverRecord(driver, n, "E");
    driver.Close();
    Product(std::string(1, letter) + "_driver", [&] {
      ReportSelection& sel = t_.prog.selection;
      sel = ReportSelection{};
      sel.ReportLetter = letter;
      sel.SortKey = SortOrder::Driver;
      sel.DriverName = "EVERY3";
      PrintReport(t_.prog);
    });
  }

  void All() {
    test::TestProgram& t = t_;
    for (int pageLines : {56, 0}) {
      t.prog.shell.PageLinesInUse = static_cast<int16_t>(pageLines);
      const std::string suffix = pageLines ? "" : "_nopages";
      for (char letter : {'P', 'Q', 'S', 'U', 'V', 'W', 'Y'}) {
        for (char sort : {'I', 'N'})
          for (Limits limits : {Limits::None, Limits::IdsAndSurnames, Limits::Dates}) {
            if (pageLines == 0 && limits != Limits::None) continue;
            Report(letter, sort, limits);
          }
        if (pageLines != 0) DriverReport(letter);
      }
      Product("Z" + suffix, [&] { PrintChildIndexListing(t.prog); });
    }
    t.prog.shell.PageLinesInUse = 56;
    const int persons = t.prog.store.Counts.PersonCount;
    for (int root : {1, 2, persons / 3, persons / 2, persons}) {
      if (root < 1) continue;
      const std::string id = std::to_string(root);
      Product("group4_" + id, [&] { PrintFamilyGroup4(t.prog, root); });
      Product("group1_" + id, [&] { PrintFamilyGroup1(t.prog, root); });
      Product("tree_" + id, [&] { PrintFamilyTree(t.prog, root); });
    }
  }

 private:
  test::TestProgram& t_;
  std::string outDir_, family_;
};

// Links and counts damaged at random: parents, first entries and death
// records past the files, and a persons count that stops short.
void Damage(Store& s, std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int persons = s.Counts.PersonCount;
  for (int k = 0; k < persons / 20; ++k) {
    PersonRecord p;
    const int id = pick(1, persons);
    ReadPerson(s, id, p);
    switch (pick(0, 3)) {
      case 0: p.FatherId = static_cast<int16_t>(pick(-2, persons + 5)); break;
      case 1: p.SetFirstChild(pick(0, s.Counts.ChildEntries() + 5)); break;
      case 2: p.DeathRecordNumber = static_cast<int16_t>(pick(-2, s.Counts.DeathCount + 5)); break;
      default: p.FirstNote = static_cast<int16_t>(pick(-1, s.Counts.NoteCount + 5)); break;
    }
    WritePerson(s, p);
  }
  s.Counts.PersonCount = static_cast<int16_t>(persons - pick(0, 5));
  WriteCounts(s);
}

void PrintFamily(const std::string& outDir, const std::string& name, const FamilyShape& shape, std::mt19937* damage) {
  test::TestProgram t(test::Disk::Real);
  GenerateFamily(t.dir.Path(), name, shape);
  t.OpenFamily(name);
  if (damage) Damage(t.prog.store, *damage);
  Printer(t, outDir, name).All();
}

}  // namespace
}  // namespace kithly::bench

int main(int argc, char** argv) {
  using namespace kithly::bench;
  if (argc < 2) {
    std::fprintf(stderr, "usage: print_products OUTDIR [FAMILIES]\n");
    return 2;
  }
  const std::string out = argv[1];
  const int families = argc > 2 ? std::atoi(argv[2]) : 12;
  std::filesystem::create_directories(out);
  PrintFamily(out, "FULL", kFullFamily, nullptr);
  std::mt19937 rng(20261221);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int i = 1; i <= families; ++i) {
    FamilyShape shape;
    shape.persons = pick(1, 3000);
    shape.marriages = pick(0, shape.persons / 2);
    shape.divorces = pick(0, shape.marriages / 3);
    shape.fatherPercent = pick(0, 95);
    shape.motherPercent = pick(0, 95);
    PrintFamily(out, "RAND" + std::to_string(i), shape, i % 2 == 0 ? &rng : nullptr);
  }
  std::printf("printed the products of %d families into %s\n", families + 1, out.c_str());
  return 0;
}
