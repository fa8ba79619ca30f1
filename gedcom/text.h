#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace kithly::gedcom {

// Character conversions between the family files (code page 437) and GEDCOM
// files (UTF-8, ASCII or ANSEL).

using kithly::AppendUtf8;
// Decodes the UTF-8 sequence at s[i] and moves i past it; false (i unmoved)
// for a malformed, overlong or surrogate sequence.
bool NextUtf8(std::string_view s, size_t& i, char32_t& ch);
// The byte offset of the first malformed sequence, or npos.
size_t FindInvalidUtf8(std::string_view s);
// The byte offset of the first byte of 0x80 or above, or npos.
size_t FindNonAscii(std::string_view s);

using kithly::AppendCp437AsUtf8;

// The replacement character, which stands for a byte a file's character
// set does not define.
inline constexpr char32_t kReplacementChar = 0xFFFD;

// The character sets of one byte per character that GEDCOM files are
// written in besides ASCII: ANSEL with GEDCOM's additions, Windows code page
// 1252 (CHAR ANSI) and code page 437 (CHAR IBMPC).
enum class ByteCharset : uint8_t { Ansel, Windows1252, Cp437 };

// Appends the UTF-8 of one line of text in a byte character set. A byte the
// set does not define becomes the replacement character and is appended to
// `undefined`. ANSEL's combining marks, which come before their letter,
// follow the letter (and are composed with it where Unicode has the letter).
void ByteCharsetToUtf8(ByteCharset set, std::string_view text, std::string& out, std::string& undefined);

// Appends text that may hold malformed UTF-8 (or, for `ascii`, any byte of
// 0x80 or above) with each such byte as the replacement character; returns
// how many were replaced.
int AppendRepairedUtf8(std::string_view text, bool ascii, std::string& out);

// UTF-8 for UTF-16 text without its byte-order mark; an unpaired surrogate
// or a last odd byte becomes the replacement character, counted in `bad`.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian, int& bad);

// Code page 437 text for UTF-8 text. A character the code page lacks becomes
// its plain letter or letters where there are some (l for l with stroke,
// OE for the ligature), else '?'; a combining mark joins the letter before
// it or, when there is no such letter, is dropped.
struct Cp437Result {
  std::string text;
  int transliterated = 0;
  std::string missing;  // UTF-8 of the characters that became '?'
};
Cp437Result Utf8ToCp437(std::string_view utf8);

// Surnames in the case the entry screen stores them: ASCII letters and the
// accented letters that code page 437 has in both cases become capitals.
std::string UpperSurname(std::string cp437);

}  // namespace kithly::gedcom
