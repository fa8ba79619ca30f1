/*
 * Reads the system time afresh on each call and formats it as local time, with patterns whose
 * results fit 32 bytes.
 */
#include "platform/clock.h"

#include <ctime>

namespace kithly {
namespace {
std::string Now(const char* format) {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, format, &local);
  return buf;
}
}  // namespace

std::string SystemClock::Date() { return Now("%m-%d-%Y"); }
std::string SystemClock::Time() { return Now("%H:%M:%S"); }

}  // namespace kithly
