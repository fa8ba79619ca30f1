#pragma once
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
