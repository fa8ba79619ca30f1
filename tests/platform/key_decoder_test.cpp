/*
 * Checks how keyboard input becomes key codes, from escape sequences given without their ESC byte,
 * curses key names, single characters and raw bytes in a locale's encoding. The first three give
 * an optional key, empty where the input means none; raw bytes give a kind, a character and a
 * length to consume. Separate cases check where an escape sequence ends, which a reader must know
 * before decoding it. The byte cases depend on the calling thread's locale, so a scoped object
 * sets it before each decode and restores it afterwards.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>
#include <locale.h>

namespace kithly {
namespace {

TEST(KeyDecoder, EscapeSequencesOfCommonTerminals) {
  struct Case {
    const char* seq;
    KeyCode key;
  };
  // The number after the semicolon is one more than a sum of Shift 1, Alt 2 and Ctrl 4: 5 is Ctrl
  // alone and 6 is Ctrl with Shift, so "[1;5F" and "[1;6F" both give CtrlEnd.
  const Case cases[] = {
      // xterm, normal and application cursor mode
      {"[A", key::Up}, {"[B", key::Down}, {"[C", key::Right}, {"[D", key::Left},
      {"OA", key::Up}, {"OB", key::Down}, {"OC", key::Right}, {"OD", key::Left},
      {"[H", key::Home}, {"[F", key::End}, {"OH", key::Home}, {"OF", key::End},
      {"[1;5F", key::CtrlEnd}, {"[1;5H", key::CtrlHome}, {"O5F", key::CtrlEnd},
      {"[Z", key::ShiftTab}, {"OP", key::F1}, {"OQ", key::F2}, {"[2~", key::Ins},
      {"[5~", key::PgUp}, {"[6~", key::PgDn}, {"[11~", key::F1}, {"[12~", key::F2},
      // tmux and the Linux console
      {"[1~", key::Home}, {"[4~", key::End}, {"[1;5~", key::CtrlHome}, {"[4;5~", key::CtrlEnd},
      {"[[A", key::F1}, {"[[B", key::F2},
      // rxvt
      {"[7~", key::Home}, {"[8~", key::End}, {"[7^", key::CtrlHome}, {"[8^", key::CtrlEnd},
      {"[7$", key::Home},
      // Ctrl with Shift still counts as Ctrl
      {"[1;6F", key::CtrlEnd},
      // keys the screens only beep at keep a code of their own
      {"[3~", Extended(scan::Del)}, {"[1;5D", Extended(scan::CtrlLeft)}, {"[24~", Extended(scan::F12)},
      {"[15~", Extended(63)},
      // application keypad
      {"OM", key::Enter}, {"Op", '0'}, {"Oy", '9'},
  };
  for (const Case& c : cases) {
    auto k = DecodeEscapeSequence(c.seq);
    // An empty optional must not be dereferenced, so an unknown sequence ends the test here, while
    // a wrong key below lets the other cases run.
    ASSERT_TRUE(k.has_value()) << c.seq;
    EXPECT_EQ(*k, c.key) << c.seq;
  }
}

TEST(KeyDecoder, UnknownOrBrokenSequencesGiveNoKey) {
  // "[1;5" stops before its final byte, while "[99~" is well formed but its number belongs to no
  // key; both must come back empty.
  for (const char* seq : {"[", "O", "[1;5", "[99~", "[2;3;4~", "[x~", "[5F", "[[Z", "Oz", "[M", "[1;5X"})
    EXPECT_FALSE(DecodeEscapeSequence(seq)) << seq;
}

TEST(KeyDecoder, KnowsWhereASequenceEnds) {
  // "[[" has to stay open although a second bracket could pass for a final byte, or the console's
  // F1, "[[A", would be cut in two.
  for (const char* seq : {"[", "[1", "[1;", "[1;5", "O", "O5", "[["})
    EXPECT_FALSE(EscapeSequenceComplete(seq)) << seq;
  for (const char* seq : {"[A", "[1;5F", "[4~", "[8^", "[7$", "[[A", "OH", "O5F", "x"})
    EXPECT_TRUE(EscapeSequenceComplete(seq)) << seq;
  EXPECT_TRUE(EscapeSequenceComplete("[1111111111111111111"));  // runaway input ends too
}

TEST(KeyDecoder, CursesKeyNames) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  // PC scan codes number F1 to F10 from 59 to 68, hence 68 for KEY_F(10), just as F5 is 63 in the
  // escape sequences above.
  const Case cases[] = {
      {"KEY_UP", key::Up},       {"KEY_DOWN", key::Down},   {"KEY_LEFT", key::Left},
      {"KEY_RIGHT", key::Right}, {"KEY_HOME", key::Home},   {"KEY_END", key::End},
      {"KEY_PPAGE", key::PgUp},  {"KEY_NPAGE", key::PgDn},  {"KEY_IC", key::Ins},
      {"KEY_BTAB", key::ShiftTab}, {"KEY_F(1)", key::F1},   {"KEY_F(2)", key::F2},
      {"KEY_BACKSPACE", key::Backspace}, {"KEY_ENTER", key::Enter},
      {"kEND5", key::CtrlEnd},   {"kHOM5", key::CtrlHome},  {"KEY_F(10)", Extended(68)},
  };
  for (const Case& c : cases) {
    auto k = KeyFromCursesName(c.name);
    ASSERT_TRUE(k.has_value()) << c.name;
    EXPECT_EQ(*k, c.key) << c.name;
  }
  // The 3 in kEND3 stands for Alt, so it must not pass for the Ctrl form kEND5.
  for (const char* name : {"KEY_MOUSE", "KEY_F(13)", "KEY_F()", "kEND3", ""})
    EXPECT_FALSE(KeyFromCursesName(name)) << name;
}

TEST(KeyDecoder, TypedCharacters) {
  EXPECT_EQ(KeyFromChar(127), key::Backspace);
  EXPECT_EQ(KeyFromChar(8), key::Backspace);
  EXPECT_EQ(KeyFromChar(13), key::Enter);
  EXPECT_EQ(KeyFromChar(11), key::CtrlK);
  EXPECT_EQ(KeyFromChar('a'), 'a');
  // Accented letters take their code page 437 numbers, not their Unicode ones: é is U+00E9, 233,
  // but 130 there.
  EXPECT_EQ(KeyFromChar(U'é'), 130);
  EXPECT_EQ(KeyFromChar(U'ü'), 129);
  EXPECT_EQ(KeyFromChar(U'ñ'), 164);
  EXPECT_EQ(KeyFromChar(U'Ö'), 153);
  EXPECT_FALSE(KeyFromChar(U'€'));
  EXPECT_FALSE(KeyFromChar(U'☺'));  // a picture character, not something one types
}

// The calling thread reads characters as a locale does while it lives.
class CharactersOf {
 public:
  explicit CharactersOf(const char* name) : locale_(::newlocale(LC_CTYPE_MASK, name, nullptr)) {
    if (locale_) previous_ = ::uselocale(locale_);
  }
  ~CharactersOf() {
    // When no locale was made, the thread's locale was never changed and there is nothing to
    // restore or free. Otherwise the older locale goes back first, since one still in use must not
    // be freed.
    if (!locale_) return;
    ::uselocale(previous_);
    ::freelocale(locale_);
  }
  bool Made() const { return locale_ != nullptr; }

 private:
  locale_t locale_;
  locale_t previous_ = LC_GLOBAL_LOCALE;
};

// One key's bytes: a character, the start of one, or a key the locale cannot
// read, dropped whole (as a UTF-8 terminal sends it) and no more than that.
TEST(KeyDecoder, TypedBytesInTheLocalesEncoding) {
  using Kind = TypedChar::Kind;
  struct Case {
    const char* locale;
    const char* bytes;
    Kind kind;
    char32_t ch;
    size_t length;
  };
  // In the C locale the lead byte still tells how much to drop: e2 announces three bytes, so e2 82
  // ac goes and the 03 after it stays as a key. After c3, 1b is no continuation byte, so only c3
  // is dropped and the ESC survives.
  const Case cases[] = {
      {"C", "a", Kind::Char, U'a', 1},
      {"C", "ab", Kind::Char, U'a', 1},
      {"C", "\x1b", Kind::Char, 27, 1},
      {"C", "\xc3", Kind::Partial, 0, 0},
      {"C", "\xc3\xa9", Kind::Invalid, 0, 2},
      {"C", "\xc3\xa9x", Kind::Invalid, 0, 2},
      {"C", "\xc3\xa9\xc3\xa9", Kind::Invalid, 0, 2},  // two keys, dropped one at a time
      {"C", "\xe2\x82", Kind::Partial, 0, 0},
      {"C", "\xe2\x82\xac\x03", Kind::Invalid, 0, 3},
      {"C", "\xf0\x9f\x98\x80", Kind::Invalid, 0, 4},
      {"C", "\xe9x", Kind::Invalid, 0, 1},  // a Latin-1 terminal's letter
      {"C", "\xc3\x1b", Kind::Invalid, 0, 1},
      {"C", "\x80\xa9", Kind::Invalid, 0, 1},
      {"C", "\xff", Kind::Invalid, 0, 1},
      {"C.UTF-8", "a", Kind::Char, U'a', 1},
      {"C.UTF-8", "\xc3", Kind::Partial, 0, 0},
      {"C.UTF-8", "\xc3\xa9", Kind::Char, U'é', 2},
      {"C.UTF-8", "\xc3\xa9x", Kind::Char, U'é', 2},
      {"C.UTF-8", "\xe2\x82\xac", Kind::Char, U'€', 3},
      {"C.UTF-8", "\xe2\x82", Kind::Partial, 0, 0},
      {"C.UTF-8", "\xe9x", Kind::Invalid, 0, 1},
      {"C.UTF-8", "\xc3x", Kind::Invalid, 0, 1},
      {"C.UTF-8", "\xc3\x1b", Kind::Invalid, 0, 1},
      {"C.UTF-8", "\x80", Kind::Invalid, 0, 1},
      {"C.UTF-8", "\xff", Kind::Invalid, 0, 1},
      {"C.UTF-8", "\xc0\x80", Kind::Invalid, 0, 1},  // no UTF-8 character starts with c0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.locale << " " << testing::PrintToString(std::string(c.bytes)));
    CharactersOf locale(c.locale);
    ASSERT_TRUE(locale.Made());
    const TypedChar got = DecodeTypedChar(c.bytes);
    EXPECT_EQ(got.kind, c.kind);
    // A partial character consumes nothing yet, so its length and character are not compared.
    if (c.kind == Kind::Partial) continue;
    EXPECT_EQ(got.length, c.length);
    if (c.kind == Kind::Char) {
      EXPECT_EQ(got.ch, c.ch);
    }
  }
}

}  // namespace
}  // namespace kithly
