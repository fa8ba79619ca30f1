#include "gedcom/lines.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gedcom/text.h"

namespace kithly::gedcom {
namespace {

constexpr size_t kMaxLine = 255;

enum class Charset { Utf8, Ascii, Ansel };

bool IsTagChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A tag of up to 8 characters as one number, its first character lowest.
constexpr uint64_t Packed(std::string_view tag) {
  uint64_t v = 0;
  for (size_t k = tag.size(); k-- > 0;) v = (v << 8) | static_cast<uint8_t>(tag[k]);
  return v;
}

constexpr std::pair<uint64_t, Tag> kTags[] = {
    {Packed("NAME"), Tag::NAME}, {Packed("DATE"), Tag::DATE}, {Packed("PLAC"), Tag::PLAC},
    {Packed("FAMS"), Tag::FAMS}, {Packed("HUSB"), Tag::HUSB}, {Packed("WIFE"), Tag::WIFE},
    {Packed("GIVN"), Tag::GIVN}, {Packed("SURN"), Tag::SURN}, {Packed("SEX"), Tag::SEX},
    {Packed("REFN"), Tag::REFN}, {Packed("BIRT"), Tag::BIRT}, {Packed("FAMC"), Tag::FAMC},
    {Packed("CHIL"), Tag::CHIL}, {Packed("INDI"), Tag::INDI}, {Packed("MARR"), Tag::MARR},
    {Packed("NOTE"), Tag::NOTE}, {Packed("CONT"), Tag::CONT}, {Packed("CONC"), Tag::CONC},
    {Packed("DEAT"), Tag::DEAT}, {Packed("BURI"), Tag::BURI}, {Packed("FAM"), Tag::FAM},
    {Packed("DIV"), Tag::DIV}, {Packed("_CODE"), Tag::CODE}, {Packed("_STAT"), Tag::STAT},
    {Packed("HEAD"), Tag::HEAD}, {Packed("TRLR"), Tag::TRLR}, {Packed("SUBM"), Tag::SUBM},
    {Packed("SUBN"), Tag::SUBN},
};

bool Fail(GedcomError& error, int line, std::string message) {
  error.line = line;
  error.message = std::move(message);
  return false;
}

// Reads the structure of one line; false when it has none.
bool ParseLine(std::string_view s, GedcomLine& l, std::string& why) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  size_t digits = i;
  int level = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    if (i - digits >= 2) {
      why = "the level is deeper than 99";
      return false;
    }
    level = level * 10 + (s[i++] - '0');
  }
  if (i == digits) {
    why = "the line does not begin with a level number";
    return false;
  }
  if (i >= s.size() || s[i] != ' ') {
    why = "no tag after the level number";
    return false;
  }
  while (i < s.size() && s[i] == ' ') ++i;
  l.level = level;
  l.xref = {};
  if (i < s.size() && s[i] == '@') {
    size_t end = s.find('@', i + 1);
    if (end == std::string_view::npos || end == i + 1 || end + 1 >= s.size() || s[end + 1] != ' ') {
      why = "a cross-reference that does not end with @ and a tag";
      return false;
    }
    l.xref = s.substr(i + 1, end - i - 1);
    i = end + 1;
    while (i < s.size() && s[i] == ' ') ++i;
  }
  size_t tag = i;
  while (i < s.size() && s[i] != ' ') {
    if (!IsTagChar(s[i])) {
      why = "the tag holds a character tags may not hold";
      return false;
    }
    ++i;
  }
  if (i == tag) {
    why = "no tag";
    return false;
  }
  l.tag = s.substr(tag, i - tag);
  l.id = TagOf(l.tag);
  l.value = i < s.size() ? s.substr(i + 1) : std::string_view();
  return true;
}

bool Is(std::string_view tag, std::string_view want) {
  if (tag.size() != want.size()) return false;
  for (size_t k = 0; k < tag.size(); ++k) {
    char c = tag[k];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != want[k]) return false;
  }
  return true;
}

// The number of the line that holds bytes[at] (lines split as
// SplitGedcomLines splits them) and where in that line it lies.
std::pair<int, size_t> LineAt(std::string_view bytes, size_t at) {
  int number = 1;
  size_t begin = 0;
  for (size_t k = 0; k < at; ++k) {
    if (bytes[k] == '\n' || (bytes[k] == '\r' && bytes[k + 1] != '\n')) {
      ++number;
      begin = k + 1;
    }
  }
  return {number, at - begin};
}

}  // namespace

Tag TagOf(std::string_view tag) {
  if (tag.size() > 5) return Tag::Other;
  const uint64_t v = Packed(tag);
  for (const auto& [packed, id] : kTags)
    if (packed == v) return id;
  return Tag::Other;
}

bool SplitGedcomLines(std::string_view bytes, GedcomLines& out, GedcomError& error) {
  bool bom = false;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
    bom = true;
  } else if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
    return Fail(error, 1, "the file is in UTF-16, which is not read here: save it as UTF-8");
  }

  out.lines.reserve(bytes.size() / 16);
  size_t pos = 0;
  int number = 0;
  bool ended = false;
  size_t readEnd = 0;  // where the line 0 TRLR ends
  int prevLevel = -1;
  // The next LF and CR at or after pos, each looked for again only once
  // pos has passed it.
  const auto next = [&](char c, size_t from) {
    const void* p = std::memchr(bytes.data() + from, c, bytes.size() - from);
    return p ? static_cast<size_t>(static_cast<const char*>(p) - bytes.data()) : bytes.size();
  };
  size_t lf = next('\n', 0), cr = next('\r', 0);
  while (pos < bytes.size()) {
    if (lf < pos) lf = next('\n', pos);
    if (cr < pos) cr = next('\r', pos);
    const size_t end = std::min(lf, cr);
    std::string_view text = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++pos;
    ++number;
    if (ended) {
      if (text.find_first_not_of(" \t\x1A") != std::string_view::npos) ++out.linesAfterEnd;
      continue;
    }
    if (text.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (text.size() > kMaxLine) ++out.longLines;
    GedcomLine l;
    std::string why;
    if (!ParseLine(text, l, why)) return Fail(error, number, "not a GEDCOM line: " + why);
    l.number = number;
    if (out.lines.empty() && (l.level != 0 || !Is(l.tag, "HEAD")))
      return Fail(error, number, "not a GEDCOM file: it does not begin with 0 HEAD");
    if (l.level > prevLevel + 1)
      return Fail(error, number,
                  "the level jumps from " + std::to_string(prevLevel) + " to " + std::to_string(l.level));
    prevLevel = l.level;
    out.lines.push_back(l);
    if (l.level == 0 && Is(l.tag, "TRLR")) {
      ended = true;
      readEnd = end;
    }
  }
  if (out.lines.empty()) return Fail(error, 0, "the file is empty");
  if (!ended) return Fail(error, number, "the file ends without 0 TRLR: it is cut short");

  // The character set of the header.
  Charset charset = Charset::Utf8;
  out.charsetAssumed = true;
  for (size_t k = 1; k < out.lines.size() && out.lines[k].level > 0; ++k) {
    const GedcomLine& l = out.lines[k];
    if (l.level != 1 || !Is(l.tag, "CHAR")) continue;
    std::string name(l.value);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (char& c : name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out.charset = name;
    out.charsetAssumed = false;
    if (name == "UTF-8" || name == "UTF8") {
      charset = Charset::Utf8;
    } else if (name == "ASCII" || name == "US-ASCII") {
      charset = bom ? Charset::Utf8 : Charset::Ascii;
    } else if (name == "ANSEL") {
      charset = bom ? Charset::Utf8 : Charset::Ansel;
    } else if (!bom) {
      return Fail(error, l.number, "the character set " + name + " is not read here (UTF-8, ASCII or ANSEL)");
    }
    break;
  }

  // The lines read lie in bytes[0, readEnd), with only blank lines and
  // line ends between them, so the whole stretch is checked at once.
  const std::string_view read = bytes.substr(0, readEnd);
  switch (charset) {
    case Charset::Utf8:
    case Charset::Ascii: {
      const bool utf8 = charset == Charset::Utf8;
      const size_t bad = utf8 ? FindInvalidUtf8(read) : FindNonAscii(read);
      if (bad == std::string_view::npos) break;
      auto [line, at] = LineAt(read, bad);
      const std::string where = " (byte " + std::to_string(at + 1) + " of the line)";
      return Fail(error, line, (utf8 ? "not valid UTF-8" : "a byte that ASCII does not have") + where);
    }
    case Charset::Ansel:
      for (GedcomLine& l : out.lines) {
        for (char c : l.xref)
          if (static_cast<uint8_t>(c) >= 0x80) return Fail(error, l.number, "not valid ANSEL");
        if (FindNonAscii(l.value) == std::string_view::npos) continue;
        std::string utf8;
        if (!AnselToUtf8(l.value, utf8)) return Fail(error, l.number, "a byte that ANSEL does not define");
        out.converted.push_back(std::move(utf8));
        l.value = out.converted.back();
      }
      break;
  }
  return true;
}

}  // namespace kithly::gedcom
