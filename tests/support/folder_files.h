#pragma once
#include <map>
#include <string>

#include "tests/support/test_program.h"

namespace kithly::test {

// Every file of a test's folder by name.
using Files = std::map<std::string, std::string>;

inline Files FilesOf(const TestProgram& t) {
  Files files;
  for (const std::string& name : t.dir.Names()) files[name] = t.dir.Read(name);
  return files;
}

}  // namespace kithly::test
