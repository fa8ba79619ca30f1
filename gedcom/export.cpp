#include "gedcom/export.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <span>
#include <string_view>
#include <utility>

#include "gedcom/dates.h"
#include "gedcom/text.h"
#include "store/note_chain.h"

namespace kithly::gedcom {
namespace {

// Longest line, its LF included.
constexpr size_t kMaxLine = 255;
constexpr const char* kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// The third part is a state or a country; Gramps drops a part whose name in
// the form it does not know (State/Country), so the form names it State.
constexpr std::string_view kPlaceForm = "City, County, State";
constexpr std::string_view kTagNote =
    "Custom tags: _CODE holds a person's one-character code, _STAT a person's one-character status.";

bool IsBlankText(const std::string& s) {
  for (char c : s)
    if (c != ' ' && c != '\0') return false;
  return true;
}

// The text without its leading and trailing blanks and NULs.
std::string_view TrimmedField(std::string_view cp437) {
  size_t b = 0, e = cp437.size();
  while (b < e && (cp437[b] == ' ' || cp437[b] == '\0')) ++b;
  while (e > b && (cp437[e - 1] == ' ' || cp437[e - 1] == '\0')) --e;
  return cp437.substr(b, e - b);
}

constexpr uint64_t kOnes = 0x0101010101010101ULL, kBlanks = 0x20 * kOnes;

uint64_t Word(const char* s) {
  uint64_t w;
  std::memcpy(&w, s, 8);
  return w;
}

// Whether the 8 bytes of w are all printable ASCII (32 to 126), which code
// page 437 and UTF-8 write alike.
bool PrintableAscii(uint64_t w) {
  constexpr uint64_t kHigh = 0x80 * kOnes;
  // No byte of 128 or above; each of 32 or above (adding 96 reaches 128);
  // none of 127 (adding 1 reaches 128). A carry between bytes comes only
  // from a byte of 128 or above.
  return (w & kHigh) == 0 && ((w + 0x60 * kOnes) & kHigh) == kHigh && ((w + kOnes) & kHigh) == 0;
}

// The place in w, read from memory, of its last byte that is not a blank;
// w has one.
int LastNonBlank(uint64_t w) {
  static_assert(std::endian::native == std::endian::little);
  return (63 - std::countl_zero(w ^ kBlanks)) / 8;
}

// Writes the text without its leading and trailing blanks and NULs, in
// UTF-8, at out (room for kMaxUtf8PerCp437 bytes a character); returns the
// end of what it wrote.
char* WriteTrimmed(char* out, std::string_view cp437) {
  size_t b = 0;
  while (b + 8 <= cp437.size() && Word(cp437.data() + b) == kBlanks) b += 8;
  while (b < cp437.size() && (cp437[b] == ' ' || cp437[b] == '\0')) ++b;
  const std::string_view rest = cp437.substr(b);
  const size_t n = rest.size();
  if (n >= 8 && n <= 16) {
    // A field of printable ASCII, as most are, is copied in two words, and
    // its trailing blanks are found in them. Its first byte is no blank.
    const uint64_t first = Word(rest.data()), last = Word(rest.data() + n - 8);
    if (PrintableAscii(first) && PrintableAscii(last)) {
      std::memcpy(out, &first, 8);
      std::memcpy(out + n - 8, &last, 8);
      return out + (last != kBlanks ? n - 8 + LastNonBlank(last) : LastNonBlank(first)) + 1;
    }
  }
  char* end = WriteCp437AsUtf8(out, rest);
  // A trailing blank or NUL wrote a blank, and no other byte writes one.
  while (end > out && end[-1] == ' ') --end;
  return end;
}

// Room in `buffer` (which only grows) for n bytes, at its start.
char* Room(std::string& buffer, size_t n) {
  if (buffer.size() < n) buffer.resize(n);
  return buffer.data();
}

std::string_view ViewOf(const char* begin, const char* end) { return {begin, static_cast<size_t>(end - begin)}; }

// A field's text, trimmed, in UTF-8, in a buffer kept for the next one.
std::string_view Utf8(std::string& buffer, std::string_view cp437) {
  char* at = Room(buffer, kMaxUtf8PerCp437 * cp437.size());
  return ViewOf(at, WriteTrimmed(at, cp437));
}

// "City, County, State" with empty leading and middle parts kept in their
// places and empty trailing parts left out, written at out; returns its end.
char* WritePlace(char* out, std::string_view city, std::string_view county, std::string_view state) {
  char* kept = out;  // the end of the last part that is not empty
  const std::string_view parts[3] = {city, county, state};
  for (int k = 0; k < 3; ++k) {
    if (k > 0) *out++ = ',', *out++ = ' ';
    char* before = out;
    out = WriteTrimmed(out, parts[k]);
    if (out > before) kept = out;
  }
  return kept;
}

bool CutsPair(std::string_view s, size_t cut) {
  size_t ats = 0;
  while (ats < cut && s[cut - 1 - ats] == '@') ++ats;
  return ats % 2 == 1;
}

size_t SplitPoint(std::string_view s, size_t room) {
  const auto fits = [&](size_t cut) {
    return cut > 0 && (static_cast<uint8_t>(s[cut]) & 0xC0) != 0x80 && !CutsPair(s, cut);
  };
  size_t cut = room;
  while (cut > 0 && !fits(cut)) --cut;
  if (cut == 0) cut = room;
  for (size_t k = cut; k > 0 && k + 32 > cut; --k) {
    if (fits(k) && s[k - 1] != ' ' && s[k] != ' ') return k;
  }
  return cut;
}

char* WriteText(char* out, std::string_view s) { return std::copy(s.begin(), s.end(), out); }

char* WriteNumber(char* out, int n) { return std::to_chars(out, out + 12, n).ptr; }

// Whether the line "level tag value" is written as it is: its value has no
// @ to double and fits in the line.
[[gnu::always_inline]] inline bool IsShortLine(int level, std::string_view tag, std::string_view value) {
  return level >= 0 && level < 10 && 2 + tag.size() + 2 + value.size() <= kMaxLine &&
         value.find('@') == std::string_view::npos;
}

// Writes such a line at out, which has room for kMaxLine bytes; returns its
// end.
[[gnu::always_inline]] inline char* WriteShortLine(char* out, int level, std::string_view tag, std::string_view value) {
  *out++ = static_cast<char>('0' + level);
  *out++ = ' ';
  out = WriteText(out, tag);
  if (!value.empty()) {
    *out++ = ' ';
    out = WriteText(out, value);
  }
  *out++ = '\n';
  return out;
}

// The text being made, written at its end into room made ahead of it.
class Text {
 public:
  explicit Text(size_t expected) { text_.reserve(expected); }
  // Room for n bytes at the end; Used(end) keeps what was written there.
  char* Room(size_t n) {
    if (text_.size() - used_ < n) text_.resize(std::max(text_.size() + kStep, used_ + n));
    return text_.data() + used_;
  }
  void Used(const char* end) { used_ = static_cast<size_t>(end - text_.data()); }
  void Append(std::string_view s) { Used(WriteText(Room(s.size()), s)); }
  std::string Take() {
    text_.resize(used_);
    return std::move(text_);
  }

 private:
  // Room is made a step at a time, just ahead of the writing.
  static constexpr size_t kStep = 64 * 1024;
  std::string text_;
  size_t used_ = 0;
};

// Each line is written straight into the text.
struct Writer {
  explicit Writer(size_t expected) : text(expected) {}
  Text text;
  std::string split;  // a line split with CONC lines, kept for the next

  // Made inline at each call, where the tag and its length are known.
  [[gnu::always_inline]] void Line(int level, std::string_view tag, std::string_view value = {}, int concLevel = -1) {
    if (IsShortLine(level, tag, value)) {
      text.Used(WriteShortLine(text.Room(kMaxLine), level, tag, value));
    } else {
      split.clear();
      AppendSplitTextLine(split, level, tag, value, concLevel);
      text.Append(split);
    }
  }
  // "0 @<kind><number>@ tag"
  void Record(char kind, int number, std::string_view tag) {
    char* p = WriteText(text.Room(32 + tag.size()), "0 @");
    *p++ = kind;
    p = WriteNumber(p, number);
    p = WriteText(p, "@ ");
    p = WriteText(p, tag);
    *p++ = '\n';
    text.Used(p);
  }
  void Pointer(int level, std::string_view tag, char kind, int number) {
    char* p = text.Room(32 + tag.size());
    *p++ = static_cast<char>('0' + level);
    *p++ = ' ';
    p = WriteText(p, tag);
    *p++ = ' ';
    *p++ = '@';
    *p++ = kind;
    p = WriteNumber(p, number);
    *p++ = '@';
    *p++ = '\n';
    text.Used(p);
  }
  // An event with its date and place, when some part of them is known.
  // `always` writes "tag Y" for an event with nothing known. The date is
  // `written` where that is given, else the stored one.
  void Event(std::string_view tag, StoredDate date, std::string_view place, bool always, std::string_view written) {
    char stored[kGedcomDateRoom];
    const std::string_view when = written.empty() ? ViewOf(stored, WriteGedcomDate(stored, date)) : written;
    if (when.empty() && place.empty()) {
      if (always) Line(1, tag, "Y");
      return;
    }
    Line(1, tag);
    if (!when.empty()) Line(2, "DATE", when);
    if (!place.empty()) Line(2, "PLAC", place);
  }
};

// One FAM record: a marriage, or the parents of children without one.
struct Family {
  int husband = 0, wife = 0;
  int marriage = 0;  // 1-based record number, 0 for parents only
  // In its xref, after F for a marriage and P for parents only: marriages
  // are numbered in record order, counting only those written.
  int number = 0;
};

// A person's note line, in UTF-8.
struct NoteLine {
  std::string text;
  bool asDate = false;  // written as an event's date instead
};

// Husband and wife in the roles their sexes (by person Id, 0 for none)
// give; true when swapped.
bool PutInRoles(const std::vector<char>& sexes, int& husband, int& wife) {
  char h = sexes[static_cast<size_t>(husband)], w = sexes[static_cast<size_t>(wife)];
  if ((h == 'F' && w != 'F') || (w == 'M' && h != 'M')) {
    std::swap(husband, wife);
    return true;
  }
  return false;
}

// Family indexes by couple (two person Ids, either 0 but not both; an Id
// is below 32768), in one table of open addressing.
class CoupleTable {
 public:
  explicit CoupleTable(size_t most) : slots_(std::bit_ceil(2 * most + 2)), mask_(slots_.size() - 1) {}
  // The family of the couple, or -1 when it has none.
  int Find(int first, int second) const {
    const uint32_t key = Key(first, second);
    for (size_t at = Hash(key);; at = (at + 1) & mask_) {
      if (slots_[at].key == key) return slots_[at].family;
      if (slots_[at].key == 0) return -1;
    }
  }
  // Gives the couple that family unless it has one.
  void Add(int first, int second, int family) {
    const uint32_t key = Key(first, second);
    size_t at = Hash(key);
    while (slots_[at].key != 0) {
      if (slots_[at].key == key) return;
      at = (at + 1) & mask_;
    }
    slots_[at] = {key, family};
  }

 private:
  struct Slot {
    uint32_t key = 0;  // 0 for an empty slot
    int family = -1;
  };
  static uint32_t Key(int first, int second) {
    return static_cast<uint32_t>(first) << 16 | static_cast<uint32_t>(second);
  }
  size_t Hash(uint32_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask_; }

  std::vector<Slot> slots_;
  size_t mask_;
};

// Lists of numbers by an index, kept in one array.
class Lists {
 public:
  // Calls each(add) twice, to count and then to place the values; each
  // calls add(index, value) for every value, in list order.
  template <class Each>
  void Place(size_t indexes, Each each) {
    starts_.assign(indexes + 2, 0);
    each([&](int index, int) { ++starts_[static_cast<size_t>(index) + 1]; });
    for (size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
    values_.resize(starts_.back());
    std::vector<size_t> next(starts_.begin(), starts_.end() - 1);
    each([&](int index, int value) { values_[next[static_cast<size_t>(index)]++] = value; });
  }
  std::span<const int> Of(int index) const {
    const size_t i = static_cast<size_t>(index);
    return {values_.data() + starts_[i], starts_[i + 1] - starts_[i]};
  }

 private:
  std::vector<size_t> starts_;
  std::vector<int> values_;
};

// The records an export reads, each decoded from the bytes of its file
// when it is read, into one record kept for each file: a record read stays
// as it is until the next of its file is read.
class Source {
 public:
  explicit Source(const FamilyBytes& f) : f_(f) {}

  size_t Persons() const { return f_.persons.size() / PersonRecord::Length; }
  size_t Deaths() const { return f_.deaths.size() / DeathRecord::Length; }
  size_t Notes() const { return f_.notes.size() / NoteRecord::Length; }
  size_t Marriages() const { return f_.marriages.size() / MarriageRecord::Length; }
  size_t Divorces() const { return f_.divorces.size() / DivorceRecord::Length; }
  // Record i + 1 of its file.
  const PersonRecord& Person(size_t i) { return Read(f_.persons, i, person_); }
  const DeathRecord& Death(size_t i) { return Read(f_.deaths, i, death_); }
  const NoteRecord& Note(size_t i) { return Read(f_.notes, i, note_); }
  const MarriageRecord& Marriage(size_t i) { return Read(f_.marriages, i, marriage_); }
  const DivorceRecord& Divorce(size_t i) { return Read(f_.divorces, i, divorce_); }

 private:
  template <class R>
  static const R& Read(const std::string& bytes, size_t i, R& kept) {
    DecodeInto(reinterpret_cast<const uint8_t*>(bytes.data()) + i * R::Length, kept);
    return kept;
  }

  const FamilyBytes& f_;
  PersonRecord person_;
  DeathRecord death_;
  NoteRecord note_;
  MarriageRecord marriage_;
  DivorceRecord divorce_;
};

class Exporter {
 public:
  // Room for a typical person and family, so the text is seldom moved.
  Exporter(const Source& f, ExportSummary& sum)
      : f_(f), sum_(sum), w_(f_.Persons() * 320 + f_.Marriages() * 120 + 4096) {}

  std::string Run(const ExportHeader& header) {
    FindDeleted();
    BuildFamilies();
    WriteHeader(header);
    for (size_t i = 0; i < f_.Persons(); ++i)
      if (!deleted_[i + 1]) WritePerson(f_.Person(i));
    for (size_t k = 0; k < families_.size(); ++k) WriteFamily(k);
    w_.text.Append("0 TRLR\n");
    return w_.text.Take();
  }

 private:
  int PersonCount() const { return static_cast<int>(f_.Persons()); }

  // An event's place, in a buffer kept for the next one.
  std::string_view Place(const std::string& city, const std::string& county, const std::string& state) {
    char* at = Room(place_, kMaxUtf8PerCp437 * (city.size() + county.size() + state.size()) + 4);
    return ViewOf(at, WritePlace(at, city, county, state));
  }

  void FindDeleted() {
    std::vector<bool> named(f_.Persons() + 1, false);
    const auto name = [&](int id) {
      if (id > 0 && id <= PersonCount()) named[static_cast<size_t>(id)] = true;
    };
    for (size_t i = 0; i < f_.Marriages(); ++i) {
      const MarriageRecord& m = f_.Marriage(i);
      name(m.HusbandId), name(m.WifeId);
    }
    for (size_t i = 0; i < f_.Divorces(); ++i) {
      const DivorceRecord& d = f_.Divorce(i);
      name(d.HusbandId), name(d.WifeId);
    }
    deleted_.assign(f_.Persons() + 1, false);
    sexes_.assign(f_.Persons() + 1, ' ');
    parents_.assign(f_.Persons() + 1, {});
    for (size_t i = 0; i < f_.Persons(); ++i) {
      const PersonRecord& p = f_.Person(i);
      sexes_[i + 1] = p.Sex[0];
      parents_[i + 1] = {p.FatherId, p.MotherId};
      deleted_[i + 1] = !named[i + 1] && IsBlankText(p.Surname) && IsBlankText(p.GivenNames) &&
                        IsBlankText(p.Code) && IsBlankText(p.Status) && IsBlankText(p.Sex) && p.BirthMonth == 0 &&
                        p.BirthDay == 0 && p.BirthYear == 0 && IsBlankText(p.BirthCity) &&
                        IsBlankText(p.BirthCounty) && IsBlankText(p.BirthState) && p.MotherId == 0 &&
                        p.FatherId == 0 && p.FirstNote == 0 && p.DeathRecordNumber == 0;
      if (!deleted_[i + 1]) ++sum_.persons;
    }
  }

  // The person a link names, or 0 when it names none, a deleted person or
  // a record outside the file.
  int Link(int id) {
    if (id == 0) return 0;
    if (id < 0 || id > PersonCount()) {
      ++sum_.outsideLinks;
      return 0;
    }
    if (deleted_[static_cast<size_t>(id)]) {
      ++sum_.deletedLinks;
      return 0;
    }
    return id;
  }

  void BuildFamilies() {
    CoupleTable couples(f_.Marriages());
    std::vector<bool> divorceUsed(f_.Divorces() + 1, false);
    for (size_t i = 0; i < f_.Marriages(); ++i) {
      const MarriageRecord& m = f_.Marriage(i);
      Family fam;
      fam.marriage = static_cast<int>(i + 1);
      fam.number = static_cast<int>(families_.size() + 1);
      fam.husband = Link(m.HusbandId);
      fam.wife = Link(m.WifeId);
      if (!fam.husband && !fam.wife) {
        // A FAM of nobody holds nothing that another program can read.
        ++sum_.emptyMarriages;
        if (m.DivorceNumber > 0 && m.DivorceNumber <= static_cast<int>(f_.Divorces()))
          divorceUsed[static_cast<size_t>(m.DivorceNumber)] = true;
        continue;
      }
      if (PutInRoles(sexes_, fam.husband, fam.wife)) ++sum_.swappedCouples;
      if (fam.husband && fam.wife) {
        couples.Add(std::min(fam.husband, fam.wife), std::max(fam.husband, fam.wife), static_cast<int>(families_.size()));
      }
      int d = m.DivorceNumber;
      if (d < 0 || d > static_cast<int>(f_.Divorces())) {
        ++sum_.outsideLinks;
      } else if (d > 0) {
        divorceUsed[static_cast<size_t>(d)] = true;
      }
      families_.push_back(fam);
    }
    for (size_t d = 1; d < divorceUsed.size(); ++d)
      if (!divorceUsed[d]) ++sum_.divorcesLeftOut;

    CoupleTable parents(f_.Persons());
    famc_.assign(f_.Persons() + 1, -1);
    for (size_t i = 0; i < f_.Persons(); ++i) {
      if (deleted_[i + 1]) continue;
      int father = Link(parents_[i + 1].father), mother = Link(parents_[i + 1].mother);
      if (!father && !mother) continue;
      // Parents are taken as the couple of their FAM record: a lone father
      // and a lone mother of the same person are one family.
      int husband = father, wife = mother;
      bool swapped = PutInRoles(sexes_, husband, wife);
      const bool both = husband && wife;
      const int a = both ? std::min(husband, wife) : husband, b = both ? std::max(husband, wife) : wife;
      int k = both ? couples.Find(a, b) : -1;
      if (k < 0) k = parents.Find(a, b);
      if (k < 0) {
        Family fam;
        fam.husband = husband;
        fam.wife = wife;
        fam.number = ++sum_.parentFamilies;
        if (swapped) ++sum_.swappedCouples;
        k = static_cast<int>(families_.size());
        parents.Add(a, b, k);
        families_.push_back(fam);
      }
      famc_[i + 1] = k;
    }
    // The persons' pointers to their families read only these, kept close
    // together.
    xrefs_.resize(families_.size());
    for (size_t k = 0; k < families_.size(); ++k)
      xrefs_[k] = families_[k].marriage ? families_[k].number : -families_[k].number;
    // Each family's children in Id order.
    children_.Place(families_.size(), [&](auto add) {
      for (size_t id = 1; id < famc_.size(); ++id)
        if (famc_[id] >= 0) add(famc_[id], static_cast<int>(id));
    });
    // Each person's families as a spouse, in family order: counted, then
    // placed.
    fams_.Place(f_.Persons(), [&](auto add) {
      for (size_t k = 0; k < families_.size(); ++k) {
        if (families_[k].husband) add(families_[k].husband, static_cast<int>(k));
        if (families_[k].wife && families_[k].wife != families_[k].husband) add(families_[k].wife, static_cast<int>(k));
      }
    });
  }

  void FamilyPointer(int level, std::string_view tag, size_t k) {
    const int xref = xrefs_[k];
    w_.Pointer(level, tag, xref > 0 ? 'F' : 'P', std::abs(xref));
  }

  void WriteHeader(const ExportHeader& h) {
    w_.text.Append("0 HEAD\n");
    w_.Line(1, "SOUR", "KITHLY");
    w_.Line(2, "VERS", h.version);
    w_.Line(2, "NAME", "KITHLY");
    // mm-dd-yyyy
    if (h.date.size() == 10) {
      int month = std::stoi(h.date.substr(0, 2));
      if (month >= 1 && month <= 12) {
        w_.Line(1, "DATE", std::to_string(std::stoi(h.date.substr(3, 2))) + " " + kMonthNames[month - 1] + " " +
                               h.date.substr(6, 4));
        if (!h.time.empty()) w_.Line(2, "TIME", h.time);
      }
    }
    w_.text.Append("1 SUBM @SUBM@\n");
    w_.Line(1, "GEDC");
    w_.Line(2, "VERS", "5.5.1");
    w_.Line(2, "FORM", "LINEAGE-LINKED");
    w_.Line(1, "CHAR", "UTF-8");
    w_.Line(1, "PLAC");
    w_.Line(2, "FORM", kPlaceForm);
    w_.Line(1, "NOTE", kTagNote);
    w_.text.Append("0 @SUBM@ SUBM\n");
    w_.Line(1, "NAME", "KITHLY");
  }

  void WritePerson(const PersonRecord& p) {
    w_.Record('I', p.Id, "INDI");
    const std::string_view given = Utf8(given_, p.GivenNames), surname = Utf8(surname_, p.Surname);
    if (!given.empty() || !surname.empty()) {
      char* name = Room(name_, given.size() + surname.size() + 3);
      char* n = WriteText(name, given);
      if (!given.empty()) *n++ = ' ';
      *n++ = '/';
      n = WriteText(n, surname);
      *n++ = '/';
      w_.Line(1, "NAME", ViewOf(name, n));
      if (!given.empty()) w_.Line(2, "GIVN", given);
      if (!surname.empty()) w_.Line(2, "SURN", surname);
    }
    const char sex = p.Sex[0];
    if (sex == 'M' || sex == 'F') {
      w_.Line(1, "SEX", std::string_view(&sex, 1));
    } else if (sex != ' ' && sex != '\0') {
      w_.Line(1, "SEX", "U");
    }
    ReadNotes(p);
    const StoredDate birth{p.BirthMonth, p.BirthDay, p.BirthYear};
    w_.Event("BIRT", birth, Place(p.BirthCity, p.BirthCounty, p.BirthState), false, WrittenDate("Birth", birth));
    int d = p.DeathRecordNumber;
    if (d < 0 || d > static_cast<int>(f_.Deaths())) {
      ++sum_.outsideLinks;
    } else if (d > 0) {
      const DeathRecord& r = f_.Death(static_cast<size_t>(d - 1));
      const StoredDate death{r.DeathMonth, r.DeathDay, r.DeathYear}, burial{r.BurialMonth, r.BurialDay, r.BurialYear};
      w_.Event("DEAT", death, Place(r.DeathCity, r.DeathCounty, r.DeathState), false, WrittenDate("Death", death));
      w_.Event("BURI", burial, Place(r.BurialCity, r.BurialCounty, r.BurialState), false,
               WrittenDate("Burial", burial));
    }
    // The families are found by the person's Id; a damaged Id outside the
    // file finds none.
    if (p.Id >= 1 && p.Id <= PersonCount()) {
      FindWrittenFamilyDates(p.Id);
      if (famc_[static_cast<size_t>(p.Id)] >= 0) FamilyPointer(1, "FAMC", static_cast<size_t>(famc_[static_cast<size_t>(p.Id)]));
      for (int k : fams_.Of(p.Id)) FamilyPointer(1, "FAMS", static_cast<size_t>(k));
    }
    char id[12];
    w_.Line(1, "REFN", ViewOf(id, WriteNumber(id, p.Id)));
    if (!IsBlankText(p.Code)) w_.Line(1, "_CODE", Utf8(field_, p.Code));
    if (!IsBlankText(p.Status)) w_.Line(1, "_STAT", Utf8(field_, p.Status));
    WriteNotes();
  }

  // The person's note lines as UTF-8, each to be written unless it is a
  // date as written that an event's DATE carries instead.
  void ReadNotes(const PersonRecord& p) {
    notes_.clear();
    const NoteChainEnd end = WalkNoteChain(p.FirstNote, static_cast<int>(f_.Notes()), [&](int n) {
      const NoteRecord& r = f_.Note(static_cast<size_t>(n - 1));
      std::string& text = notes_.emplace_back().text;
      AppendCp437AsUtf8(text, TrimmedRight(r.NoteText));
      return r.NextNote;
    });
    if (end != NoteChainEnd::End) ++sum_.outsideLinks;
  }

  // The date as written that a note line keeps for an event whose stored
  // date it reads as; that line is then not written as a note. A date with
  // an @ (of a calendar escape) stays a note, since values double their @.
  static std::string AsDate(const NoteLine& n, std::string_view event, const StoredDate& stored) {
    std::string written = n.asDate ? std::string() : WrittenDateOf(n.text, event, stored);
    return written.find('@') == std::string::npos ? written : std::string();
  }
  std::string WrittenDate(std::string_view event, const StoredDate& stored) {
    for (NoteLine& n : notes_) {
      std::string written = AsDate(n, event, stored);
      if (written.empty()) continue;
      n.asDate = true;
      ++sum_.datesAsWritten;
      return written;
    }
    return {};
  }

  // A marriage's or divorce's date as written stands in the notes of both
  // spouses: the first of them to name it gives it, and the line is left
  // out of both.
  void FindWrittenFamilyDates(int id) {
    if (notes_.empty()) return;
    for (int k : fams_.Of(id)) {
      const Family& fam = families_[static_cast<size_t>(k)];
      if (!fam.marriage) continue;
      const MarriageRecord& m = f_.Marriage(static_cast<size_t>(fam.marriage - 1));
      Take(writtenMarriage_, k, "Marriage", {m.MarriageMonth, m.MarriageDay, m.MarriageYear});
      if (m.DivorceNumber > 0 && m.DivorceNumber <= static_cast<int>(f_.Divorces())) {
        const DivorceRecord& v = f_.Divorce(static_cast<size_t>(m.DivorceNumber - 1));
        Take(writtenDivorce_, k, "Divorce", {v.DivorceMonth, v.DivorceDay, v.DivorceYear});
      }
    }
  }
  void Take(std::map<int, std::string>& written, int k, std::string_view event, const StoredDate& stored) {
    for (NoteLine& n : notes_) {
      std::string text = AsDate(n, event, stored);
      if (text.empty()) continue;
      auto [it, first] = written.emplace(k, text);
      if (!first && it->second != text) continue;
      n.asDate = true;
      if (first) ++sum_.datesAsWritten;
      return;
    }
  }

  void WriteNotes() {
    bool first = true;
    for (const NoteLine& n : notes_) {
      if (n.asDate) continue;
      if (first) {
        w_.Line(1, "NOTE", n.text);
      } else {
        w_.Line(2, "CONT", n.text, 2);
      }
      first = false;
      ++sum_.noteLines;
    }
  }

  void WriteFamily(size_t k) {
    const Family& fam = families_[k];
    w_.Record(fam.marriage ? 'F' : 'P', fam.number, "FAM");
    if (fam.husband) w_.Pointer(1, "HUSB", 'I', fam.husband);
    if (fam.wife) w_.Pointer(1, "WIFE", 'I', fam.wife);
    if (fam.marriage) {
      const MarriageRecord& m = f_.Marriage(static_cast<size_t>(fam.marriage - 1));
      ++sum_.marriages;
      w_.Event("MARR", {m.MarriageMonth, m.MarriageDay, m.MarriageYear},
               Place(m.MarriageCity, m.MarriageCounty, m.MarriageState), true, Written(writtenMarriage_, k));
      if (m.DivorceNumber > 0 && m.DivorceNumber <= static_cast<int>(f_.Divorces())) {
        const DivorceRecord& d = f_.Divorce(static_cast<size_t>(m.DivorceNumber - 1));
        ++sum_.divorces;
        w_.Event("DIV", {d.DivorceMonth, d.DivorceDay, d.DivorceYear},
                 Place(d.DivorceCity, d.DivorceCounty, d.DivorceState), true, Written(writtenDivorce_, k));
      }
    }
    for (int c : children_.Of(static_cast<int>(k))) w_.Pointer(1, "CHIL", 'I', c);
  }

  static std::string_view Written(const std::map<int, std::string>& written, size_t k) {
    auto it = written.find(static_cast<int>(k));
    return it == written.end() ? std::string_view() : std::string_view(it->second);
  }

  Source f_;
  ExportSummary& sum_;
  Writer w_;
  std::vector<NoteLine> notes_;  // of the person being written
  std::string place_, given_, surname_, name_, field_;  // buffers kept for the next person
  std::map<int, std::string> writtenMarriage_, writtenDivorce_;  // by family index
  std::vector<bool> deleted_;  // by person Id
  std::vector<Family> families_;
  std::vector<int> famc_;  // family index by person Id, -1 for none
  std::vector<char> sexes_;  // by person Id, blank for Id 0
  struct Parents {
    int16_t father = 0, mother = 0;
  };
  std::vector<Parents> parents_;  // as stored, by person Id
  std::vector<int> xrefs_;  // by family index: its number, negative for parents only
  Lists fams_;      // family indexes by person Id
  Lists children_;  // person Ids by family index
};

}  // namespace

void AppendTextLine(std::string& out, int level, std::string_view tag, std::string_view value, int concLevel) {
  // Most values have no @ to double and fit their line: written as they are.
  if (IsShortLine(level, tag, value)) {
    char line[kMaxLine];
    out.append(line, static_cast<size_t>(WriteShortLine(line, level, tag, value) - line));
    return;
  }
  AppendSplitTextLine(out, level, tag, value, concLevel);
}

void AppendSplitTextLine(std::string& out, int level, std::string_view tag, std::string_view value, int concLevel) {
  std::string escaped;
  escaped.reserve(value.size());
  for (char c : value) {
    escaped += c;
    if (c == '@') escaped += '@';
  }
  std::string_view rest = escaped;
  std::string prefix = std::to_string(level) + " " + std::string(tag);
  const std::string conc = std::to_string(concLevel < 0 ? level + 1 : concLevel) + " CONC";
  for (;;) {
    out += prefix;
    if (rest.empty()) {
      out += '\n';
      return;
    }
    out += ' ';
    size_t room = kMaxLine - prefix.size() - 2;
    size_t cut = rest.size() <= room ? rest.size() : SplitPoint(rest, room);
    out += rest.substr(0, cut);
    out += '\n';
    rest.remove_prefix(cut);
    if (rest.empty()) return;
    prefix = conc;
  }
}

void AppendField(std::string& out, std::string_view cp437) {
  const size_t at = out.size();
  out.resize(at + kMaxUtf8PerCp437 * cp437.size());
  out.resize(static_cast<size_t>(WriteTrimmed(out.data() + at, cp437) - out.data()));
}

void AppendTrimmedField(std::string& out, std::string_view cp437) { AppendCp437AsUtf8(out, TrimmedField(cp437)); }

std::string ExportGedcom(const FamilyRecords& family, const ExportHeader& header, ExportSummary& summary) {
  return ExportGedcom(FamilyBytesOf(family), header, summary);
}

std::string ExportGedcom(const FamilyBytes& family, const ExportHeader& header, ExportSummary& summary) {
  summary = ExportSummary{};
  return Exporter(Source(family), summary).Run(header);
}

}  // namespace kithly::gedcom
