#include "gedcom/text.h"

#include <array>
#include <cstring>
#include <unordered_map>

#include "gedcom/latin_letters.h"
#include "platform/cp437.h"

namespace kithly::gedcom {
namespace {

// Lies above 0x10FFFF, the last code point, so it cannot be mistaken for a decoded character.
constexpr char32_t kNoChar = 0xFFFFFFFF;

// ANSEL bytes 0xA1-0xCF: spacing characters (0 where none is defined),
// with GEDCOM's additions: the empty and black boxes (0xBE, 0xBF), the
// midline e and o (0xCD, 0xCE) and the es-zet at 0xCF beside ANSEL's 0xC7.
constexpr char32_t kAnselSpacing[0xD0 - 0xA1] = {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7,  // A1-A8
    0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,      0x02BB,  // A9-B0
    0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA, 0x0131,  // B1-B8
    0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0, 0x00B0,  // B9-C0
    0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF, 0x20AC,  // C1-C8
    0,      0,      0,      0,      0x0065, 0x006F, 0x00DF,          // C9-CF
};

// ANSEL bytes 0xE0-0xFE: combining marks (0 where none is defined); 0xFC
// is GEDCOM's slash through a letter.
constexpr char32_t kAnselMarks[0xFF - 0xE0] = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // E0-E7
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // E8-EF
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // F0-F7
    0x031C, 0x032E, 0xFE22, 0xFE23, 0x0338, 0,      0x0313,          // F8-FE
};

// Code page 1252 bytes 0x80-0x9F (0 where none is defined); 0xA0-0xFF are
// the Unicode characters of the same number.
constexpr char32_t kWindows1252[0xA0 - 0x80] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

// Letters without a decomposition, and punctuation, that have plain
// stand-ins.
struct Stand {
  char32_t ch;
  const char* text;
};
// Searched last, after the code page and the base letters. An entry counts as one transliteration
// however many letters it writes: U+0152 gives OE and adds 1.
constexpr Stand kStandIns[] = {
    {0x0141, "L"},  {0x0142, "l"},  {0x00D8, "O"},  {0x00F8, "o"},   {0x0110, "D"},   {0x0111, "d"},
    {0x00D0, "D"},  {0x00F0, "d"},  {0x0126, "H"},  {0x0127, "h"},   {0x0131, "i"},   {0x013F, "L"},
    {0x0140, "l"},  {0x00DE, "TH"}, {0x00FE, "th"}, {0x0152, "OE"},  {0x0153, "oe"},  {0x014A, "N"},
    {0x014B, "n"},  {0x017F, "s"},  {0x0138, "k"},  {0x2018, "'"},   {0x2019, "'"},   {0x201A, "'"},
    {0x02BC, "'"},  {0x02BB, "'"},  {0x02B9, "'"},  {0x02BA, "\""},  {0x201C, "\""},  {0x201D, "\""},
    {0x201E, "\""}, {0x2013, "-"},  {0x2014, "-"},  {0x2026, "..."}, {0x00A9, "(C)"}, {0x00AE, "(R)"},
    {0x20AC, "EUR"}, {0x00D7, "x"},
};

// Takes in the half marks U+FE20 to U+FE23 because the ANSEL table produces them.
bool IsMark(char32_t ch) { return (ch >= 0x0300 && ch < 0x0370) || (ch >= 0xFE20 && ch <= 0xFE23); }

// Both values keep their full 32 bits, so two different pairs cannot share a key: 0x65 with 0x0301
// gives 0x6500000301.
uint64_t PairKey(char32_t base, char32_t mark) { return (static_cast<uint64_t>(base) << 32) | mark; }

struct LetterTables {
  std::unordered_map<uint64_t, char32_t> composed;
  std::unordered_map<char32_t, char32_t> base;
};

// Reads one list in both directions, pair to letter and letter to base. emplace keeps the first
// entry where the list repeats a key.
const LetterTables& Letters() {
  static const LetterTables tables = [] {
    LetterTables t;
    for (size_t i = 0; i < kLatinLetterCount; ++i) {
      const LatinLetter& l = kLatinLetters[i];
      t.composed.emplace(PairKey(l.base, l.mark), l.letter);
      t.base.emplace(l.letter, l.base);
    }
    return t;
  }();
  return tables;
}

char32_t Compose(char32_t base, char32_t mark) {
  const auto& c = Letters().composed;
  auto it = c.find(PairKey(base, mark));
  return it == c.end() ? kNoChar : it->second;
}

// Appends the code page byte or stand-in for ch; false when there is none.
bool AppendCp437(Cp437Result& r, char32_t ch) {
  // A tab passes as a blank and is not counted as a transliteration.
  if (ch == '\t') ch = ' ';
  if (ch >= 32 || ch == 0) {
    if (auto b = UnicodeToCp437(ch)) {
      r.text += static_cast<char>(*b);
      return true;
    }
  }
  const auto& bases = Letters().base;
  // Strips one step at a time until the code page has the letter, so a letter with two marks may
  // lose one and keep the other. The walk ends at a letter without a base, so the list must hold
  // no cycle.
  for (auto it = bases.find(ch); it != bases.end(); it = bases.find(it->second)) {
    if (auto b = UnicodeToCp437(it->second)) {
      r.text += static_cast<char>(*b);
      ++r.transliterated;
      return true;
    }
  }
  for (const Stand& s : kStandIns) {
    if (s.ch == ch) {
      r.text += s.text;
      ++r.transliterated;
      return true;
    }
  }
  return false;
}

}  // namespace

// Needs i below s.size(), as the first byte is read unchecked. The lead byte tells how many bytes
// follow and the smallest value that length may carry; each following byte adds six bits. For C3
// A9, 3 shifted left by 6, with 0x29 added, gives U+00E9. After a failure ch may hold a partial
// value and must not be used.
bool NextUtf8(std::string_view s, size_t& i, char32_t& ch) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t b = byte(i);
  if (b < 0x80) {
    ch = b;
    ++i;
    return true;
  }
  int extra;
  char32_t min;
  if ((b & 0xE0) == 0xC0) {
    extra = 1, min = 0x80, ch = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2, min = 0x800, ch = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3, min = 0x10000, ch = b & 0x07;
  } else {
    return false;
  }
  // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of the
  // text is refused before its missing bytes are read.
  if (i + static_cast<size_t>(extra) >= s.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    uint8_t c = byte(i + static_cast<size_t>(k));
    if ((c & 0xC0) != 0x80) return false;
    ch = (ch << 6) | (c & 0x3F);
  }
  // Overlong forms pass the bit checks above: C0 80 decodes to 0, below the 0x80 that two bytes
  // must reach.
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
  i += static_cast<size_t>(extra) + 1;
  return true;
}

namespace {

// Where the run of ASCII bytes from s[i] ends: eight bytes at a time.
size_t SkipAscii(std::string_view s, size_t i) {
  // Bytes of 0x80 or above have their top bit set, so one AND tests eight of them in any byte
  // order. The word loop stops at the first word with such a byte, and the byte loop then finds
  // its exact place.
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & kHighBits) break;
  }
  while (i < s.size() && static_cast<uint8_t>(s[i]) < 0x80) ++i;
  return i;
}

}  // namespace

size_t FindNonAscii(std::string_view s) {
  size_t i = SkipAscii(s, 0);
  return i < s.size() ? i : std::string_view::npos;
}

size_t FindInvalidUtf8(std::string_view s) {
  size_t i = 0;
  char32_t ch;
  while (i < s.size()) {
    i = SkipAscii(s, i);
    if (i == s.size()) break;
    if (static_cast<uint8_t>(s[i]) < 0x80) {
      ++i;
    } else if (!NextUtf8(s, i, ch)) {
      // A failed NextUtf8 leaves i on the lead byte, which is the offset to report.
      return i;
    }
  }
  return std::string_view::npos;
}

namespace {

// ANSEL puts marks before their letter and Unicode puts them after, so marks wait in a buffer
// until the next character is written: E2 65 becomes e, then U+0301. Several marks keep their
// order.
void AppendAnsel(std::string_view ansel, std::string& out, std::string& undefined) {
  std::string marks;
  for (char c : ansel) {
    uint8_t b = static_cast<uint8_t>(c);
    char32_t ch = 0;
    if (b < 0x80) {
      ch = b;
    } else if (b == 0x88 || b == 0x89 || b == 0x8D || b == 0x8E) {
      continue;  // non-sorting marks and joiners carry no character
    } else if (b >= 0xA1 && b <= 0xCF) {
      ch = kAnselSpacing[b - 0xA1];
    } else if (b >= 0xE0 && b <= 0xFE && kAnselMarks[b - 0xE0] != 0) {
      AppendUtf8(marks, kAnselMarks[b - 0xE0]);
      continue;
    }
    if (ch == 0) {
      ch = kReplacementChar;
      undefined += c;
    }
    AppendUtf8(out, ch);
    out += marks;
    marks.clear();
  }
  // Marks at the end of the text have no letter to follow but are still written out.
  out += marks;
}

// The UTF-8 of the bytes 0x80-0xFF of a character set, empty where it
// defines none.
using HighHalf = std::array<std::string, 128>;

// The first call builds both tables, whichever set it asks for. Ansel would get the 1252 table
// here, so the caller must branch off first.
const HighHalf& HighHalfOf(ByteCharset set) {
  static const HighHalf windows1252 = [] {
    HighHalf t;
    for (int b = 0x80; b < 0x100; ++b) {
      char32_t ch = b < 0xA0 ? kWindows1252[b - 0x80] : static_cast<char32_t>(b);
      if (ch != 0) AppendUtf8(t[static_cast<size_t>(b - 0x80)], ch);
    }
    return t;
  }();
  static const HighHalf cp437 = [] {
    HighHalf t;
    for (int b = 0x80; b < 0x100; ++b) AppendUtf8(t[static_cast<size_t>(b - 0x80)], Cp437ToUnicode(static_cast<uint8_t>(b)));
    return t;
  }();
  return set == ByteCharset::Cp437 ? cp437 : windows1252;
}

}  // namespace

// Adds to both strings without clearing them; undefined receives the raw byte, not UTF-8. ANSEL
// takes its own path because its marks change places, which a byte-by-byte table cannot do.
void ByteCharsetToUtf8(ByteCharset set, std::string_view text, std::string& out, std::string& undefined) {
  if (set == ByteCharset::Ansel) {
    AppendAnsel(text, out, undefined);
    return;
  }
  const HighHalf& high = HighHalfOf(set);
  for (char c : text) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b < 0x80) {
      out += c;
    } else if (const std::string& u = high[b - 0x80]; !u.empty()) {
      out += u;
    } else {
      AppendUtf8(out, kReplacementChar);
      undefined += c;
    }
  }
}

int AppendRepairedUtf8(std::string_view text, bool ascii, std::string& out) {
  int replaced = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t run = SkipAscii(text, i);
    out.append(text.substr(i, run - i));
    i = run;
    if (i == text.size()) break;
    size_t at = i;
    char32_t ch;
    if (!ascii && NextUtf8(text, i, ch)) {
      out.append(text.substr(at, i - at));
    } else {
      AppendUtf8(out, kReplacementChar);
      ++replaced;
      // Steps over one byte, not the whole broken sequence, so good text after it survives: E2 82
      // 41 gives two replacement characters and then A.
      i = at + 1;
    }
  }
  return replaced;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian, int& bad) {
  std::string out;
  out.reserve(bytes.size() / 2);
  const auto unit = [&](size_t k) -> char32_t {
    uint8_t a = static_cast<uint8_t>(bytes[k]), b = static_cast<uint8_t>(bytes[k + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  size_t k = 0;
  for (; k + 1 < bytes.size(); k += 2) {
    char32_t u = unit(k);
    // The second test makes sure that both bytes of the next unit exist before it is read.
    if (u >= 0xD800 && u <= 0xDBFF && k + 3 < bytes.size()) {
      char32_t low = unit(k + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
        // extra step of k skips the low unit.
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        k += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      u = kReplacementChar;
      ++bad;
    }
    AppendUtf8(out, u);
  }
  if (k < bytes.size()) {
    AppendUtf8(out, kReplacementChar);
    ++bad;
  }
  return out;
}

Cp437Result Utf8ToCp437(std::string_view utf8) {
  Cp437Result r;
  // Printable ASCII is the same in the code page, and most text is all of it.
  bool printable = true;
  // Works for signed and unsigned char alike: bytes from 0x80 up are either negative or above 126.
  for (char c : utf8) printable &= c >= 32 && c < 127;
  if (printable) {
    r.text.assign(utf8);
    return r;
  }
  r.text.reserve(utf8.size());
  // The last character taken, where its bytes begin and whether it was
  // replaced by a stand-in, for a mark that follows it.
  char32_t last = kNoChar;
  size_t lastAt = 0;
  bool lastStandIn = false;
  // Writes a character at once and remembers where it began, so that a following mark can undo it
  // and write the composed letter instead.
  const auto take = [&](char32_t ch) {
    lastAt = r.text.size();
    int before = r.transliterated;
    if (AppendCp437(r, ch)) {
      last = ch;
      lastStandIn = r.transliterated > before;
    } else {
      r.text += '?';
      AppendUtf8(r.missing, ch);
      // With no letter remembered, marks after a '?' are dropped instead of being joined to it.
      last = kNoChar;
    }
  };
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t ch;
    if (!NextUtf8(utf8, i, ch)) {
      ch = 0xFFFD;
      ++i;
    }
    if (!IsMark(ch)) {
      take(ch);
      continue;
    }
    char32_t composed = last == kNoChar ? kNoChar : Compose(last, ch);
    // last stays as it was, so a second mark can still join the letter after the first is dropped.
    if (composed == kNoChar) {
      ++r.transliterated;  // the mark is dropped, its letter stays plain
      continue;
    }
    r.text.resize(lastAt);
    if (lastStandIn) --r.transliterated;
    take(composed);
  }
  return r;
}

std::string UpperSurname(std::string cp437) {
  for (char& c : cp437) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b >= 'a' && b <= 'z') {
      c = static_cast<char>(b - 'a' + 'A');
      continue;
    }
    char32_t ch = Cp437ToUnicode(b);
    // In this Unicode range a capital lies 0x20 below its small letter; 0xF7 is the division sign,
    // not a letter. Byte 0x82 is U+00E9, whose capital U+00C9 is byte 0x90. A letter whose capital
    // the code page lacks stays small.
    if (b >= 128 && ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) {
      if (auto up = UnicodeToCp437(ch - 0x20)) c = static_cast<char>(*up);
    }
  }
  return cp437;
}

}  // namespace kithly::gedcom
