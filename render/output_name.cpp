/*
 * Builds the names of output files and creates the files without replacing any. ClockTime turns a
 * clock's text into a std::tm, ExpandTimeFields fills it into a pattern, and WriteNewFile tries
 * the names NumberedName makes until one can be created.
 */
#include "render/output_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace kithly {

std::string ExpandTimeFields(const std::string& pattern, const std::tm& when) {
  if (pattern.find('%') == std::string::npos) return pattern;
  // strftime gives 0 both for an empty result and for too small a buffer.
  for (size_t size = pattern.size() * 4 + 64; size <= (1u << 20); size *= 2) {
    std::vector<char> buf(size);
    const size_t n = std::strftime(buf.data(), buf.size(), pattern.c_str(), &when);
    if (n > 0) return std::string(buf.data(), n);
  }
  // Reached when the result stays empty, or too long, at every size up to 1 MiB; WriteOutput
  // reports the empty name as an error.
  return {};
}

std::string NumberedName(const std::string& name, int n) {
  if (n <= 1) return name;
  const size_t slash = name.find_last_of('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = name.find_last_of('.');
  // Only a dot inside the base name, past its first character, starts an extension: "a.b/job"
  // gives "a.b/job-2" and ".conf" gives ".conf-2".
  if (dot == std::string::npos || dot <= base) dot = name.size();
  return name.substr(0, dot) + "-" + std::to_string(n) + name.substr(dot);
}

std::tm ClockTime(const std::string& date, const std::string& time) {
  std::tm tm{};
  // Fields that sscanf cannot read keep these values.
  int month = 1, day = 1, year = 1970, hour = 0, minute = 0, second = 0;
  std::sscanf(date.c_str(), "%d-%d-%d", &month, &day, &year);
  std::sscanf(time.c_str(), "%d:%d:%d", &hour, &minute, &second);
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  std::tm normal = tm;
  if (std::mktime(&normal) != -1) return normal;  // with its weekday and day of the year
  return tm;
}

int WriteNewFile(const std::string& name, const std::function<std::string(const std::string&)>& pathOf,
                 const std::string& bytes, std::string& written) {
  for (int n = 1;; ++n) {
    written = NumberedName(name, n);
    const std::string path = pathOf(written);
    // O_EXCL makes the check and the creation one step, so two programs cannot both take the same
    // free name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    int e = 0;
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t k = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (k < 0) {
        if (errno == EINTR) continue;
        e = errno;
        break;
      }
      // write may take only part of the bytes, so the loop goes on from there.
      done += static_cast<size_t>(k);
    }
    // close can report a late write error, but an earlier error is the one to return.
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e != 0) ::unlink(path.c_str());
    return e;
  }
}

}  // namespace kithly
