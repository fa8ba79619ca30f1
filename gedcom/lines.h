#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

// The lines read, each kept as its level, its tag's id and offsets into
// the text it was read from (the file's bytes, or the UTF-8 of a UTF-16
// file), not as a copy: the file is a few times larger otherwise. A value
// read from another character set lies in one buffer of converted values,
// found by its line.
// The lines view the file's bytes, which must outlive them.
class GedcomLines {
 public:
  GedcomLines() = default;
  GedcomLines(const GedcomLines&) = delete;
  GedcomLines& operator=(const GedcomLines&) = delete;

  // From 0 HEAD up to 0 TRLR, blank and skipped lines left out.
  size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  GedcomLine operator[](size_t i) const;
  int Level(size_t i) const { return lines_[i].level; }
  // Frees the lines, once nothing reads them any more.
  void Release();

  std::string charset;          // as HEAD.CHAR names it
  bool charsetAssumed = false;  // no CHAR: read as UTF-8
  int longLines = 0;            // lines longer than 255 bytes
  int linesAfterEnd = 0;        // lines after 0 TRLR, not read
  // Lines left out and characters read as the replacement character, each
  // with its line, for the summary.
  std::vector<GedcomError> notices;

 private:
  friend bool SplitGedcomLines(std::string_view bytes, GedcomLines& out, GedcomError& error);
  static constexpr uint16_t kLongTag = 0xFFFF;  // a tag this long or longer is measured again
  // The value, unless converted, stands one blank after the tag; the
  // line's number is its index's but for the lines not kept before it.
  struct Packed {
    uint32_t tag;  // in text_
    uint32_t valueSize : 31;
    uint32_t xref : 1;  // whether a cross-reference stands before the tag
    uint16_t tagSize;
    uint8_t level : 7;
    uint8_t converted : 1;
    Tag id;
  };
  void Add(const GedcomLine& l);
  // Puts the UTF-8 of line i's value in place of its bytes; the lines are
  // converted in their order.
  void Convert(size_t i, std::string_view utf8);
  const char* ConvertedValue(size_t i) const;
  int Number(size_t i) const;

  std::vector<Packed> lines_;
  std::string_view text_;   // the file's bytes after any byte-order mark, or decoded_
  std::string decoded_;     // the UTF-8 of a UTF-16 file
  std::string converted_;   // the UTF-8 of values read from another character set
  std::vector<std::pair<uint32_t, uint32_t>> convertedAt_;  // line, offset in converted_
  // From each line on where the count changes, the lines not kept before it.
  std::vector<std::pair<uint32_t, uint32_t>> notKept_;
};

[[gnu::always_inline]] inline GedcomLine GedcomLines::operator[](size_t i) const {
  const Packed& p = lines_[i];
  const char* t = text_.data();
  GedcomLine l;
  l.number = notKept_.empty() ? static_cast<int>(i + 1) : Number(i);
  l.level = p.level;
  l.id = p.id;
  size_t tagSize = p.tagSize;
  if (tagSize == kLongTag)
    while (p.tag + tagSize < text_.size() && t[p.tag + tagSize] != ' ' && t[p.tag + tagSize] != '\r' &&
           t[p.tag + tagSize] != '\n')
      ++tagSize;
  l.tag = std::string_view(t + p.tag, tagSize);
  if (p.valueSize > 0)
    l.value = std::string_view(p.converted ? ConvertedValue(i) : t + p.tag + tagSize + 1, p.valueSize);
  // A cross-reference stands before the blanks before the tag, between @s.
  if (p.xref) {
    size_t at = p.tag - 1;
    while (t[at] == ' ') --at;
    size_t open = at - 1;
    while (t[open] != '@') --open;
    l.xref = std::string_view(t + open + 1, at - open - 1);
  }
  return l;
}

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
