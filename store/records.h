/*
 * Gives the byte layout of the fixed-length records and, through default member values, the blank
 * state of each: zero numbers and texts of blanks at full width. A record's Layout hands its
 * fields and offsets to a visitor, so one list serves Encode, DecodeInto and the partial decoders
 * of the person reader, and moving a field there changes reading and writing together. Records
 * refer to one another by 16-bit record numbers, and a walk goes from a person to its death record
 * and its children index entries that way.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "store/record_codec.h"

namespace kithly {

// The fixed records of the family files: field names, offsets and widths.
// Integers are 16-bit signed little-endian; texts are blank-padded code page
// 437 with no terminator.

struct SortRecord {  // FAMILY.SRT, record 1
  // Encode writes into an array of exactly Length bytes, so the offset plus width of every field
  // in Layout must stay within it.
  static constexpr int Length = 8;
  int16_t ChildIndexCurrent = 0;
  // Passed through Int, so what was read is written back, unlike the reserved bytes of
  // CountsRecord.
  int16_t Reserved1 = 0;
  int16_t PersonIndexCurrent = 0;
  int16_t Reserved2 = 0;
  // Self is deduced as a const record when encoding and as a plain one when decoding, which lets
  // one function serve both.
  template <class Self, class V>
  static void Layout(Self& r, V& v) {
    v.Int(0, r.ChildIndexCurrent);
    v.Int(2, r.Reserved1);
    v.Int(4, r.PersonIndexCurrent);
    v.Int(6, r.Reserved2);
  }
};

struct CountsRecord {  // FAMILY.CNT, record 1
  static constexpr int Length = 32;
  // The readers' upper bound for a person's Id: PersonReader decodes Ids 1 to PersonCount and
  // gives a blank person for others.
  int16_t PersonCount = 0;
  int16_t ChildIndexCount = 0;  // read and written as unsigned 16 bits
  int16_t NoteCount = 0;
  int16_t MarriageCount = 0;
  int16_t DivorceCount = 0;
  int16_t DeathCount = 0;
  template <class Self, class V>
  static void Layout(Self& r, V& v) {
    v.Int(0, r.PersonCount);
    v.Int(2, r.ChildIndexCount);
    v.Int(4, r.NoteCount);
    v.Int(6, r.MarriageCount);
    v.Int(8, r.DivorceCount);
    v.Int(10, r.DeathCount);
    // 12 + 20 = 32 completes the record. Decoding passes over these bytes, so nothing found in
    // them survives a rewrite.
    v.Zeros(12, 20);  // reserved
  }
  // The children index may hold up to 65535 entries.
  int ChildEntries() const { return static_cast<uint16_t>(ChildIndexCount); }
  // 40000 is stored as -25536 and ChildEntries gives 40000 back; 65536 would wrap to 0, so n must
  // be 0 to 65535.
  void SetChildEntries(int n) { ChildIndexCount = static_cast<int16_t>(static_cast<uint16_t>(n)); }
};

// The program refuses to append a person, a marriage or a note line once its
// file holds this many records.
constexpr int16_t MaxRecordsPerFile = 32765;
// The highest record number a 16-bit count or link can name.
constexpr int16_t HighestRecordNumber = 32767;

struct PersonRecord {  // FAMILY.PER
  static constexpr int Length = 93;
  // Where the links that a walk follows before decoding lie.
  static constexpr int FirstChildEntryOffset = 75, DeathRecordNumberOffset = 89;
  int16_t Id = 0;
  // The default already has the field's width, so ByteDecoder::Text overwrites it in place instead
  // of assigning anew.
  std::string Surname = std::string(15, ' ');
  std::string GivenNames = std::string(15, ' ');
  std::string Code = " ";
  std::string Status = " ";
  std::string Sex = " ";
  int16_t BirthMonth = 0, BirthDay = 0, BirthYear = 0;
  std::string BirthCity = std::string(10, ' ');
  std::string BirthCounty = std::string(10, ' ');
  std::string BirthState = std::string(10, ' ');
  int16_t MotherId = 0;
  int16_t FatherId = 0;
  int16_t FirstChildEntry = 0;  // read and written as unsigned 16 bits
  int16_t FirstNote = 0;
  // Kept as read: the five numbers fill bytes 79 to 88, the last at 79 + 2 * 4 = 87, just before
  // DeathRecordNumber at 89.
  std::array<int16_t, 5> Reserved{};
  // Above 0 it names a record of the deaths file; otherwise PersonReader::Read leaves the death
  // fields blank.
  int16_t DeathRecordNumber = 0;
  int16_t Reserved2 = 0;
  template <class Self, class V>
  static void Layout(Self& r, V& v) {
    v.Int(0, r.Id);
    v.Text(2, 15, r.Surname);
    v.Text(17, 15, r.GivenNames);
    // ReadNames decodes only fields that begin before this offset, so its kPersonNamesEnd must
    // move with it.
    v.Text(32, 1, r.Code);
    v.Text(33, 1, r.Status);
    v.Text(34, 1, r.Sex);
    v.Int(35, r.BirthMonth);
    v.Int(37, r.BirthDay);
    v.Int(39, r.BirthYear);
    // A read without places skips every text from this offset on (kPersonPlacesOffset), so a text
    // that is not a place belongs before it.
    v.Text(41, 10, r.BirthCity);
    v.Text(51, 10, r.BirthCounty);
    v.Text(61, 10, r.BirthState);
    v.Int(71, r.MotherId);
    v.Int(73, r.FatherId);
    v.Int(FirstChildEntryOffset, r.FirstChildEntry);
    v.Int(77, r.FirstNote);
    for (int i = 0; i < 5; ++i) v.Int(79 + 2 * i, r.Reserved[i]);
    v.Int(DeathRecordNumberOffset, r.DeathRecordNumber);
    v.Int(91, r.Reserved2);
  }
  // The number of the person's first children index entry, 0 for none. Looking ahead goes on from
  // there while PId1 is still the person's Id, so a person's entries must stand together.
  int FirstChild() const { return static_cast<uint16_t>(FirstChildEntry); }
  void SetFirstChild(int n) { FirstChildEntry = static_cast<int16_t>(static_cast<uint16_t>(n)); }
};

struct NoteRecord {  // FAMILY.NOT
  static constexpr int Length = 81;
  int16_t OwnerId = 0;
  int16_t LineNumber = 0;
  std::string NoteText = std::string(73, ' ');
  int16_t PrevNote = 0;
  int16_t NextNote = 0;
  template <class Self, class V>
  static void Layout(Self& r, V& v) {
    v.Int(0, r.OwnerId);
    v.Int(2, r.LineNumber);
    v.Text(4, 73, r.NoteText);
    // An odd offset, which is harmless because the codec builds each number from single bytes and
    // never maps the struct onto the record.
    v.Int(77, r.PrevNote);
    v.Int(79, r.NextNote);
  }
};

struct MarriageRecord {  // FAMILY.MAR
  static constexpr int Length = 46;
  // Shared by Layout and FamilyReader::MarriagePartyAt, which reads one party's Id without
  // decoding the marriage.
  static constexpr int HusbandIdOffset = 2, WifeIdOffset = 4;
  int16_t MarriageNumber = 0;
  int16_t HusbandId = 0;
  int16_t WifeId = 0;
  int16_t MarriageMonth = 0, MarriageDay = 0, MarriageYear = 0;
  std::string MarriageCity = std::string(10, ' ');
  std::string MarriageCounty = std::string(10, ' ');
  std::string MarriageState = std::string(10, ' ');
  int16_t DivorceNumber = 0;
  int16_t Reserved = 0;
  template <class Self, class V>
  static void Layout(Self& r, V& v) {
    v.Int(0, r.MarriageNumber);
    v.Int(HusbandIdOffset, r.HusbandId);
    v.Int(WifeIdOffset, r.WifeId);
    v.Int(6, r.MarriageMonth);
    v.Int(8, r.MarriageDay);
    v.Int(10, r.MarriageYear);
    v.Text(12, 10, r.MarriageCity);
    v.Text(22, 10, r.MarriageCounty);
    v.Text(32, 10, r.MarriageState);
    v.Int(42, r.DivorceNumber);
    v.Int(44, r.Reserved);
  }
};

// The fields lie at the same offsets as the first 42 bytes of a MarriageRecord, but the two
// layouts are written separately.
struct DivorceRecord {  // FAMILY.DIV
  static constexpr int Length = 42;
  int16_t DivorceNumber = 0;
  int16_t HusbandId = 0;
  int16_t WifeId = 0;
  int16_t DivorceMonth = 0, DivorceDay = 0, DivorceYear = 0;
  std::string DivorceCity = std::string(10, ' ');
  std::string DivorceCounty = std::string(10, ' ');
  std::string DivorceState = std::string(10, ' ');
  template <class Self, class V>
  static void Layout(Self& r, V& v) {
    v.Int(0, r.DivorceNumber);
    v.Int(2, r.HusbandId);
    v.Int(4, r.WifeId);
    v.Int(6, r.DivorceMonth);
    v.Int(8, r.DivorceDay);
    v.Int(10, r.DivorceYear);
    v.Text(12, 10, r.DivorceCity);
    v.Text(22, 10, r.DivorceCounty);
    v.Text(32, 10, r.DivorceState);
  }
};

struct DeathRecord {  // FAMILY.DET
  static constexpr int Length = 74;
  // Not a sign that a death exists: PersonReader::Read keeps the old value here when it blanks the
  // record for a person without one.
  int16_t PersonId = 0;
  int16_t DeathMonth = 0, DeathDay = 0, DeathYear = 0;
  std::string DeathCity = std::string(10, ' ');
  std::string DeathCounty = std::string(10, ' ');
  std::string DeathState = std::string(10, ' ');
  int16_t BurialMonth = 0, BurialDay = 0, BurialYear = 0;
  std::string BurialCity = std::string(10, ' ');
  std::string BurialCounty = std::string(10, ' ');
  std::string BurialState = std::string(10, ' ');
  template <class Self, class V>
  static void Layout(Self& r, V& v) {
    v.Int(0, r.PersonId);
    v.Int(2, r.DeathMonth);
    v.Int(4, r.DeathDay);
    v.Int(6, r.DeathYear);
    // A read without places skips the texts from here on (kDeathPlacesOffset) but still decodes
    // the burial date behind them.
    v.Text(8, 10, r.DeathCity);
    v.Text(18, 10, r.DeathCounty);
    v.Text(28, 10, r.DeathState);
    v.Int(38, r.BurialMonth);
    v.Int(40, r.BurialDay);
    v.Int(42, r.BurialYear);
    v.Text(44, 10, r.BurialCity);
    v.Text(54, 10, r.BurialCounty);
    v.Text(64, 10, r.BurialState);
  }
};

struct SettingsRecord {  // FAMILY.FIG, record 1
  static constexpr int Length = 512;
  std::string Header = std::string(12, ' ');
  int16_t PageBreakLines = 0;
  std::string PrintToFile = " ";
  std::string PrintFileName = std::string(30, ' ');
  std::array<uint8_t, 467> Reserved{};  // kept as read
  template <class Self, class V>
  static void Layout(Self& r, V& v) {
    v.Text(0, 12, r.Header);
    v.Int(12, r.PageBreakLines);
    v.Text(14, 1, r.PrintToFile);
    v.Text(15, 30, r.PrintFileName);
    // 45 + 467 = 512, so the rest of the record passes through unchanged.
    v.Raw(45, r.Reserved);
  }
};

// Numbers are stored low byte first, so byte order is not date order: among equal names 1792 (00
// 07) comes before 1800 (08 07), and both before 1791 (FF 06). A search must compare encoded
// bytes, not decoded values.
struct PersonIndexEntry {  // FAMILY.IXP; compared as 38 unsigned bytes
  static constexpr int Length = 38;
  static constexpr int PersonIdOffset = 36;
  std::string Surname = std::string(15, ' ');
  std::string GivenNames = std::string(15, ' ');
  int16_t BirthYear = 0, BirthMonth = 0, BirthDay = 0;
  int16_t PersonId = 0;
  template <class Self, class V>
  static void Layout(Self& r, V& v) {
    // PersonIndexReader::SurnameAt views these 15 bytes directly, so the surname must stay first
    // and keep its width.
    v.Text(0, 15, r.Surname);
    v.Text(15, 15, r.GivenNames);
    v.Int(30, r.BirthYear);
    v.Int(32, r.BirthMonth);
    v.Int(34, r.BirthDay);
    v.Int(PersonIdOffset, r.PersonId);
  }
};

// The ordering bytes are PId1 and the date, so entries of one person and date that differ only in
// kind compare equal. The look-ahead in person_reader.cpp repeats the offsets of PId1, FileKind,
// RecordNumber and PId2 as its own constants, which must change with Layout.
struct ChildIndexEntry {  // FAMILY.IXC; ordered by its first 8 bytes
  static constexpr int Length = 14;
  // FileKind: which file RecordNumber is in.
  static constexpr int16_t MarriageKind = 1, ChildKind = 2, DivorceKind = 3;
  int16_t PId1 = 0;
  int16_t Year = 0, Month = 0, Day = 0;
  int16_t FileKind = 0;
  // For ChildKind this is the child's own Id, as a person's record number is its Id.
  int16_t RecordNumber = 0;
  // The other parent in a child entry; in the other kinds, the person that the entry names.
  int16_t PId2 = 0;
  template <class Self, class V>
  static void Layout(Self& r, V& v) {
    v.Int(0, r.PId1);
    v.Int(2, r.Year);
    v.Int(4, r.Month);
    v.Int(6, r.Day);
    v.Int(8, r.FileKind);
    v.Int(10, r.RecordNumber);
    v.Int(12, r.PId2);
  }
};

struct DriverNameRecord {  // FAMILY.DRI
  static constexpr int Length = 8;
  std::string Name = std::string(8, ' ');
  template <class Self, class V>
  static void Layout(Self& r, V& v) { v.Text(0, 8, r.Name); }
};

struct DriverEntryRecord {  // DRIVER.DRI
  static constexpr int Length = 5;
  std::string Text = std::string(5, ' ');
  template <class Self, class V>
  static void Layout(Self& r, V& v) { v.Text(0, 5, r.Text); }
};

// Encoding cuts a longer name to 15 characters, and decoding gives the blanks back, so TrimRight
// is needed to get the bare name.
struct FamilyNameRecord {  // KITHLY.NAM
  static constexpr int Length = 15;
  std::string Name = std::string(15, ' ');
  template <class Self, class V>
  static void Layout(Self& r, V& v) { v.Text(0, 15, r.Name); }
};

using PersonKey = std::array<uint8_t, PersonIndexEntry::Length>;

}  // namespace kithly
