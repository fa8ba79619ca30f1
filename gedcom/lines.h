#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kithly::gedcom {

// The tags the import acts on, told apart once per line; any other is
// Other. Tags match as written, in capitals.
enum class Tag : uint8_t {
  Other, HEAD, TRLR, INDI, FAM, NOTE, SUBM, SUBN, NAME, GIVN, SURN, SEX, BIRT, DEAT, BURI, FAMC,
  FAMS, REFN, CODE, STAT, HUSB, WIFE, CHIL, MARR, DIV, DATE, PLAC, CONC, CONT,
};
// The tag for a tag text (_CODE and _STAT for the custom tags).
Tag TagOf(std::string_view tag);

// One line of a GEDCOM file: "level [@xref@] tag [value]".
struct GedcomLine {
  int number = 0;  // in the file, from 1
  int16_t level = 0;
  Tag id = Tag::Other;  // of the tag
  std::string_view xref, tag;
  std::string_view value;  // UTF-8, with its blanks
};

struct GedcomError {
  int line = 0;  // 0 when the error is not of one line
  std::string message;
};

struct GedcomLines {
  std::vector<GedcomLine> lines;  // from 0 HEAD up to 0 TRLR, blank and skipped lines left out
  std::deque<std::string> converted;  // the UTF-8 of values read from another character set
  std::string decoded;                // the UTF-8 of a UTF-16 file, which the lines point into
  std::string charset;                // as HEAD.CHAR names it
  bool charsetAssumed = false;        // no CHAR: read as UTF-8
  int longLines = 0;                  // lines longer than 255 bytes
  int linesAfterEnd = 0;              // lines after 0 TRLR, not read
  // Lines left out and characters read as the replacement character, each
  // with its line, for the summary.
  std::vector<GedcomError> notices;
};

// Splits a file at CR, LF or CR LF into its lines and reads each in the
// character set its header names (UTF-8 with or without byte-order mark,
// ASCII, ANSEL, code page 1252 as ANSI, code page 437 as IBMPC; UTF-16 is
// told by its byte-order mark or its zero bytes). A byte the character set
// does not define becomes the replacement character; a line that is not a
// GEDCOM line, or whose level jumps, is left out with the lines under it.
// Each is noted. False, with the line, for a file that is not GEDCOM or
// that ends before 0 TRLR.
bool SplitGedcomLines(std::string_view bytes, GedcomLines& out, GedcomError& error);

}  // namespace kithly::gedcom
