#pragma once
// The names of the files the render and chart commands write.
#include <ctime>
#include <functional>
#include <string>

namespace kithly {

// The pattern with its strftime fields (%Y, %m, %d, %H, %M, %S, ...) filled
// in from `when`; a pattern without fields is its own name.
std::string ExpandTimeFields(const std::string& pattern, const std::tm& when);

// The n-th name to try for a file: the name itself for 1, else the name
// with "-n" before its extension ("a/job.pdf" gives "a/job-2.pdf").
std::string NumberedName(const std::string& name, int n);

// The local time a clock's date (mm-dd-yyyy) and time (hh:mm:ss) give.
std::tm ClockTime(const std::string& date, const std::string& time);

// Creates `name` (the file pathOf gives for it) holding bytes, never over
// an existing file: when the name is taken, the next free numbered name is
// used. Returns 0 or an errno value; `written` is the name used. A file that
// could not be written whole is removed.
int WriteNewFile(const std::string& name, const std::function<std::string(const std::string&)>& pathOf,
                 const std::string& bytes, std::string& written);

}  // namespace kithly
