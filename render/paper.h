#pragma once
// Sheet sizes of the PDFs, in PostScript points.
#include <optional>
#include <string>

namespace kithly {

struct Paper {
  double width = 0, height = 0;  // portrait
};

inline constexpr Paper PaperA4{595.276, 841.890};
inline constexpr Paper PaperLetter{612.0, 792.0};

// "a4" or "letter" (any case); nothing for another name.
std::optional<Paper> PaperNamed(const std::string& name);
// The paper of a locale name such as "en_US.UTF-8": letter for the United
// States and Canada, A4 for every other country and for none.
Paper PaperOfLocale(const std::string& locale);
// The paper of the environment's locale: LC_ALL, else LC_PAPER, else LANG.
Paper LocalePaper();

}  // namespace kithly
