/*
 * Pins the bytes of the store's records and how they reach a family's files. Layout tests encode a
 * record and compare its bytes at fixed offsets, while LayoutFaults runs a record's own Layout
 * function over a FieldSpans, which notes where the fields lie instead of converting them. File
 * tests open a family through TestProgram, use the store's read, write, open and close functions,
 * and look at the raw files in its directory. Offsets count from byte 0, whereas record numbers
 * start at 1. The last test needs no files and checks how a count turns into the next record
 * number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "store/records.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Int16At;
using test::TestProgram;

TEST(RecordLayout, PersonBytesAtTheirOffsets) {
  PersonRecord p;
  p.Id = 7;
  p.Surname = "ABCDEFGHIJKLMNOP";  // 16 characters: stored as 15
  p.GivenNames = "ANN";
  p.Sex = "F";
  p.BirthMonth = 3;
  p.BirthDay = 5;
  p.BirthYear = 1890;
  p.MotherId = 2;
  p.FatherId = -1;
  p.FirstNote = 9;
  p.DeathRecordNumber = 0x1234;
  auto b = Encode(p);
  std::string s(b.begin(), b.end());
  EXPECT_EQ(s.size(), 93u);
  EXPECT_EQ(Int16At(s, 0), 7);
  EXPECT_EQ(s.substr(2, 15), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(s.substr(17, 15), "ANN" + std::string(12, ' '));
  // Code and Status were left unset and come out as blanks before the sex.
  EXPECT_EQ(s.substr(32, 3), "  F");
  EXPECT_EQ(Int16At(s, 35), 3);
  EXPECT_EQ(Int16At(s, 37), 5);
  // Integers are stored low byte first: 1890 is 0x0762, so 0x62 comes at 39 and 0x07 at 40.
  EXPECT_EQ(static_cast<uint8_t>(s[39]), 1890 & 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(s[40]), 1890 >> 8);
  EXPECT_EQ(s.substr(41, 30), std::string(30, ' '));
  EXPECT_EQ(Int16At(s, 71), 2);  // mother before father
  EXPECT_EQ(static_cast<uint8_t>(s[73]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(s[74]), 0xFF);
  EXPECT_EQ(Int16At(s, 77), 9);
  // Zero bytes here, where an unset text field would give blanks.
  EXPECT_EQ(s.substr(79, 10), std::string(10, '\0'));
  EXPECT_EQ(static_cast<uint8_t>(s[89]), 0x34);
  EXPECT_EQ(static_cast<uint8_t>(s[90]), 0x12);
  EXPECT_EQ(Decode<PersonRecord>(b.data()).Surname, "ABCDEFGHIJKLMNO");
}

// Where the fields of a layout lie, as its Layout function names them.
class FieldSpans {
 public:
  // These four functions have the names and parameters that Layout calls on its visitor. Fields
  // come by reference so that the address of the record's own member is kept; a copy would have
  // another address and hide a member named twice.
  void Int(int off, const int16_t& v) { Add(off, 2, &v); }
  void Text(int off, int width, const std::string& s) { Add(off, width, &s); }
  template <size_t N>
  void Raw(int off, const std::array<uint8_t, N>& a) { Add(off, static_cast<int>(N), &a); }
  void Zeros(int off, int width) { Add(off, width, nullptr); }

  std::vector<std::pair<int, int>> spans;  // offset and width of each field
  std::vector<const void*> members;        // the field each one is read into

 private:
  void Add(int off, int width, const void* member) {
    spans.emplace_back(off, width);
    // Two stretches of zeros would otherwise both add a null and look like one member named twice.
    if (member) members.push_back(member);
  }
};

// What is wrong with a record's layout: "" when its fields cover the record
// exactly once, from byte 0 to its Length, each member named once.
template <class R>
std::string LayoutFaults() {
  const R r{};
  FieldSpans v;
  R::Layout(r, v);
  std::string faults;
  // Sorted by offset, so a span needs comparing just with the end of those before it, in whatever
  // order Layout names them.
  std::sort(v.spans.begin(), v.spans.end());
  // The first byte past the fields seen so far. With fields of width 2 at 0 and 4, end is 2 when
  // off is 4, and bytes 2..3 are reported; a second field at 1 would lie below end and overlap.
  int end = 0;
  for (const auto& [off, width] : v.spans) {
    if (width <= 0) faults += "empty field at " + std::to_string(off) + "; ";
    if (off > end) faults += "bytes " + std::to_string(end) + ".." + std::to_string(off - 1) + " in no field; ";
    if (off < end) faults += "field at " + std::to_string(off) + " overlaps the one before; ";
    // The larger of the two, since a short field may lie inside a longer one: after {0, 10} and
    // {2, 3} end stays 10, where 5 would report a false gap before a field at 10.
    end = std::max(end, off + width);
  }
  if (end < R::Length) faults += "bytes " + std::to_string(end) + ".." + std::to_string(R::Length - 1) + " in no field; ";
  if (end > R::Length) faults += "fields end at " + std::to_string(end) + ", beyond the record's " + std::to_string(R::Length) + " bytes; ";
  // Sorting brings equal addresses side by side, which is where adjacent_find looks for them.
  std::sort(v.members.begin(), v.members.end());
  if (std::adjacent_find(v.members.begin(), v.members.end()) != v.members.end()) faults += "a member named twice";
  return faults;
}

// An empty string means no fault; otherwise the failure prints the faults found. A record type is
// checked here through a line of its own, so a new one needs adding.
TEST(RecordLayout, FieldsCoverEachRecordExactlyOnce) {
  EXPECT_EQ(LayoutFaults<SortRecord>(), "") << "SortRecord";
  EXPECT_EQ(LayoutFaults<CountsRecord>(), "") << "CountsRecord";
  EXPECT_EQ(LayoutFaults<PersonRecord>(), "") << "PersonRecord";
  EXPECT_EQ(LayoutFaults<NoteRecord>(), "") << "NoteRecord";
  EXPECT_EQ(LayoutFaults<MarriageRecord>(), "") << "MarriageRecord";
  EXPECT_EQ(LayoutFaults<DivorceRecord>(), "") << "DivorceRecord";
  EXPECT_EQ(LayoutFaults<DeathRecord>(), "") << "DeathRecord";
  EXPECT_EQ(LayoutFaults<SettingsRecord>(), "") << "SettingsRecord";
  EXPECT_EQ(LayoutFaults<PersonIndexEntry>(), "") << "PersonIndexEntry";
  EXPECT_EQ(LayoutFaults<ChildIndexEntry>(), "") << "ChildIndexEntry";
  EXPECT_EQ(LayoutFaults<DriverNameRecord>(), "") << "DriverNameRecord";
  EXPECT_EQ(LayoutFaults<DriverEntryRecord>(), "") << "DriverEntryRecord";
  EXPECT_EQ(LayoutFaults<FamilyNameRecord>(), "") << "FamilyNameRecord";
}

TEST(RecordLayout, NoteMarriageDivorceDeathSettingsOffsets) {
  // Braces fill the members in the order they are declared, so reordering the struct moves these
  // values to other offsets.
  NoteRecord n{5, 2, "HELLO", 3, 4};
  auto nb = Encode(n);
  std::string ns(nb.begin(), nb.end());
  EXPECT_EQ(Int16At(ns, 2), 2);
  EXPECT_EQ(ns.substr(4, 73), "HELLO" + std::string(68, ' '));
  EXPECT_EQ(Int16At(ns, 77), 3);
  EXPECT_EQ(Int16At(ns, 79), 4);

  MarriageRecord m;
  m.MarriageNumber = 1;
  m.HusbandId = 2;
  m.WifeId = 3;
  m.MarriageYear = 1900;
  m.MarriageState = "OHIO";
  m.DivorceNumber = 6;
  auto mb = Encode(m);
  std::string ms(mb.begin(), mb.end());
  EXPECT_EQ(Int16At(ms, 4), 3);
  EXPECT_EQ(Int16At(ms, 10), 1900);
  EXPECT_EQ(ms.substr(32, 10), "OHIO      ");
  EXPECT_EQ(Int16At(ms, 42), 6);
  EXPECT_EQ(Int16At(ms, 44), 0);

  DeathRecord d;
  d.PersonId = 4;
  d.DeathYear = 1950;
  // One year later than the death, so that exchanged years would show.
  d.BurialYear = 1951;
  d.BurialState = "IOWA";
  auto db = Encode(d);
  std::string ds(db.begin(), db.end());
  EXPECT_EQ(Int16At(ds, 6), 1950);
  EXPECT_EQ(Int16At(ds, 42), 1951);
  EXPECT_EQ(ds.substr(64, 10), "IOWA      ");

  SettingsRecord st;
  st.PageBreakLines = 56;
  st.PrintToFile = "F";
  st.PrintFileName = "A:OUT.TXT";
  auto sb = Encode(st);
  std::string ss(sb.begin(), sb.end());
  // The header was not set above, and its 12 bytes are blanks by default.
  EXPECT_EQ(ss.substr(0, 12), std::string(12, ' '));
  EXPECT_EQ(Int16At(ss, 12), 56);
  EXPECT_EQ(ss[14], 'F');
  EXPECT_EQ(ss.substr(15, 30), "A:OUT.TXT" + std::string(21, ' '));
}

// Every field set to a value of its own, so a swapped or shifted field shows.
struct FieldAt {
  int offset;
  std::string text;  // empty: an int
  // Ignored when text is given; the tables then hold 0.
  int value;
};

// Compares as many bytes as the expected text has, so padding counts only where the table spells
// it out. A mismatch names its offset and the remaining fields are still checked.
void ExpectFields(const std::string& bytes, const std::vector<FieldAt>& fields) {
  for (const FieldAt& f : fields) {
    if (f.text.empty()) {
      EXPECT_EQ(Int16At(bytes, static_cast<size_t>(f.offset)), f.value) << "offset " << f.offset;
    } else {
      EXPECT_EQ(bytes.substr(static_cast<size_t>(f.offset), f.text.size()), f.text) << "offset " << f.offset;
    }
  }
}

template <class R>
std::string Bytes(const R& r) {
  // The string is built from both iterators, so zero bytes inside a record do not end it.
  auto b = Encode(r);
  return std::string(b.begin(), b.end());
}

TEST(RecordLayout, EveryFieldAtItsOffset) {
  SortRecord sort{11, 12, 13, 14};
  ExpectFields(Bytes(sort), {{0, "", 11}, {2, "", 12}, {4, "", 13}, {6, "", 14}});

  CountsRecord c{21, 22, 23, 24, 25, 26};
  std::string cb = Bytes(c);
  ExpectFields(cb, {{0, "", 21}, {2, "", 22}, {4, "", 23}, {6, "", 24}, {8, "", 25}, {10, "", 26}});
  // Six integers take bytes 0 to 11, and the 20 bytes after them are zeros.
  EXPECT_EQ(cb.substr(12), std::string(20, '\0'));

  PersonRecord p;
  p.Code = "C";
  p.Status = "S";
  p.Sex = "M";
  p.BirthCity = "CITY";
  p.BirthCounty = "COUNTY";
  p.BirthState = "STATE";
  p.FirstChildEntry = 31;
  // Texts that lie next to each other are compared as one string, which checks their order, their
  // width of 10 and their padding together.
  ExpectFields(Bytes(p), {{32, "CSM", 0}, {41, "CITY      COUNTY    STATE     ", 0}, {75, "", 31}, {91, "", 0}});

  NoteRecord n{41, 42, "", 43, 44};
  ExpectFields(Bytes(n), {{0, "", 41}, {2, "", 42}, {4, std::string(73, ' '), 0}, {77, "", 43}, {79, "", 44}});

  MarriageRecord m;
  m.MarriageNumber = 51;
  m.HusbandId = 52;
  m.WifeId = 53;
  m.MarriageMonth = 54;
  m.MarriageDay = 55;
  m.MarriageYear = 56;
  m.MarriageCity = "MC";
  m.MarriageCounty = "MK";
  ExpectFields(Bytes(m), {{0, "", 51}, {2, "", 52}, {4, "", 53}, {6, "", 54}, {8, "", 55}, {10, "", 56},
                          {12, "MC        MK        ", 0}});

  DivorceRecord d;
  d.DivorceNumber = 61;
  d.HusbandId = 62;
  d.WifeId = 63;
  d.DivorceMonth = 64;
  d.DivorceDay = 65;
  d.DivorceYear = 66;
  d.DivorceCity = "DC";
  d.DivorceCounty = "DK";
  d.DivorceState = "DS";
  ExpectFields(Bytes(d), {{0, "", 61}, {2, "", 62}, {4, "", 63}, {6, "", 64}, {8, "", 65}, {10, "", 66},
                          {12, "DC        DK        DS        ", 0}});

  DeathRecord death;
  death.DeathMonth = 71;
  death.DeathDay = 72;
  death.BurialMonth = 73;
  death.BurialDay = 74;
  death.DeathCity = "A";
  death.DeathCounty = "B";
  death.DeathState = "C";
  death.BurialCity = "D";
  death.BurialCounty = "E";
  // The burial state is left unset, so its ten bytes at 64 must be blanks rather than zeros.
  ExpectFields(Bytes(death), {{2, "", 71}, {4, "", 72}, {38, "", 73}, {40, "", 74},
                              {8, "A         B         C         ", 0},
                              {44, "D         E         " + std::string(10, ' '), 0}});

  PersonIndexEntry e;
  e.Surname = "SUR";
  e.GivenNames = "GIV";
  e.BirthYear = 1901;
  e.BirthMonth = 2;
  e.BirthDay = 3;
  e.PersonId = 4;
  ExpectFields(Bytes(e), {{0, "SUR" + std::string(12, ' ') + "GIV", 0}, {30, "", 1901}, {32, "", 2}, {34, "", 3},
                          {36, "", 4}});

  ChildIndexEntry ce{81, 82, 83, 84, 85, 86, 87};
  ExpectFields(Bytes(ce), {{0, "", 81}, {2, "", 82}, {4, "", 83}, {6, "", 84}, {8, "", 85}, {10, "", 86},
                           {12, "", 87}});

  FamilyNameRecord fn;
  fn.Name = "VAN DYKE";
  // The whole record is compared, so its length is pinned as well: 15 bytes here, then 8 and 5 for
  // the driver records.
  EXPECT_EQ(Bytes(fn), "VAN DYKE" + std::string(7, ' '));
  DriverNameRecord dn;
  dn.Name = "KIDS";
  EXPECT_EQ(Bytes(dn), "KIDS    ");
  DriverEntryRecord de;
  de.Text = "12";
  EXPECT_EQ(Bytes(de), "12   ");
}

TEST(FamilyFileSet, FreshFamilyCreatesTenEmptyFilesAndReadsZeroCounts) {
  TestProgram t;
  t.OpenFamily("VANDYKE");
  for (const char* ext : {".SRT", ".CNT", ".PER", ".NOT", ".MAR", ".DIV", ".DET", ".IXP", ".IXC", ".FIG"}) {
    EXPECT_TRUE(t.dir.Exists(std::string("VANDYKE") + ext)) << ext;
  }
  const CountsRecord& c = t.prog.store.Counts;
  EXPECT_EQ(c.PersonCount, 0);
  EXPECT_EQ(c.NoteCount, 0);
  EXPECT_EQ(c.MarriageCount, 0);
  EXPECT_EQ(c.DivorceCount, 0);
  EXPECT_EQ(c.DeathCount, 0);
  EXPECT_EQ(c.ChildIndexCount, 0);
  EXPECT_EQ(t.prog.store.Sort.ChildIndexCurrent, 0);
  EXPECT_EQ(t.prog.store.Sort.PersonIndexCurrent, 0);
  // Opening writes the settings record with its blank header.
  EXPECT_EQ(t.dir.Read("VANDYKE.FIG"), std::string(12, ' ') + std::string(500, '\0'));
}

// Record n starts at (n - 1) times the record length: 6 * 93 = 558 for persons and 6 * 81 = 486
// for notes. The person goes to the record its Id names, while the note is given its number.
TEST(FamilyFileSet, RecordSevenStartsAtItsOffset) {
  TestProgram t;
  t.OpenFamily();
  PersonRecord p;
  p.Id = 7;
  p.Surname = "SEVEN";
  WritePerson(t.prog.store, p);
  NoteRecord n;
  n.OwnerId = 7;
  WriteNote(t.prog.store, 7, n);
  // Closed first, so that what was written is in the files before they are read directly.
  CloseFamilyFiles(t.prog.store);
  std::string per = t.dir.Read("TEST.PER");
  ASSERT_EQ(per.size(), 558u + 93u);
  // Records 1 to 6 were not written, and the gap reads as zeros.
  EXPECT_EQ(per.substr(0, 558), std::string(558, '\0'));
  EXPECT_EQ(Int16At(per, 558), 7);
  EXPECT_EQ(per.substr(560, 5), "SEVEN");
  EXPECT_EQ(t.dir.Read("TEST.NOT").size(), 486u + 81u);
}

TEST(FamilyFileSet, ReadsBeyondTheEndAndOfTruncatedRecordsGiveZeros) {
  TestProgram t;
  // Written before the family is opened, so the opening finds it. Record 1 is filled and record 2
  // has four bytes; the explicit length 4 keeps the zero byte in the literal from ending the
  // string.
  t.dir.Write("TEST.PER", std::string(93, 'A') + std::string("\x05\x00XY", 4));
  t.OpenFamily();
  PersonRecord p;
  ReadPerson(t.prog.store, 2, p);  // 4 bytes of it exist
  EXPECT_EQ(p.Id, 5);
  // The missing part of the record is filled with zeros, not with the blanks that pad a written
  // text.
  EXPECT_EQ(p.Surname, std::string("XY") + std::string(13, '\0'));
  // The same p is read into again, so its Id must fall from 5 to 0: a read past the end overwrites
  // the record instead of leaving it alone.
  ReadPerson(t.prog.store, 40, p);
  EXPECT_EQ(p.Id, 0);
  ReadPerson(t.prog.store, -3, p);
  EXPECT_EQ(p.Id, 0);
}

// Blanking fills texts with spaces to their full width and sets numbers and reserved bytes to
// zero. The Id, or PersonId for a death, stays, so the blanked record still says whose it is.
TEST(FamilyFileSet, BlankRecordsKeepTheirIds) {
  PersonRecord p;
  p.Id = 12;
  p.Surname = "X";
  p.FatherId = 3;
  p.DeathRecordNumber = 4;
  p.Reserved[2] = 9;
  BlankPersonRecord(p);
  EXPECT_EQ(p.Id, 12);
  EXPECT_EQ(p.Surname, std::string(15, ' '));
  EXPECT_EQ(p.Sex, " ");
  EXPECT_EQ(p.FatherId, 0);
  EXPECT_EQ(p.DeathRecordNumber, 0);
  EXPECT_EQ(p.Reserved[2], 0);
  DeathRecord d;
  d.PersonId = 12;
  d.DeathYear = 1900;
  d.BurialCity = "X";
  BlankDeathRecord(d);
  EXPECT_EQ(d.PersonId, 12);
  EXPECT_EQ(d.DeathYear, 0);
  EXPECT_EQ(d.BurialCity, std::string(10, ' '));
}

TEST(FamilyFileSet, ReservedBytesOfTheCountsAreWrittenAsZeros) {
  TestProgram t;
  // A count of 5, five zero counts, then 20 bytes of x that the rewrite below must replace with
  // zeros.
  t.dir.Write("TEST.CNT", std::string("\x05\x00", 2) + std::string(10, '\0') + std::string(20, 'x'));
  t.OpenFamily();
  ReadCounts(t.prog.store);
  WriteCounts(t.prog.store);
  EXPECT_EQ(t.dir.Read("TEST.CNT"), std::string("\x05\x00", 2) + std::string(30, '\0'));
}

TEST(FamilyFileSet, CloseFamilyFilesPutsEverythingOnDisk) {
  TestProgram t;
  t.OpenFamily();
  t.prog.store.Counts.PersonCount = 3;
  WriteCounts(t.prog.store);
  CloseFamilyFiles(t.prog.store);
  // The file itself is checked before reopening, since Counts in memory already holds 3.
  EXPECT_EQ(Int16At(t.dir.Read("TEST.CNT"), 0), 3);
  OpenFamilyFiles(t.prog.store);
  ReadCounts(t.prog.store);
  EXPECT_EQ(t.prog.store.Counts.PersonCount, 3);
}

// Each close waits for the disk once per file written since the last sync.
TEST(FamilyFileSet, ClosingSyncsTheDataOfTheFilesWrittenSinceTheLastSync) {
  TestProgram t;
  t.OpenFamily();
  Store& s = t.prog.store;
  // Closes and reopens, so the next call starts with open files again. The counter runs on through
  // the test, and the difference belongs to this round.
  auto syncsOfClose = [&] {
    const int before = t.files.DataSyncs();
    CloseFamilyFiles(s);
    OpenFamilyFiles(s);
    return t.files.DataSyncs() - before;
  };
  EXPECT_EQ(syncsOfClose(), 1);  // the settings, written at the opening
  // Nothing was written since, so reopening an existing family leaves nothing to sync.
  EXPECT_EQ(syncsOfClose(), 0);
  PersonRecord p;
  p.Id = 1;
  WritePerson(s, p);
  WriteDeath(s, 1, DeathRecord{});
  WriteDeath(s, 2, DeathRecord{});
  ReadCounts(s);
  // One for the persons and one for the deaths: two writes to the same file count once, and
  // reading the counts adds none.
  EXPECT_EQ(syncsOfClose(), 2);
  EXPECT_EQ(syncsOfClose(), 0);
  // One buffer serves both index files; a child index entry is shorter, so its bytes fit within
  // it.
  std::array<uint8_t, PersonIndexEntry::Length> entry{};
  s.files->IXP.WriteRange(1, 1, entry.data());
  s.files->IXC.Write(1, entry.data());
  s.files->IXC.Remove();  // what it held is gone
  // The person index alone is left to sync, as the write to the removed child index no longer
  // counts.
  EXPECT_EQ(syncsOfClose(), 1);
  EXPECT_EQ(t.dir.Read("TEST.IXP").size(), entry.size());
}

}  // namespace
}  // namespace kithly

namespace kithly {
namespace {

// A negative count is taken as zero, so -23896 gives record 1 and not -23895. The highest case
// ends at 32767, the largest value an int16_t holds.
TEST(Counts, RaisingADamagedNegativeCountAppendsRecordOne) {
  struct Case {
    int16_t count, next;
  } cases[] = {{0, 1}, {5, 6}, {-1, 1}, {-23896, 1}, {32766, 32767}};
  for (const Case& c : cases) {
    // A copy, because RaiseCount changes its argument and the cases are const.
    int16_t count = c.count;
    // NextRecordNumber must leave the count alone: had it stored 6 for a count of 5, RaiseCount on
    // the next line would return 7.
    EXPECT_EQ(NextRecordNumber(count), c.next) << c.count;
    EXPECT_EQ(RaiseCount(count), c.next) << c.count;
    EXPECT_EQ(count, c.next) << c.count;
  }
}

}  // namespace
}  // namespace kithly
