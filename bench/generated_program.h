#pragma once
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
    t = std::make_unique<test::TestProgram>();
    GenerateFamily(t->dir.Path(), familyName);
    t->OpenFamily(familyName);
  }
  t->prog.ui.MenuMode = menuMode;
  return *t;
}

}  // namespace kithly::bench
