#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/family_generator.h"

// generate_family [DIR [NAME [PERSONS [MARRIAGES [DIVORCES]]]]]
int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : ".";
  std::string name = argc > 2 ? argv[2] : "BIGFAM";
  int persons = argc > 3 ? std::atoi(argv[3]) : 32765;
  int marriages = argc > 4 ? std::atoi(argv[4]) : 16000;
  int divorces = argc > 5 ? std::atoi(argv[5]) : 4000;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  kithly::bench::GenerateFamily(dir, name, persons, marriages, divorces);
  std::printf("wrote family %s in %s\n", name.c_str(), dir.c_str());
  return 0;
}
