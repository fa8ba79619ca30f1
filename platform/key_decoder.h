#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/keys.h"

namespace kithly {

// Turning what a terminal sends into the program's key codes.

// PC scan codes of extended keys that have no constant of their own: the
// screens treat them as keys without a meaning and beep.
namespace scan {
constexpr int F3 = 61;  // F3-F10 follow on: 61-68
constexpr int Del = 83;
constexpr int CtrlLeft = 115;
constexpr int CtrlRight = 116;
constexpr int CtrlPgDn = 118;
constexpr int CtrlPgUp = 132;
constexpr int F11 = 133;
constexpr int F12 = 134;
constexpr int CtrlUp = 141;
constexpr int CtrlDown = 145;
}  // namespace scan

// A typed character (Unicode): ASCII as itself, Delete (127) as Backspace,
// other characters as their code-page-437 byte; none when code page 437 has
// no such character.
std::optional<KeyCode> KeyFromChar(char32_t ch);

// What typed bytes begin with, read in the locale's character encoding
// (LC_CTYPE of the calling thread).
struct TypedChar {
  enum class Kind {
    Char,     // the first `length` bytes are the character `ch`
    Partial,  // the bytes may still become a character or one key: more may follow
    Invalid,  // the first `length` bytes are one key that is no character of the locale
  };
  Kind kind = Kind::Partial;
  char32_t ch = 0;
  size_t length = 0;
};

// The first character of bytes. Bytes that are no character of the locale
// are one key's worth as a terminal sends one in UTF-8 (a lead byte and the
// continuation bytes it calls for), so that a key the locale cannot read is
// dropped whole and the next key starts afresh.
TypedChar DecodeTypedChar(std::string_view bytes);

// A key by the name the curses library gives it ("KEY_UP", "KEY_F(2)",
// "kEND5" for Ctrl-End ...); none for keys the program has no code for.
std::optional<KeyCode> KeyFromCursesName(std::string_view name);

// An escape sequence, given without its leading ESC ("[A", "OH", "[1;5F",
// "[4;5~", "[8^", "[[B" ...), as sent by xterm, tmux, rxvt and the Linux
// console; none when it is not one of the keys the program knows.
std::optional<KeyCode> DecodeEscapeSequence(std::string_view seq);

// Whether seq (without the ESC) is a complete escape sequence, so that no
// further byte belongs to it.
bool EscapeSequenceComplete(std::string_view seq);

}  // namespace kithly
