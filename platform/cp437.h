#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kithly {

// Code page 437, the character set of the screen cells and the data files.

// The Unicode character a byte shows as (0 shows as a blank; 1-31 and 127 as
// their PC graphics).
char32_t Cp437ToUnicode(uint8_t byte);

// The byte that shows a Unicode character, if code page 437 has it. ASCII
// maps to itself; a few look-alikes (Greek beta and mu, the ohm sign) map to
// the byte that shows them.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

// Code page 437 text as the same characters in the encoding of the
// program's locale (its LC_CTYPE), as file names are written there: in
// UTF-8 the byte 0x90 becomes "É". None when the locale has no way to
// write one of them (any letter outside ASCII in the C locale).
std::optional<std::string> Cp437ToLocaleText(std::string_view text);

// A printable ASCII stand-in for a byte, for terminals without UTF-8: lines
// of boxes become + - |, accented letters their plain letter.
char Cp437ToAscii(uint8_t byte);

// Appends a Unicode character as UTF-8.
void AppendUtf8(std::string& out, char32_t ch);
// UTF-8 for code page 437 text, each byte as the character it shows as.
void AppendCp437AsUtf8(std::string& out, std::string_view cp437);
// The same written at out, which has room for kMaxUtf8PerCp437 bytes a
// character; returns the end of what it wrote.
inline constexpr size_t kMaxUtf8PerCp437 = 3;
char* WriteCp437AsUtf8(char* out, std::string_view cp437);

}  // namespace kithly
