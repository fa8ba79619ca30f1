#include "platform/key_decoder.h"

#include <cwchar>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace kithly {
namespace {

constexpr size_t kLongestSequence = 16;

// Function key n (1-12) as its PC scan code.
std::optional<KeyCode> FunctionKey(int n) {
  if (n >= 1 && n <= 10) return Extended(ScanCode(key::F1) + n - 1);
  if (n == 11) return Extended(scan::F11);
  if (n == 12) return Extended(scan::F12);
  return std::nullopt;
}

// A cursor key by its final letter (as in ESC [ A or ESC O A), with Ctrl held
// or not.
std::optional<KeyCode> CursorKey(char final, bool ctrl) {
  switch (final) {
    case 'A': return ctrl ? Extended(scan::CtrlUp) : key::Up;
    case 'B': return ctrl ? Extended(scan::CtrlDown) : key::Down;
    case 'C': return ctrl ? Extended(scan::CtrlRight) : key::Right;
    case 'D': return ctrl ? Extended(scan::CtrlLeft) : key::Left;
    case 'H': return ctrl ? key::CtrlHome : key::Home;
    case 'F': return ctrl ? key::CtrlEnd : key::End;
    case 'P': return FunctionKey(1);
    case 'Q': return FunctionKey(2);
    case 'R': return FunctionKey(3);
    case 'S': return FunctionKey(4);
    default: return std::nullopt;
  }
}

// The editing keys of the VT220 style, ESC [ n ~ (n also as rxvt numbers them).
std::optional<KeyCode> TildeKey(int n, bool ctrl) {
  switch (n) {
    case 1:
    case 7: return ctrl ? key::CtrlHome : key::Home;
    case 4:
    case 8: return ctrl ? key::CtrlEnd : key::End;
    case 2: return key::Ins;
    case 3: return Extended(scan::Del);
    case 5: return ctrl ? Extended(scan::CtrlPgUp) : key::PgUp;
    case 6: return ctrl ? Extended(scan::CtrlPgDn) : key::PgDn;
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(n - 10);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(n - 11);
    case 23: case 24: return FunctionKey(n - 12);
    default: return std::nullopt;
  }
}

// Whether an xterm modifier parameter (1 + shift 1, alt 2, ctrl 4) has Ctrl.
bool HasCtrl(int modifier) { return modifier >= 2 && ((modifier - 1) & 4) != 0; }

// The numbers between the introducer and the final byte, "1;5" -> {1, 5};
// false when anything else stands there.
bool ParseParameters(std::string_view text, std::vector<int>& out) {
  out.clear();
  if (text.empty()) return true;
  int value = -1;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > 9999) return false;
    } else if (c == ';') {
      out.push_back(value < 0 ? 1 : value);
      value = -1;
    } else {
      return false;
    }
  }
  out.push_back(value < 0 ? 1 : value);
  return true;
}

// The application-keypad keys, ESC O p .. ESC O y and the operators.
std::optional<KeyCode> KeypadKey(char final) {
  if (final >= 'p' && final <= 'y') return '0' + (final - 'p');
  switch (final) {
    case 'M': return key::Enter;
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    default: return std::nullopt;
  }
}

// How many bytes a key whose first byte is b has in UTF-8: 1 for a byte that
// cannot begin a character there.
size_t Utf8KeyLength(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 1;
}

bool IsContinuationByte(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

}  // namespace

TypedChar DecodeTypedChar(std::string_view bytes) {
  if (bytes.empty()) return {};
  std::mbstate_t state{};
  wchar_t w = 0;
  const size_t r = std::mbrtowc(&w, bytes.data(), bytes.size(), &state);
  if (r == static_cast<size_t>(-2)) return {};
  if (r != static_cast<size_t>(-1)) return {TypedChar::Kind::Char, static_cast<char32_t>(w), r == 0 ? 1 : r};
  const size_t keyLength = Utf8KeyLength(static_cast<unsigned char>(bytes[0]));
  size_t n = 1;
  while (n < keyLength && n < bytes.size() && IsContinuationByte(static_cast<unsigned char>(bytes[n]))) ++n;
  if (n < keyLength && n == bytes.size()) return {};
  return {TypedChar::Kind::Invalid, 0, n};
}

std::optional<KeyCode> KeyFromChar(char32_t ch) {
  if (ch == 127) return key::Backspace;
  if (ch < 128) return static_cast<KeyCode>(ch);
  if (auto b = UnicodeToCp437(ch); b && *b >= 128) return static_cast<KeyCode>(*b);
  return std::nullopt;
}

std::optional<KeyCode> KeyFromCursesName(std::string_view name) {
  struct Named {
    std::string_view name;
    KeyCode key;
  };
  static constexpr Named kNames[] = {
      {"KEY_UP", key::Up},          {"KEY_DOWN", key::Down},
      {"KEY_LEFT", key::Left},      {"KEY_RIGHT", key::Right},
      {"KEY_HOME", key::Home},      {"KEY_END", key::End},
      {"KEY_PPAGE", key::PgUp},     {"KEY_NPAGE", key::PgDn},
      {"KEY_IC", key::Ins},         {"KEY_DC", Extended(scan::Del)},
      {"KEY_BTAB", key::ShiftTab},  {"KEY_BACKSPACE", key::Backspace},
      {"KEY_ENTER", key::Enter},    {"KEY_A1", key::Home},
      {"KEY_A3", key::PgUp},        {"KEY_C1", key::End},
      {"KEY_C3", key::PgDn},        {"KEY_SHOME", key::Home},
      {"KEY_SEND", key::End},       {"KEY_SLEFT", key::Left},
      {"KEY_SRIGHT", key::Right},   {"KEY_SIC", key::Ins},
      {"kHOM5", key::CtrlHome},     {"kEND5", key::CtrlEnd},
      {"kLFT5", Extended(scan::CtrlLeft)}, {"kRIT5", Extended(scan::CtrlRight)},
      {"kUP5", Extended(scan::CtrlUp)},    {"kDN5", Extended(scan::CtrlDown)},
      {"kPRV5", Extended(scan::CtrlPgUp)}, {"kNXT5", Extended(scan::CtrlPgDn)},
  };
  for (const Named& n : kNames) {
    if (n.name == name) return n.key;
  }
  constexpr std::string_view kF = "KEY_F(";
  if (name.size() > kF.size() + 1 && name.substr(0, kF.size()) == kF && name.back() == ')') {
    std::vector<int> n;
    if (ParseParameters(name.substr(kF.size(), name.size() - kF.size() - 1), n) && n.size() == 1)
      return FunctionKey(n[0]);
  }
  return std::nullopt;
}

bool EscapeSequenceComplete(std::string_view seq) {
  if (seq.empty()) return false;
  if (seq.size() >= kLongestSequence) return true;
  const char intro = seq[0];
  if (intro != '[' && intro != 'O') return true;
  if (seq.size() == 1) return false;
  if (intro == '[' && seq[1] == '[') return seq.size() >= 3;  // Linux console F1-F5
  const unsigned char last = static_cast<unsigned char>(seq.back());
  // rxvt ends shifted editing keys with '$', which is otherwise an
  // intermediate byte.
  return (last >= 0x40 && last <= 0x7E) || (intro == '[' && last == '$');
}

std::optional<KeyCode> DecodeEscapeSequence(std::string_view seq) {
  if (seq.size() < 2 || !EscapeSequenceComplete(seq)) return std::nullopt;
  const char final = seq.back();
  std::vector<int> params;
  if (seq[0] == 'O') {
    // ESC O x, or ESC O 5 x with a modifier (some older xterms).
    if (!ParseParameters(seq.substr(1, seq.size() - 2), params) || params.size() > 1) return std::nullopt;
    const bool ctrl = !params.empty() && HasCtrl(params[0]);
    if (auto k = CursorKey(final, ctrl)) return k;
    if (params.empty()) return KeypadKey(final);
    return std::nullopt;
  }
  if (seq[0] != '[') return std::nullopt;
  if (seq[1] == '[') {
    if (seq.size() == 3 && final >= 'A' && final <= 'E') return FunctionKey(final - 'A' + 1);
    return std::nullopt;
  }
  if (!ParseParameters(seq.substr(1, seq.size() - 2), params) || params.size() > 2) return std::nullopt;
  const int modifier = params.size() == 2 ? params[1] : 1;
  switch (final) {
    case '~':
      if (params.empty()) return std::nullopt;
      return TildeKey(params[0], HasCtrl(modifier));
    case '^':  // rxvt: Ctrl held
      if (params.size() != 1) return std::nullopt;
      return TildeKey(params[0], true);
    case '$':  // rxvt: Shift held
      if (params.size() != 1) return std::nullopt;
      return TildeKey(params[0], false);
    case 'Z':
      return params.size() <= 1 ? std::optional<KeyCode>(key::ShiftTab) : std::nullopt;
    default:
      // ESC [ A, or ESC [ 1 ; 5 A with a modifier.
      if (!params.empty() && params[0] != 1) return std::nullopt;
      return CursorKey(final, HasCtrl(modifier));
  }
}

}  // namespace kithly
