#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cwchar>
#include <unordered_map>

namespace kithly {
namespace {

// Bytes 0-31: blank for 0, then the PC graphics.
constexpr char16_t kLow[32] = {
    u' ',    u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};

// Bytes 128-255.
constexpr char16_t kHigh[128] = {
    // 80
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    // 90
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    // A0
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    // B0
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    // C0
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    // D0
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    // E0
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    // F0
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};

// ASCII stand-ins for bytes 128-255, row by row as above.
constexpr char kHighAscii[129] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFTOd8oen"
    "=+><()/~o..vn2# ";

// ASCII stand-ins for the PC graphics 0-31 (arrows keep their direction).
constexpr char kLowAscii[33] = " ooo*****o*MFmm*><|!PS-|^v><L-^v";

// The initializer of a local static runs once, even when threads arrive together. emplace keeps
// the first entry for a character, so the look-alikes added last can't displace a byte's own
// character.
const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, uint8_t> t;
    // Starts at 1 because byte 0 shows as a blank: a space must come back as 32, not as 0.
    for (int b = 1; b < 32; ++b) t.emplace(kLow[b], static_cast<uint8_t>(b));
    t.emplace(U'\u2302', 127);
    for (int b = 128; b < 256; ++b) t.emplace(kHigh[b - 128], static_cast<uint8_t>(b));
    t.emplace(U'\u03B2', 0xE1);  // Greek beta, drawn like sharp s
    t.emplace(U'\u03BC', 0xE6);  // Greek mu, drawn like the micro sign
    t.emplace(U'\u2126', 0xEA);  // ohm sign, drawn like omega
    return t;
  }();
  return table;
}

}  // namespace

// The arrays cover only 0-31 and 128-255, hence the offset: 0x90 is 144, which reads kHigh[16],
// U+00C9.
char32_t Cp437ToUnicode(uint8_t byte) {
  if (byte < 32) return kLow[byte];
  if (byte == 127) return U'\u2302';
  if (byte < 128) return byte;
  return kHigh[byte - 128];
}

std::optional<uint8_t> UnicodeToCp437(char32_t ch) {
  // 127 is left out because that byte shows as U+2302. The control characters U+0000 to U+001F and
  // U+007F are in neither range nor table, so a line feed gives nullopt.
  if (ch >= 32 && ch < 127) return static_cast<uint8_t>(ch);
  const auto& t = ReverseTable();
  auto it = t.find(ch);
  if (it == t.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> Cp437ToLocaleText(std::string_view text) {
  std::string out;
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    // Printable ASCII is copied without asking the locale, so a plain name converts even in the C
    // locale.
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
      continue;
    }
    // The state is carried from one character to the next, as encodings with shift sequences need.
    // Byte 0 arrives here as a blank, so wcrtomb never sees a null character, which would put a
    // terminator in the text.
    const size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(Cp437ToUnicode(byte)), &state);
    // One character the locale can't write gives up the whole text; no shortened name is returned.
    if (n == static_cast<size_t>(-1)) return std::nullopt;
    out.append(bytes, n);
  }
  return out;
}

// One byte always gives one character, so columns keep their width. The strings run parallel to
// kLow and kHigh: 0x90 reads kHighAscii[16], 'E'.
char Cp437ToAscii(uint8_t byte) {
  if (byte < 32) return kLowAscii[byte];
  if (byte == 127) return '^';
  if (byte < 128) return static_cast<char>(byte);
  return kHighAscii[byte - 128];
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    // The lead byte takes the top four bits, the others six each: U+2502 becomes E2 94 82.
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

char* WriteCp437AsUtf8(char* out, std::string_view cp437) {
  // Each byte's UTF-8, its length in the last of four bytes.
  static const std::array<std::array<char, 4>, 256> table = [] {
    std::array<std::array<char, 4>, 256> t{};
    for (int b = 0; b < 256; ++b) {
      std::string utf8;
      AppendUtf8(utf8, Cp437ToUnicode(static_cast<uint8_t>(b)));
      std::copy(utf8.begin(), utf8.end(), t[static_cast<size_t>(b)].begin());
      // The last of the four bytes is free for the length because every character in the tables is
      // below 0x10000 and takes at most three.
      t[static_cast<size_t>(b)][3] = static_cast<char>(utf8.size());
    }
    return t;
  }();
  for (char c : cp437) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b >= 32 && b < 127) {
      *out++ = c;
    } else {
      // For 0xB3 this copies the three bytes of U+2502 and moves out on by three; no terminator is
      // written at the end.
      const std::array<char, 4>& u = table[b];
      out = std::copy(u.begin(), u.begin() + u[3], out);
    }
  }
  return out;
}

// cp437 must not be a view of out itself, since growing out can move the bytes still to be read.
void AppendCp437AsUtf8(std::string& out, std::string_view cp437) {
  // A piece at a time through a buffer, so that out grows only by what it
  // takes.
  constexpr size_t kPiece = 64;
  char buf[kMaxUtf8PerCp437 * kPiece];
  while (!cp437.empty()) {
    // substr cuts the last piece to what is left: 150 characters go as 64, 64 and 22, each at most
    // 192 bytes in buf.
    const std::string_view piece = cp437.substr(0, kPiece);
    out.append(buf, static_cast<size_t>(WriteCp437AsUtf8(buf, piece) - buf));
    cp437.remove_prefix(piece.size());
  }
}

}  // namespace kithly
