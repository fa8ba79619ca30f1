#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/test_program.h"

namespace kithly::test {

// Every file of a test's folder by name.
using Files = std::map<std::string, std::string>;

inline Files FilesOf(const TestProgram& t) {
  Files files;
  for (const auto& e : std::filesystem::directory_iterator(t.dir.Path()))
    files[e.path().filename().string()] = t.dir.Read(e.path().filename().string());
  return files;
}

}  // namespace kithly::test
