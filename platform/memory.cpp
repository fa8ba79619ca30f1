#include "platform/memory.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kithly {
namespace {

// A "Name:   1234 kB" entry of a /proc status file, in bytes (-1 when absent).
int64_t ProcEntryBytes(const char* path, const std::string& name) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() || line[name.size()] != ':') continue;
    std::istringstream fields(line.substr(name.size() + 1));
    int64_t value = 0;
    std::string unit;
    fields >> value >> unit;
    return unit == "kB" ? value * 1024 : value;
  }
  return -1;
}

// Room left under a resource limit, given what is in use; an unlimited
// resource is taken as limited by `unlimited`.
int64_t RoomUnder(int resource, int64_t inUse, int64_t unlimited) {
  rlimit lim{};
  int64_t limit = unlimited;
  if (getrlimit(resource, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY) limit = static_cast<int64_t>(lim.rlim_cur);
  return std::max<int64_t>(0, limit - inUse);
}

// The address the main thread's stack started at (field 28 of /proc/self/stat).
uintptr_t StackStart() {
  std::ifstream in("/proc/self/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name (field 2) may hold blanks, so count fields after its ")".
  size_t close = all.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(all.substr(close + 1));
  std::string field;
  uintptr_t start = 0;
  for (int n = 3; n <= 28 && fields >> field; ++n) {
    if (n == 28) start = static_cast<uintptr_t>(std::stoull(field));
  }
  return start;
}

}  // namespace

ProcessMemory MeasureProcessMemory() {
  ProcessMemory m;
  int64_t available = std::max<int64_t>(0, ProcEntryBytes("/proc/meminfo", "MemAvailable"));
  int64_t data = std::max<int64_t>(0, ProcEntryBytes("/proc/self/status", "VmData"));
  int64_t growth = std::min(available, RoomUnder(RLIMIT_DATA, data, available + data));

  struct mallinfo2 heap = mallinfo2();
  m.TextSpace = static_cast<int64_t>(heap.fordblks) + growth;
  m.LargestBlock = growth;

  // The frame address is on the real stack even where locals are not (as
  // under a sanitizer's fake stack).
  uintptr_t start = StackStart();
  uintptr_t now = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  int64_t depth = start > now ? static_cast<int64_t>(start - now) : 0;
  m.StackSpace = RoomUnder(RLIMIT_STACK, depth, available + depth);
  return m;
}

std::vector<std::string> SystemMemoryListing() {
  std::vector<std::string> lines;
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace kithly
