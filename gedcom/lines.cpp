/*
 * Turns the bytes of a GEDCOM file into a compact table of lines whose values read as UTF-8.
 * SplitGedcomLines first settles UTF-16 and byte-order marks, then cuts and parses line by line,
 * and converts values last, because the character set is named by a header line that must itself
 * be split first. Kept lines are offsets into the text, not copies, so that text must outlive
 * them; only converted values get storage of their own. Damage after the first line becomes
 * notices, while a wrong start or a missing end fails the whole read.
 */
#include "gedcom/lines.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "gedcom/text.h"

namespace kithly::gedcom {
namespace {

// In bytes, without the line end. Longer lines are counted in longLines but still read whole.
constexpr size_t kMaxLine = 255;

enum class Charset { Utf8, Ascii, Bytes };

bool IsTagChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A tag of up to 8 characters as one number, its first character lowest.
constexpr uint64_t Packed(std::string_view tag) {
  uint64_t v = 0;
  // Going from the last character to the first leaves the first in the lowest byte: SEX gives
  // 0x584553. Past eight characters the first ones would be shifted out, so TagOf checks the
  // length beforehand.
  for (size_t k = tag.size(); k-- > 0;) v = (v << 8) | static_cast<uint8_t>(tag[k]);
  return v;
}

// TagOf searches this from the front and refuses tags of more than five characters, so a longer
// tag added here is found only if that limit grows too.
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

// Reads the structure of one line; false when it has none. The level is
// set once it is read, else it is -1.
bool ParseLine(std::string_view s, GedcomLine& l, std::string& why) {
  // Stays -1 when the level cannot be read, which SplitGedcomLines takes as a line standing under
  // the one before it.
  l.level = -1;
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  size_t digits = i;
  int level = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    // Fails at the third digit, even for 099, so a level always fits the 7 bits Add keeps for it.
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
  l.level = static_cast<int16_t>(level);
  if (i >= s.size() || s[i] != ' ') {
    why = "no tag after the level number";
    return false;
  }
  while (i < s.size() && s[i] == ' ') ++i;
  l.xref = {};
  if (i < s.size() && s[i] == '@') {
    size_t end = s.find('@', i + 1);
    // Refuses a missing closing @, an empty name as in @@, and anything but a space after the
    // closing @. From 0 @I1@ INDI the xref is I1.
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
  // Drops a single space after the tag; further spaces belong to the value. With nothing after the
  // tag the value is an empty view that does not point into the text.
  l.value = i < s.size() ? s.substr(i + 1) : std::string_view();
  return true;
}

// Only tag is put in capitals for the comparison, so want must be given in capitals.
bool Is(std::string_view tag, std::string_view want) {
  if (tag.size() != want.size()) return false;
  for (size_t k = 0; k < tag.size(); ++k) {
    char c = tag[k];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != want[k]) return false;
  }
  return true;
}

// How many bytes of its line stand before *at: those after the last CR or
// LF before it, looking back no further than `limit`.
size_t ColumnOf(const char* at, const char* limit) {
  const char* p = at;
  while (p > limit && p[-1] != '\n' && p[-1] != '\r') --p;
  return static_cast<size_t>(at - p);
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // Two bytes give 0x81 0x8D; after the eighth only dots follow, which keeps a notice short.
  for (size_t k = 0; k < bytes.size() && k < 8; ++k) {
    uint8_t b = static_cast<uint8_t>(bytes[k]);
    if (k > 0) out += ' ';
    out += "0x";
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  if (bytes.size() > 8) out += " ...";
  return out;
}

// The names of HEAD.CHAR read here. ISO-8859-1 is read as code page 1252,
// which is the same but for 0x80-0x9F, where files that name it hold code
// page 1252's characters rather than control codes.
struct CharsetName {
  // Written in capitals, since the header's name is put in capitals before it is compared.
  std::string_view name;
  Charset charset;
  // Read only when charset is Charset::Bytes.
  ByteCharset bytes;
};
constexpr CharsetName kCharsets[] = {
    {"UTF-8", Charset::Utf8, {}},
    {"UTF8", Charset::Utf8, {}},
    {"ASCII", Charset::Ascii, {}},
    {"US-ASCII", Charset::Ascii, {}},
    {"ANSEL", Charset::Bytes, ByteCharset::Ansel},
    {"ANSI", Charset::Bytes, ByteCharset::Windows1252},
    {"WINDOWS-1252", Charset::Bytes, ByteCharset::Windows1252},
    {"CP1252", Charset::Bytes, ByteCharset::Windows1252},
    {"ISO-8859-1", Charset::Bytes, ByteCharset::Windows1252},
    {"ISO8859-1", Charset::Bytes, ByteCharset::Windows1252},
    {"LATIN1", Charset::Bytes, ByteCharset::Windows1252},
    {"IBMPC", Charset::Bytes, ByteCharset::Cp437},
    {"IBM PC", Charset::Bytes, ByteCharset::Cp437},
    {"IBM-PC", Charset::Bytes, ByteCharset::Cp437},
    {"CP437", Charset::Bytes, ByteCharset::Cp437},
    {"IBM437", Charset::Bytes, ByteCharset::Cp437},
};

const char* NameOf(ByteCharset set) {
  switch (set) {
    case ByteCharset::Ansel:
      return "ANSEL";
    case ByteCharset::Windows1252:
      return "code page 1252";
    case ByteCharset::Cp437:
      return "code page 437";
  }
  return "";
}

// How many line ends the text holds: LFs, and CRs but before an LF.
size_t LineEnds(std::string_view text) {
  // Counts as the splitting loop does: a CRLF b CR c LF has two LFs and one lone CR, so 3.
  size_t n = 0;
  for (const char *p = text.data(), *end = p + text.size();
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr; ++p)
    ++n;
  for (size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1))
    n += at + 1 == text.size() || text[at + 1] != '\n';
  return n;
}

}  // namespace

void GedcomLines::Add(const GedcomLine& l) {
  // The part must be a view into text_. The limit of 1 GiB set in SplitGedcomLines keeps the
  // offset within 32 bits.
  const auto offset = [&](std::string_view part) { return static_cast<uint32_t>(part.data() - text_.data()); };
  static_assert(sizeof(Packed) == 12);
  const uint32_t index = static_cast<uint32_t>(lines_.size());
  const uint32_t before = static_cast<uint32_t>(l.number) - 1 - index;
  // An entry is added only when the count changes, so a file without gaps stores none and line
  // numbers cost no room in each line.
  if (before != (notKept_.empty() ? 0 : notKept_.back().second)) notKept_.emplace_back(index, before);
  Packed& p = lines_.emplace_back();
  p.tag = offset(l.tag);
  p.valueSize = static_cast<uint32_t>(l.value.size()) & 0x7FFFFFFF;
  p.xref = !l.xref.empty();
  p.tagSize = static_cast<uint16_t>(std::min<size_t>(l.tag.size(), kLongTag));
  p.level = static_cast<uint8_t>(l.level) & 0x7F;
  p.converted = 0;
  p.id = l.id;
}

// Must be called with rising i, at most once for each line, because ConvertedValue finds the entry
// by binary search.
void GedcomLines::Convert(size_t i, std::string_view utf8) {
  Packed& p = lines_[i];
  convertedAt_.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(converted_.size()));
  p.converted = 1;
  p.valueSize = static_cast<uint32_t>(utf8.size());
  converted_ += utf8;
}

int GedcomLines::Number(size_t i) const {
  // Finds the last entry at or before i. With the single entry (2, 1), index 2 gives 2 + 1 + 1 =
  // 4, and index 1, before that entry, gives 2.
  auto after = std::upper_bound(notKept_.begin(), notKept_.end(), static_cast<uint32_t>(i),
                                [](uint32_t line, const std::pair<uint32_t, uint32_t>& n) { return line < n.first; });
  return static_cast<int>(i + 1 + (after == notKept_.begin() ? 0 : std::prev(after)->second));
}

// Only for lines marked converted; for others the search lands on a later line's entry or past the
// end. The pointer holds until the next Convert, which may move the buffer.
const char* GedcomLines::ConvertedValue(size_t i) const {
  auto at = std::lower_bound(convertedAt_.begin(), convertedAt_.end(), static_cast<uint32_t>(i),
                             [](const std::pair<uint32_t, uint32_t>& c, uint32_t line) { return c.first < line; });
  return converted_.data() + at->second;
}

// No line may be read afterwards, as both the table and the text it refers to are gone. Notices
// and counters stay.
void GedcomLines::Release() {
  lines_ = std::vector<Packed>();
  converted_ = std::string();
  convertedAt_ = std::vector<std::pair<uint32_t, uint32_t>>();
  notKept_ = std::vector<std::pair<uint32_t, uint32_t>>();
  decoded_ = std::string();
  text_ = {};
}

Tag TagOf(std::string_view tag) {
  // No tag in kTags is longer. The match is exact as to case, unlike Is, so name gives Tag::Other.
  if (tag.size() > 5) return Tag::Other;
  const uint64_t v = Packed(tag);
  for (const auto& [packed, id] : kTags)
    if (packed == v) return id;
  return Tag::Other;
}

// When false is returned, out may already hold lines and notices from before the failure. Unless
// the input was UTF-16, the lines refer to the caller's bytes, which must stay in place while they
// are used.
bool SplitGedcomLines(std::string_view bytes, GedcomLines& out, GedcomError& error) {
  // Read as UTF-8 whatever the header names: a byte-order mark or UTF-16.
  bool unicode = false;
  const auto note = [&](int line, std::string message) { out.notices.push_back({line, std::move(message)}); };
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
    unicode = true;
  } else if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF" ||
                                   (bytes[0] != 0 && bytes[1] == 0) || (bytes[0] == 0 && bytes[1] != 0))) {
    // Without a mark the zero byte decides: a file starting with the digit 0 has bytes 0x30 0x00
    // when little-endian and 0x00 0x30 when big-endian.
    const bool bigEndian = bytes[0] == '\xFE' || bytes[0] == 0;
    if (bytes[0] == '\xFF' || bytes[0] == '\xFE') bytes.remove_prefix(2);
    int bad = 0;
    out.decoded_ = Utf16ToUtf8(bytes, bigEndian, bad);
    // From here on bytes views decoded_, so later offsets and columns count in the decoded text.
    bytes = out.decoded_;
    unicode = true;
    if (bad) note(0, "UTF-16 that is not valid, read as the replacement character: " + std::to_string(bad));
  }

  // Offsets into the text are of 32 bits, the sizes of values of 31.
  if (bytes.size() > (uint32_t{1} << 30))
    return Fail(error, 0, "the file is longer than 1 GiB, more than any family's GEDCOM file");
  out.text_ = bytes;
  // No more lines than this can be kept, so the table never grows while it is filled.
  out.lines_.reserve(LineEnds(bytes) + 1);
  size_t pos = 0;
  int number = 0;
  bool ended = false;
  size_t readEnd = 0;  // where the line 0 TRLR ends
  int prevLevel = -1;
  // A line left out with the lines under it: the level below which lines
  // are read again, and its notice.
  int skipUnder = -1, skipped = 0;
  std::string skipWhat;
  // Completes the notice begun when the skip started, for example "the level jumps from 1 to 3: 3
  // DATE and the 2 lines under it are left out". It writes to the last notice, so no other may be
  // added while lines are being skipped.
  const auto endSkip = [&] {
    if (skipUnder < 0) return;
    std::string& m = out.notices.back().message;
    m += skipped == 0 ? skipWhat + " is left out"
                      : skipWhat + " and the " + std::to_string(skipped) + (skipped == 1 ? " line" : " lines") +
                            " under it are left out";
    skipUnder = -1;
  };
  // The next LF and CR at or after pos, each looked for again only once
  // pos has passed it.
  const auto next = [&](char c, size_t from) {
    const void* p = std::memchr(bytes.data() + from, c, bytes.size() - from);
    return p ? static_cast<size_t>(static_cast<const char*>(p) - bytes.data()) : bytes.size();
  };
  size_t lf = next('\n', 0), cr = next('\r', 0);
  while (pos < bytes.size()) {
    // Keeping both positions means a file without any CR is searched for one just once; searching
    // anew at each line would make the time grow with the square of the size.
    if (lf < pos) lf = next('\n', pos);
    if (cr < pos) cr = next('\r', pos);
    const size_t end = std::min(lf, cr);
    std::string_view text = bytes.substr(pos, end - pos);
    pos = end + 1;
    // CRLF is one line end; counting it as two would double the line numbers.
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++pos;
    ++number;
    if (ended) {
      if (text.find_first_not_of(" \t\x1A") != std::string_view::npos) ++out.linesAfterEnd;
      continue;
    }
    // Blank lines have already raised number, so reported numbers match the file.
    if (text.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (text.size() > kMaxLine) ++out.longLines;
    GedcomLine l;
    std::string why;
    const bool parsed = ParseLine(text, l, why);
    // A line whose level cannot be read does not end a skip, while a damaged line with a level at
    // or above skipUnder does and is then judged by itself.
    if (skipUnder >= 0 && (l.level > skipUnder || l.level < 0)) {
      ++skipped;
      continue;
    }
    endSkip();
    // Only the first line that is not blank is held to this; later damage is left out with a
    // notice.
    if (out.empty() && !parsed) return Fail(error, number, "not a GEDCOM line: " + why);
    l.number = number;
    if (out.empty() && (l.level != 0 || !Is(l.tag, "HEAD")))
      return Fail(error, number, "not a GEDCOM file: it does not begin with 0 HEAD");
    if (!parsed || l.level > prevLevel + 1) {
      // Left out, and with it what stands under it.
      if (!parsed) {
        note(number, "not a GEDCOM line: " + why + ": ");
        skipWhat = "the line";
      } else {
        note(number, "the level jumps from " + std::to_string(prevLevel) + " to " + std::to_string(l.level) + ": ");
        skipWhat = std::to_string(l.level) + " " + std::string(l.tag);
      }
      // An unreadable level is taken as one below the previous line. After a level 1 line,
      // skipUnder is 2, so a following level 2 line is read again but a level 3 line is skipped.
      skipUnder = l.level < 0 ? prevLevel + 1 : l.level;
      skipped = 0;
      continue;
    }
    // Only kept lines set this, so a jump is measured from the last line kept.
    prevLevel = l.level;
    out.Add(l);
    if (l.level == 0 && Is(l.tag, "TRLR")) {
      ended = true;
      readEnd = end;
    }
  }
  // Needed when the file ends during a skip, whose notice would otherwise stay half written.
  endSkip();
  if (out.empty()) return Fail(error, 0, "the file is empty");
  if (!ended) return Fail(error, number, "the file ends without 0 TRLR: it is cut short");

  // The character set of the header.
  Charset charset = Charset::Utf8;
  ByteCharset byteCharset = ByteCharset::Ansel;
  out.charsetAssumed = true;
  // Stays within the header, from the line after HEAD to the next level 0, and the first CHAR at
  // level 1 decides.
  for (size_t k = 1; k < out.size() && out[k].level > 0; ++k) {
    const GedcomLine l = out[k];
    if (l.level != 1 || !Is(l.tag, "CHAR")) continue;
    std::string name(l.value);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (char& c : name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out.charset = name;
    out.charsetAssumed = false;
    // The mark or the UTF-16 form has settled the encoding, so the name is recorded but not
    // followed.
    if (unicode) break;
    const CharsetName* known = nullptr;
    for (const CharsetName& n : kCharsets)
      if (n.name == name) known = &n;
    if (known) {
      charset = known->charset;
      byteCharset = known->bytes;
    } else if (FindInvalidUtf8(bytes.substr(0, readEnd)) == std::string_view::npos) {
      note(l.number, "the character set " + name + " is not known here: the file is read as UTF-8");
    } else {
      charset = Charset::Bytes;
      byteCharset = ByteCharset::Windows1252;
      note(l.number, "the character set " + name + " is not known here: the file is read as code page 1252");
    }
    break;
  }

  // The lines read lie in bytes[0, readEnd), with only blank lines, line
  // ends and left-out lines between them, so the whole stretch is checked
  // at once; only when it holds a byte its character set lacks are the
  // values read one by one.
  const std::string_view read = bytes.substr(0, readEnd);
  if (charset != Charset::Bytes) {
    const bool utf8 = charset == Charset::Utf8;
    if ((utf8 ? FindInvalidUtf8(read) : FindNonAscii(read)) == std::string_view::npos) return true;
    // The faulty byte may lie in a left-out line, in which case no value changes and no notice is
    // added.
    for (size_t k = 0; k < out.size(); ++k) {
      const GedcomLine l = out[k];
      const size_t bad = utf8 ? FindInvalidUtf8(l.value) : FindNonAscii(l.value);
      if (bad == std::string_view::npos) continue;
      // Works on the original text, so it must come before Convert. In "1 NOTE a" followed by a
      // bad byte, the value starts at offset 7 and bad is 1, so the column is 8 and the notice
      // says byte 9.
      const size_t at = ColumnOf(l.value.data() + bad, bytes.data());
      std::string repaired;
      int n = AppendRepairedUtf8(l.value, !utf8, repaired);
      note(l.number, std::string(utf8 ? "not valid UTF-8" : "a byte that ASCII does not have") + " (byte " +
                         std::to_string(at + 1) + " of the line" + (n > 1 ? " and " + std::to_string(n - 1) + " more" : "") +
                         "), read as the replacement character");
      out.Convert(k, repaired);
    }
    return true;
  }
  for (size_t k = 0; k < out.size(); ++k) {
    const GedcomLine l = out[k];
    // Pure ASCII values stay as views into the text, without a copy.
    if (FindNonAscii(l.value) == std::string_view::npos) continue;
    std::string utf8, undefined;
    ByteCharsetToUtf8(byteCharset, l.value, utf8, undefined);
    if (!undefined.empty())
      note(l.number, std::string("a byte that ") + NameOf(byteCharset) + " does not define (" + Hex(undefined) +
                         "), read as the replacement character");
    out.Convert(k, utf8);
  }
  return true;
}

}  // namespace kithly::gedcom
