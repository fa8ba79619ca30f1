/*
 * Picks a sheet size by its typed name or by the territory in a locale name.
 */
#include "render/paper.h"

#include <cstdlib>

namespace kithly {

std::optional<Paper> PaperNamed(const std::string& name) {
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "a4") return PaperA4;
  if (lower == "letter") return PaperLetter;
  return std::nullopt;
}

Paper PaperOfLocale(const std::string& locale) {
  const size_t underscore = locale.find('_');
  if (underscore == std::string::npos) return PaperA4;
  // Without a '.' or '@' the count comes from npos and stays far larger than the name, so substr
  // takes the rest: "en_US" gives "US".
  const std::string territory = locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
  return territory == "US" || territory == "CA" ? PaperLetter : PaperA4;
}

Paper LocalePaper() {
  for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    if (value && *value) return PaperOfLocale(value);
  }
  return PaperA4;
}

}  // namespace kithly
