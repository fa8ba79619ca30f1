#pragma once
#include <clocale>
#include <string>

namespace kithly::test {

// The character type of the program's locale (LC_CTYPE) for one test, put
// back as it was at the end.
class CharacterLocale {
 public:
  explicit CharacterLocale(const char* name) : saved_(std::setlocale(LC_CTYPE, nullptr)) {
    taken_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~CharacterLocale() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  CharacterLocale(const CharacterLocale&) = delete;
  CharacterLocale& operator=(const CharacterLocale&) = delete;
  // Whether the system has the locale.
  bool Taken() const { return taken_; }

 private:
  std::string saved_;
  bool taken_ = false;
};

}  // namespace kithly::test
