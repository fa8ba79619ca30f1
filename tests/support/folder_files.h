#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/test_program.h"

namespace kithly::test {

// Every file of a test's folder by name, with its bytes.
using Files = std::map<std::string, std::string>;

inline Files FilesOf(const TestFolder& dir) {
  Files files;
  for (const std::string& name : dir.Names()) files[name] = dir.Read(name);
  return files;
}
inline Files FilesOf(const TestProgram& t) { return FilesOf(t.dir); }

// The same for a folder on the disk.
inline Files FilesIn(const TempDir& dir) {
  Files files;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    files[e.path().filename().string()] = dir.Read(e.path().filename().string());
  return files;
}

}  // namespace kithly::test
