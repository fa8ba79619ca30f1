#include <cstdio>
#include <string>

#include "bench/family_generator.h"

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : ".";
  std::string name = argc > 2 ? argv[2] : "BIGFAM";
  kithly::bench::GenerateFamily(dir, name);
  std::printf("wrote family %s in %s\n", name.c_str(), dir.c_str());
  return 0;
}
