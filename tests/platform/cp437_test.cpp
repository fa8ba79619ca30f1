#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>

#include "tests/support/character_locale.h"

namespace kithly {
namespace {

using test::CharacterLocale;

TEST(Cp437, BoxAndLetterBytesShowAsTheirUnicodeCharacters) {
  struct Case {
    uint8_t byte;
    char32_t ch;
  };
  const Case cases[] = {
      {201, U'╔'}, {187, U'╗'}, {200, U'╚'}, {188, U'╝'}, {205, U'═'}, {186, U'║'},
      {204, U'╠'}, {185, U'╣'}, {203, U'╦'}, {202, U'╩'}, {206, U'╬'}, {218, U'┌'},
      {191, U'┐'}, {192, U'└'}, {217, U'┘'}, {196, U'─'}, {179, U'│'}, {130, U'é'},
      {129, U'ü'}, {164, U'ñ'}, {165, U'Ñ'}, {153, U'Ö'}, {128, U'Ç'}, {225, U'ß'},
      {156, U'£'}, {219, U'█'}, {'A', U'A'}, {' ', U' '}, {0, U' '}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.ch) << int(c.byte);
}

TEST(Cp437, EveryByteButZeroRoundTripsAndNoTwoShowAlike) {
  std::set<char32_t> seen;
  // Byte 0 shows as a blank, just as byte 32 does, so including it would fail the uniqueness
  // check.
  for (int b = 1; b < 256; ++b) {
    const char32_t ch = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_TRUE(seen.insert(ch).second) << "byte " << b << " shows like an earlier one";
    auto back = UnicodeToCp437(ch);
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
  EXPECT_FALSE(UnicodeToCp437(U'€'));
  EXPECT_FALSE(UnicodeToCp437(U'中'));
  EXPECT_FALSE(UnicodeToCp437(U'ő'));
  // Two characters may share a byte: 225 reads back as ß, so β does not survive a round trip.
  EXPECT_EQ(UnicodeToCp437(U'β'), 225);  // drawn like sharp s
  EXPECT_EQ(UnicodeToCp437(U'μ'), 230);  // drawn like the micro sign
}

TEST(Cp437, TextInTheLocalesEncodingIsTheSameCharacters) {
  {
    // The block ends this locale object's life before the "C" one below is made.
    CharacterLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.Taken());
    // The literal is split because a hex escape takes in every hex digit after it, and the C of
    // COLE is one.
    EXPECT_EQ(Cp437ToLocaleText("\x90" "COLE.TXT"), "\xC3\x89" "COLE.TXT");
    EXPECT_EQ(Cp437ToLocaleText("\xC4\xE1"), "\xE2\x94\x80\xC3\x9F");  // ─ ß
    // Each byte comes back, read in the locale, as the character it shows.
    for (int b = 1; b < 256; ++b) {
      const std::string byte(1, static_cast<char>(b));
      const auto text = Cp437ToLocaleText(byte);
      ASSERT_TRUE(text) << b;
      std::mbstate_t state{};
      wchar_t ch = 0;
      // mbrtowc returns the bytes it used, so equality with the size means the text is one whole
      // character with nothing left over.
      EXPECT_EQ(std::mbrtowc(&ch, text->data(), text->size(), &state), text->size()) << b;
      EXPECT_EQ(static_cast<char32_t>(ch), Cp437ToUnicode(static_cast<uint8_t>(b))) << b;
    }
  }
  CharacterLocale ascii("C");
  ASSERT_TRUE(ascii.Taken());
  EXPECT_EQ(Cp437ToLocaleText("report 1.txt"), "report 1.txt");
  // É has no ASCII form, and one such character leaves the whole name without a result.
  EXPECT_EQ(Cp437ToLocaleText("\x90" "COLE.TXT"), std::nullopt);
}

TEST(Cp437, AsciiStandInsArePrintableAndKeepBoxesAndLettersReadable) {
  for (int b = 0; b < 256; ++b) {
    const char a = Cp437ToAscii(static_cast<uint8_t>(b));
    EXPECT_TRUE(a >= 32 && a < 127) << b;
    if (b >= 32 && b < 127) {
      EXPECT_EQ(a, b);
    }
  }
  for (uint8_t b : {201, 187, 200, 188, 204, 185, 203, 202, 206, 218, 191, 192, 217})
    EXPECT_EQ(Cp437ToAscii(b), '+') << int(b);
  for (uint8_t b : {205, 196}) EXPECT_EQ(Cp437ToAscii(b), '-');
  for (uint8_t b : {186, 179}) EXPECT_EQ(Cp437ToAscii(b), '|');
  EXPECT_EQ(Cp437ToAscii(130), 'e');
  EXPECT_EQ(Cp437ToAscii(153), 'O');
  EXPECT_EQ(Cp437ToAscii(164), 'n');
}

}  // namespace
}  // namespace kithly
