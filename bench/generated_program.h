#pragma once
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench/family_generator.h"
#include "tests/support/test_program.h"

namespace kithly::bench {

// A program with the full-size generated family `familyName` open and
// MenuMode set, made once per family name and shared by the benchmarks that
// use it.
inline test::TestProgram& GeneratedFamilyProgram(const std::string& familyName, int16_t menuMode) {
  static std::map<std::string, std::unique_ptr<test::TestProgram>> programs;
  auto& t = programs[familyName];
  if (!t) {
    t = std::make_unique<test::TestProgram>(test::Disk::Real);  // measured on the disk, syncs and all
    GenerateFamily(t->dir.Path(), familyName);
    t->OpenFamily(familyName);
  }
  t->prog.ui.MenuMode = menuMode;
  return *t;
}

// Printer output goes into a fresh file, as after the disk-file choice.
inline void PrintIntoFile(test::TestProgram& t, const std::string& name) {
  static_cast<void>(t.files.Remove(name));
  int handle = -1;
  if (t.files.Open(name, handle) != 0) std::abort();
  t.prog.printing.StartFileOutput(std::make_unique<FilePrinter>(t.files, handle, 0));
}

}  // namespace kithly::bench
