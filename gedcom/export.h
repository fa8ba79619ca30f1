#pragma once
#include <string>

#include "store/family_save.h"

namespace kithly::gedcom {

struct ExportHeader {
  std::string version;  // of KITHLY, in HEAD.SOUR.VERS
  std::string date;     // mm-dd-yyyy
  std::string time;     // hh:mm:ss
};

struct ExportSummary {
  int persons = 0, marriages = 0, divorces = 0, noteLines = 0;
  int parentFamilies = 0;    // FAM records of parents without a marriage record
  int swappedCouples = 0;    // written with husband and wife the other way round
  int deletedLinks = 0;      // links to deleted persons, left out
  int outsideLinks = 0;      // links that point outside the files, left out
  int divorcesLeftOut = 0;   // divorce records no marriage points at
  int emptyMarriages = 0;    // marriages with neither husband nor wife, left out with their divorces
  int datesAsWritten = 0;    // note lines of dates as written, written as their events' dates
};

// GEDCOM 5.5.1 in UTF-8 for a family's files as read, one line per LF.
// Each record is decoded when it is needed.
std::string ExportGedcom(const FamilyBytes& family, const ExportHeader& header, ExportSummary& summary);
// The same for a family in memory, in the bytes its files would hold.
std::string ExportGedcom(const FamilyRecords& family, const ExportHeader& header, ExportSummary& summary);

// Appends "level tag value" to out, '@' doubled, split with CONC lines of
// concLevel (level + 1 when negative; a CONT line's CONC lines stand at its
// own level) so that no line is longer than 255 bytes; the split falls
// between two characters that are not blanks where the value allows it.
void AppendTextLine(std::string& out, int level, std::string_view tag, std::string_view value, int concLevel = -1);
// The same for every value, by escaping and splitting it in full: the plain
// form of AppendTextLine.
void AppendSplitTextLine(std::string& out, int level, std::string_view tag, std::string_view value,
                         int concLevel = -1);

// Appends a field's code page 437 text without its leading and trailing
// blanks and NULs, in UTF-8, as the export writes every field.
void AppendField(std::string& out, std::string_view cp437);
// The same by trimming the text and then converting it: the plain form of
// AppendField.
void AppendTrimmedField(std::string& out, std::string_view cp437);

}  // namespace kithly::gedcom
