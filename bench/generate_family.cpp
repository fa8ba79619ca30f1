#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/family_generator.h"

// generate_family [--cut] [DIR [NAME [PERSONS [MARRIAGES [DIVORCES]]]]]
// Without --cut the family is the full-size one whose children index fits;
// with it, the one whose children index is cut at 65,535 entries.
int main(int argc, char** argv) {
  kithly::bench::FamilyShape shape = kithly::bench::kFullFamily;
  if (argc > 1 && std::strcmp(argv[1], "--cut") == 0) {
    shape = kithly::bench::kCutFamily;
    --argc;
    ++argv;
  }
  std::string dir = argc > 1 ? argv[1] : ".";
  std::string name = argc > 2 ? argv[2] : "BIGFAM";
  if (argc > 3) shape.persons = std::atoi(argv[3]);
  if (argc > 4) shape.marriages = std::atoi(argv[4]);
  if (argc > 5) shape.divorces = std::atoi(argv[5]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  kithly::bench::GenerateFamily(dir, name, shape);
  std::printf("wrote family %s in %s\n", name.c_str(), dir.c_str());
  return 0;
}
