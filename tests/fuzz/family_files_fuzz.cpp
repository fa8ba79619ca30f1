// Fuzz target for everything that reads family files: the input becomes the
// ten files of a family, which is checked as kithly check checks it, then
// opened, has both indexes rebuilt, and is walked through the lists, the
// browser and the entry screens. A crash, a
// sanitizer report, a hang or the program's fatal branch is a finding; running
// out of scripted keys is the normal end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "app/shell.h"
#include "store/family_check.h"
#include "tests/support/menu_walk.h"
#include "tests/support/test_program.h"

namespace {

// The input: ten little-endian 16-bit lengths, then the files' bytes in this
// order, each file taking what is left when its length runs past the end.
constexpr const char* kExtensions[] = {"SRT", "CNT", "PER", "NOT", "MAR", "DIV", "DET", "IXP", "IXC", "FIG"};
constexpr size_t kFiles = sizeof kExtensions / sizeof kExtensions[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kithly;
  const size_t header = 2 * kFiles;
  size_t at = header < size ? header : size;
  test::TestProgram t;
  for (size_t f = 0; f < kFiles; ++f) {
    size_t length = 2 * f + 1 < size ? (data[2 * f] | data[2 * f + 1] << 8) : 0;
    if (length > size - at) length = size - at;
    t.dir.Write(std::string("FUZZ.") + kExtensions[f], std::string(reinterpret_cast<const char*>(data) + at, length));
    at += length;
  }
  CheckFamily(t.dir.Files(), "FUZZ");
  try {
    t.OpenFamily("FUZZ");
    test::ScriptMenuWalk(t.keys);
    MainMenuLoop(t.prog);
  } catch (const KeysExhausted&) {
  } catch (const ProgramTerminated& e) {
    std::fprintf(stderr, "program ended through the fatal branch: %s\n", e.what());
    std::abort();
  }
  return 0;
}
