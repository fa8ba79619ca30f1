#include "gedcom/text.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/cp437.h"

namespace kithly::gedcom {
namespace {

std::string Utf8Of(char32_t ch) {
  std::string s;
  AppendUtf8(s, ch);
  return s;
}

TEST(GedcomText, EveryCodePageByteBecomesTheUtf8OfTheCharacterItShowsAsAndComesBack) {
  for (int b = 0; b < 256; ++b) {
    std::string out;
    AppendCp437AsUtf8(out, std::string(1, static_cast<char>(b)));
    EXPECT_EQ(out, Utf8Of(Cp437ToUnicode(static_cast<uint8_t>(b)))) << b;
    if (b == 0) continue;  // shows as a blank, and comes back as one
    Cp437Result back = Utf8ToCp437(out);
    EXPECT_EQ(back.text, std::string(1, static_cast<char>(b))) << b;
    EXPECT_EQ(back.transliterated, 0) << b;
    EXPECT_EQ(back.missing, "") << b;
  }
}

TEST(GedcomText, CharactersTheCodePageLacksBecomePlainLettersOrQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* cp437;
    int transliterated;
    const char* missing;
  };
  const Case cases[] = {
      {"caf\xC3\xA9", "caf\x82", 0, ""},             // é is in the code page
      {"cafe\xCC\x81", "caf\x82", 0, ""},            // e + combining acute composes
      {"\xC5\x81\xC3\xB3\x64\xC5\xBA", "L\xA2" "dz", 2, ""},  // Łódź: Ł and ź have plain letters
      {"\xC5\x82", "l", 1, ""},                      // ł
      {"\xC5\x99\x65\x6B\x61", "reka", 1, ""},       // ř (r with caron)
      {"\xC7\x96", "\x81", 1, ""},                   // ǖ: ü with macron keeps ü
      {"\xC5\x92uvre", "OEuvre", 1, ""},             // Œ
      {"n\xCC\x83", "\xA4", 0, ""},                  // n + combining tilde: ñ
      {"x\xCC\x81", "x", 1, ""},                     // no x with acute: the mark is dropped
      {"\xCC\x81" "a", "a", 1, ""},                  // a mark with no letter before it
      {"\xE4\xB8\xAD!", "?!", 0, "\xE4\xB8\xAD"},    // 中
      {"a\tb", "a b", 0, ""},
  };
  for (const Case& c : cases) {
    Cp437Result r = Utf8ToCp437(c.utf8);
    EXPECT_EQ(r.text, c.cp437) << c.utf8;
    EXPECT_EQ(r.transliterated, c.transliterated) << c.utf8;
    EXPECT_EQ(r.missing, c.missing) << c.utf8;
  }
}

TEST(GedcomText, MalformedUtf8IsFoundAtItsFirstByte) {
  struct Case {
    std::string bytes;
    size_t bad;
  };
  const size_t none = std::string_view::npos;
  const Case cases[] = {
      {"plain", none},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", none},  // é € 😀
      {"ab\x80", 2},                                   // a lone continuation byte
      {"a\xC0\x80", 1},                                // overlong NUL
      {"a\xE0\x80\x80", 1},                            // overlong
      {"\xED\xA0\x80", 0},                             // a surrogate
      {"\xF4\x90\x80\x80", 0},                         // beyond U+10FFFF
      {"ok\xE2\x82", 2},                               // cut short
      {"\xFF", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindInvalidUtf8(c.bytes), c.bad) << c.bytes;
}

// A plain decoder to hold the fast one against.
size_t PlainFindInvalid(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    uint8_t b = static_cast<uint8_t>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return i;
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) {
      uint8_t c = static_cast<uint8_t>(s[i + k]);
      if ((c >> 6) != 2) return i;
      cp = (cp << 6) | (c & 0x3F);
    }
    const uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += n;
  }
  return std::string::npos;
}

TEST(GedcomText, Utf8CheckAgreesWithAPlainDecoderOnRandomBytes) {
  std::mt19937 rng(7);
  const uint8_t pieces[] = {'a', ' ', 0x80, 0xBF, 0xC2, 0xC0, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xA0, 0x9F};
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    int len = static_cast<int>(rng() % 12);
    for (int k = 0; k < len; ++k) s += static_cast<char>(pieces[rng() % sizeof pieces]);
    ASSERT_EQ(FindInvalidUtf8(s), PlainFindInvalid(s)) << testing::PrintToString(s);
  }
}

// Repairs with the plain decoder: each first malformed byte becomes the
// replacement character, and the check goes on after it.
std::string PlainRepair(const std::string& s, int& replaced) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const size_t bad = PlainFindInvalid(s.substr(i));
    if (bad == std::string::npos) return out + s.substr(i);
    out += s.substr(i, bad) + "\xEF\xBF\xBD";
    ++replaced;
    i += bad + 1;
  }
  return out;
}

TEST(GedcomText, RepairedUtf8AgreesWithAPlainRepairOnRandomBytes) {
  std::mt19937 rng(13);
  const uint8_t pieces[] = {'a', ' ', 0x80, 0xBF, 0xC2, 0xC0, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xA0, 0x9F};
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    const int len = static_cast<int>(rng() % 40);
    const bool mostlyAscii = round % 2;
    for (int k = 0; k < len; ++k)
      s += mostlyAscii && rng() % 8 ? static_cast<char>(' ' + rng() % 95) : static_cast<char>(pieces[rng() % sizeof pieces]);
    int plain = 0;
    const std::string repaired = PlainRepair(s, plain);
    std::string out;
    ASSERT_EQ(AppendRepairedUtf8(s, false, out), plain) << testing::PrintToString(s);
    ASSERT_EQ(out, repaired) << testing::PrintToString(s);
    // As ASCII, every byte of 0x80 or above is replaced.
    std::string ascii, want;
    int high = 0;
    for (char c : s) {
      const bool above = static_cast<uint8_t>(c) >= 0x80;
      want += above ? std::string("\xEF\xBF\xBD") : std::string(1, c);
      high += above;
    }
    ASSERT_EQ(AppendRepairedUtf8(s, true, ascii), high);
    ASSERT_EQ(ascii, want);
  }
}

// Long stretches of ASCII, which the checks go through eight bytes at a
// time, with a few other bytes anywhere in them.
TEST(GedcomText, ChecksOfLongMostlyAsciiTextAgreeWithPlainOnes) {
  std::mt19937 rng(9);
  const uint8_t rare[] = {0x80, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xFF};
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    const int len = static_cast<int>(rng() % 40);
    for (int k = 0; k < len; ++k)
      s += rng() % 16 ? static_cast<char>(' ' + rng() % 95) : static_cast<char>(rare[rng() % sizeof rare]);
    ASSERT_EQ(FindInvalidUtf8(s), PlainFindInvalid(s)) << testing::PrintToString(s);
    size_t high = s.size();
    for (size_t k = s.size(); k-- > 0;)
      if (static_cast<uint8_t>(s[k]) >= 0x80) high = k;
    ASSERT_EQ(FindNonAscii(s), high == s.size() ? std::string::npos : high) << testing::PrintToString(s);
    if (high == s.size()) {
      // Printable ASCII: each character is its own code page byte.
      std::string plain;
      for (char c : s) plain += static_cast<char>(*UnicodeToCp437(static_cast<uint8_t>(c)));
      Cp437Result r = Utf8ToCp437(s);
      ASSERT_EQ(r.text, plain);
      ASSERT_EQ(r.transliterated, 0);
      ASSERT_EQ(r.missing, "");
    }
  }
}

TEST(GedcomText, AnselMarksComeBeforeTheirLettersAndGedcomsAdditionsAreRead) {
  struct Case {
    const char* ansel;
    const char* cp437;
  };
  const Case cases[] = {
      {"Caf\xE2" "e", "Caf\x82"},    // acute before e
      {"\xF0" "c", "\x87"},          // cedilla before c: ç
      {"M\xE8uller", "M\x81ller"},   // umlaut before u
      {"\xB1" "odz", "lodz"},        // ł
      {"\xA1", "L"},                 // Ł
      {"\xC7", "\xE1"},              // ß
      {"Stra\xCF" "e", "Stra\xE1" "e"},  // ß, GEDCOM's own
      {"\xCD\xCE", "eo"},            // midline e and o
      {"\xB9" "5", "\x9C" "5"},      // £
  };
  for (const Case& c : cases) {
    std::string utf8, undefined;
    ByteCharsetToUtf8(ByteCharset::Ansel, c.ansel, utf8, undefined);
    EXPECT_EQ(undefined, "") << c.ansel;
    EXPECT_EQ(Utf8ToCp437(utf8).text, c.cp437) << c.ansel;
  }
}

// The whole table: which bytes of 0x80 and above ANSEL, with GEDCOM's
// additions, leaves undefined.
TEST(GedcomText, AnselDefinesEveryByteOfGedcomsTableAndNoOther) {
  const std::string fffd = Utf8Of(kReplacementChar);
  for (int b = 0x80; b < 0x100; ++b) {
    const bool undefined = b <= 0x87 || (b >= 0x8A && b <= 0x8C) || (b >= 0x8F && b <= 0xA0) || b == 0xAF ||
                           b == 0xBB || (b >= 0xC9 && b <= 0xCC) || (b >= 0xD0 && b <= 0xDF) || b == 0xFD ||
                           b == 0xFF;
    std::string utf8, seen;
    ByteCharsetToUtf8(ByteCharset::Ansel, std::string(1, static_cast<char>(b)) + "a", utf8, seen);
    EXPECT_EQ(seen, undefined ? std::string(1, static_cast<char>(b)) : "") << b;
    EXPECT_EQ(utf8.find(fffd) != std::string::npos, undefined) << b;
  }
}

TEST(GedcomText, ByteCharsetsBecomeUtf8AndUndefinedBytesTheReplacementCharacter) {
  struct Case {
    ByteCharset set;
    std::string in, utf8, undefined;
  };
  const std::string fffd = Utf8Of(kReplacementChar);
  const Case cases[] = {
      {ByteCharset::Ansel, "a\xBE\xBF", "a" + Utf8Of(0x25A1) + Utf8Of(0x25A0), ""},  // the boxes
      {ByteCharset::Ansel, "\xE8", Utf8Of(0x0308), ""},  // a mark with no letter after it
      {ByteCharset::Ansel, "\x88" "De\x89" "Vries", "DeVries", ""},  // non-sorting marks
      {ByteCharset::Ansel, "a\x80" "b\xAF\xFD" "c", "a" + fffd + "b" + fffd + fffd + "c", "\x80\xAF\xFD"},
      {ByteCharset::Ansel, "\xE2\xC9", fffd + Utf8Of(0x0301), "\xC9"},  // the mark stays with the byte it stood before
      {ByteCharset::Windows1252, "Br\xF8" "derbund \x80 \x9C \x96", "Br\xC3\xB8" "derbund \xE2\x82\xAC \xC5\x93 \xE2\x80\x93", ""},
      {ByteCharset::Windows1252, "\xE9\x81\x8D\x8F\x90\x9D\xFF", "\xC3\xA9" + fffd + fffd + fffd + fffd + fffd + "\xC3\xBF",
       "\x81\x8D\x8F\x90\x9D"},
      {ByteCharset::Cp437, "M\x81ller \xE1 \xB0", "M\xC3\xBCller \xC3\x9F " + Utf8Of(0x2591), ""},
  };
  for (const Case& c : cases) {
    std::string utf8, undefined;
    ByteCharsetToUtf8(c.set, c.in, utf8, undefined);
    EXPECT_EQ(utf8, c.utf8) << c.in;
    EXPECT_EQ(undefined, c.undefined) << c.in;
  }
  // Every code page 437 byte reads as the character it shows as.
  for (int b = 0x80; b < 0x100; ++b) {
    std::string utf8, undefined;
    ByteCharsetToUtf8(ByteCharset::Cp437, std::string(1, static_cast<char>(b)), utf8, undefined);
    EXPECT_EQ(utf8, Utf8Of(Cp437ToUnicode(static_cast<uint8_t>(b))));
  }
}

TEST(GedcomText, Utf16InEitherByteOrderBecomesUtf8WithPairsJoined) {
  // "0 é€😀" with an unpaired high surrogate and an odd last byte.
  const char16_t units[] = {u'0', u' ', 0x00E9, 0x20AC, 0xD83D, 0xDE00, 0xD800, u'x'};
  std::string le, be;
  for (char16_t u : units) {
    le += static_cast<char>(u & 0xFF), le += static_cast<char>(u >> 8);
    be += static_cast<char>(u >> 8), be += static_cast<char>(u & 0xFF);
  }
  const std::string want = "0 \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" + Utf8Of(kReplacementChar) + "x" + Utf8Of(kReplacementChar);
  int bad = 0;
  EXPECT_EQ(Utf16ToUtf8(le + "z", false, bad), want);
  EXPECT_EQ(bad, 2);
  bad = 0;
  EXPECT_EQ(Utf16ToUtf8(be + "z", true, bad), want);
  EXPECT_EQ(bad, 2);
}

TEST(GedcomText, RepairedUtf8KeepsGoodSequencesAndReplacesEachBadByte) {
  const std::string fffd = Utf8Of(kReplacementChar);
  std::string out;
  EXPECT_EQ(AppendRepairedUtf8("Jo\xC3hn \xC3\xA9 \xE2\x82", false, out), 3);
  EXPECT_EQ(out, "Jo" + fffd + "hn \xC3\xA9 " + fffd + fffd);
  out.clear();
  EXPECT_EQ(AppendRepairedUtf8("Jos\xC3\xA9", true, out), 2);
  EXPECT_EQ(out, "Jos" + fffd + fffd);
}

TEST(GedcomText, SurnamesTakeCapitalsAsTheEntryScreenGivesThem) {
  EXPECT_EQ(UpperSurname("smith"), "SMITH");
  EXPECT_EQ(UpperSurname("m\x81ller"), "M\x9ALLER");   // ü has Ü
  EXPECT_EQ(UpperSurname("h\x82" "bert"), "H\x90" "BERT");  // é has É
  EXPECT_EQ(UpperSurname("p\x85z"), "P\x85Z");          // à has no capital in the code page
  EXPECT_EQ(UpperSurname("o'neil-ward"), "O'NEIL-WARD");
}

}  // namespace
}  // namespace kithly::gedcom
