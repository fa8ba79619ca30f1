#include "gedcom/import.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <unordered_map>

#include "gedcom/dates.h"
#include "gedcom/text.h"
#include "gedcom/xref_index.h"

namespace kithly::gedcom {
namespace {

constexpr size_t kNameWidth = 15, kPlaceWidth = 10, kNoteWidth = 73, kOneChar = 1;
constexpr int kMaxRecords = MaxRecordsPerFile;
// Longest value a summary line shows whole, in bytes.
constexpr size_t kShownValue = 60;

// The words of the note lines that keep events and attributes.
constexpr std::pair<std::string_view, std::string_view> kEventLabels[] = {
    {"BIRT", "Birth"}, {"DEAT", "Death"}, {"BURI", "Burial"}, {"MARR", "Marriage"}, {"DIV", "Divorce"},
    {"BAPM", "Baptism"}, {"CHR", "Christening"}, {"CHRA", "Adult christening"}, {"BLES", "Blessing"},
    {"BARM", "Bar mitzvah"}, {"BASM", "Bat mitzvah"}, {"CONF", "Confirmation"}, {"FCOM", "First communion"},
    {"ORDN", "Ordination"}, {"CREM", "Cremation"}, {"ADOP", "Adoption"}, {"NATU", "Naturalization"},
    {"EMIG", "Emigration"}, {"IMMI", "Immigration"}, {"CENS", "Census"}, {"PROB", "Probate"}, {"WILL", "Will"},
    {"GRAD", "Graduation"}, {"RETI", "Retirement"}, {"EVEN", "Event"}, {"FACT", "Fact"}, {"RESI", "Residence"},
    {"OCCU", "Occupation"}, {"EDUC", "Education"}, {"RELI", "Religion"}, {"NATI", "Nationality"},
    {"CAST", "Caste"}, {"DSCR", "Description"}, {"IDNO", "Identity number"}, {"SSN", "Social security number"},
    {"NCHI", "Number of children"}, {"NMR", "Number of marriages"}, {"PROP", "Property"}, {"TITL", "Title"},
    {"ENGA", "Engagement"}, {"MARB", "Marriage banns"}, {"MARC", "Marriage contract"},
    {"MARL", "Marriage licence"}, {"MARS", "Marriage settlement"}, {"ANUL", "Annulment"},
    {"DIVF", "Divorce filed"}, {"BAPL", "LDS baptism"}, {"CONL", "LDS confirmation"},
    {"ENDL", "LDS endowment"}, {"SLGC", "LDS sealing to parents"}, {"SLGS", "LDS sealing to spouse"},
};
// The words for the lines under a line that are kept as "<label> <word>: ...".
constexpr std::pair<std::string_view, std::string_view> kDetailLabels[] = {
    {"SOUR", "source"}, {"NOTE", "note"}, {"CAUS", "cause"}, {"AGE", "age"}, {"TYPE", "type"}, {"AGNC", "agency"},
};

template <size_t N>
std::string_view LabelOf(const std::pair<std::string_view, std::string_view> (&table)[N], std::string_view tag) {
  for (const auto& [t, label] : table)
    if (t == tag) return label;
  return {};
}

// A value of the file as a summary line shows it; a long one is cut and
// its length given.
std::string Shown(std::string_view utf8, bool quoted = true) {
  const char* q = quoted ? "\"" : "";
  if (utf8.size() <= kShownValue) return q + std::string(utf8) + q;
  size_t cut = kShownValue;
  while (cut > 0 && (static_cast<uint8_t>(utf8[cut]) & 0xC0) == 0x80) --cut;
  size_t chars = 0;
  for (char c : utf8) chars += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return q + std::string(utf8.substr(0, cut)) + "..." + q + " (" + std::to_string(chars) + " characters)";
}

// The parts one after the other, in one allocation.
std::string Joined(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (std::string_view p : parts) size += p.size();
  std::string s;
  s.reserve(size);
  for (std::string_view p : parts) s += p;
  return s;
}

bool IsLetter(std::string_view v, char letter) {
  return v.size() == 1 && (v[0] == letter || v[0] == letter - 'A' + 'a');
}

// Whether a child's relationship to a parent, as _FREL, _MREL and PEDI give
// it, is the natural one the family files store.
bool IsNaturalRelation(std::string_view v) {
  std::string lower;
  for (char c : v) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.empty() || lower == "natural" || lower == "birth" || lower == "biological";
}

std::string Unescaped(std::string_view v) {
  std::string s;
  s.reserve(v.size());
  for (;;) {
    size_t at = v.find("@@");
    if (at == std::string_view::npos) break;
    s.append(v.substr(0, at + 1));
    v.remove_prefix(at + 2);
  }
  s.append(v);
  return s;
}

std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string AsUtf8(const std::string& cp437) {
  std::string out;
  AppendCp437AsUtf8(out, cp437);
  return out;
}

// A text field of `width` characters, blank to begin with, kept in place
// rather than in a string of its own: the fields of every person are held
// at once.
template <size_t width>
struct FixedText {
  std::array<char, width> text = Blank();
  FixedText& operator=(std::string_view field) {
    text = Blank();
    field.copy(text.data(), width);
    return *this;
  }
  operator std::string() const { return std::string(text.data(), text.size()); }
  bool operator==(const FixedText&) const = default;
  static std::array<char, width> Blank() {
    std::array<char, width> a;
    a.fill(' ');
    return a;
  }
};
using PlacePart = FixedText<kPlaceWidth>;

struct Event {
  bool present = false;
  StoredDate date;
  PlacePart city, county, state;
};

struct Note {
  int line = 0;
  std::string text;
  // Kept of what the family files have no field for: written only when
  // such notes are wanted, counted under `path` (when not empty).
  bool evidence = false;
  std::string path;
};

// The fields of a person's record read from the lines: the records are
// made once the lines are freed.
struct PersonFields {
  FixedText<kNameWidth> Surname, GivenNames;
  FixedText<kOneChar> Code, Status, Sex;
  int16_t FatherId = 0, MotherId = 0;
};

struct Person {
  size_t first = 0;  // its INDI line
  int id = 0;
  int famc = -1;  // index in fams_
  PersonFields fields;
  Event birth, death, burial;
  std::vector<Note> notes;
};

// What the lines under a child's link say: it belongs to the child only
// when the family becomes the child's parents.
struct ChildLink {
  int child = 0;  // person index
  std::vector<Note> notes;
  // What the summary says of a relationship to the father ('F'), the
  // mother ('M') or both ('P'), when the family has that parent.
  std::vector<std::pair<char, std::string>> changes;
};

struct Family {
  size_t first = 0;
  int husband = 0, wife = 0;
  int husbandAt = -1, wifeAt = -1;  // person index
  std::vector<std::pair<int, int>> children;  // person index, line number
  bool married = false, divorced = false;
  Event marriage, divorce;
  std::vector<Note> evidence;  // for both spouses
  std::vector<ChildLink> childLinks;
};

class Importer {
 public:
  Importer(FamilyRecords& f, ImportReport& r, GedcomError& e, const ImportOptions& o) : f_(f), r_(r), e_(e), o_(o) {}

  // `owned`, when not null, holds the bytes, which are freed once read.
  bool Run(std::string_view bytes, std::string* owned) {
    if (!SplitGedcomLines(bytes, g_, e_)) return false;
    for (const GedcomError& n : g_.notices) Change(n.line, n.message);
    FindRecords();
    if (!CheckSize()) return false;
    if (!NumberPersons()) return false;
    for (Person& p : persons_) ReadPerson(p);
    for (Family& fam : families_) ReadFamily(fam);
    AssignParents();
    GiveFamilyEvidence();
    for (const auto& [xref, used] : noteUse_)
      if (!used) ++r_.leftOut["NOTE"];
    BreakAncestorLoops();
    ReleaseLines();
    if (owned) std::string().swap(*owned);
    MakePersons();
    // The families go before the deaths are made.
    MakeMarriages();
    families_ = std::vector<Family>();
    MakeDeaths();
    if (!MakeNotes()) return false;
    if (g_.charsetAssumed) Change(1, "the header names no character set: the file is read as UTF-8");
    if (g_.longLines) Change(0, "lines longer than 255 characters, read whole: " + std::to_string(g_.longLines));
    if (g_.linesAfterEnd) Change(0, "lines after 0 TRLR, not read: " + std::to_string(g_.linesAfterEnd));
    r_.persons = static_cast<int>(persons_.size());
    r_.marriages = static_cast<int>(f_.marriages.size());
    r_.divorces = static_cast<int>(f_.divorces.size());
    r_.noteLines = static_cast<int>(f_.notes.size());
    return true;
  }

 private:
  [[gnu::always_inline]] GedcomLine L(size_t i) const { return g_[i]; }

  void Change(int line, const std::string& text) {
    r_.changes.push_back(line > 0 ? "line " + std::to_string(line) + ": " + text : text);
  }
  void LeftOut(const std::string& path) { ++r_.leftOut[path]; }
  static std::string Path(std::string_view parent, std::string_view tag) {
    std::string p(parent);
    p += '.';
    p += tag.size() <= kShownValue ? std::string(tag) : Shown(tag, false);
    return p;
  }
  // Counts everything under line i by its tag path.
  void LeftOutUnder(size_t i, std::string_view path) {
    ForEachChild(i, [&](size_t j) { LeftOut(Path(path, L(j).tag)); });
  }

  // What is kept of the lines is read: their memory goes to the records
  // made after them.
  void ReleaseLines() {
    g_.Release();
    records_ = XrefIndex();
    noteUse_ = std::unordered_map<std::string_view, bool>();
  }

  // The first line after line i and everything under it, found by the
  // levels rather than kept for every line.
  size_t End(size_t i) const {
    const int level = g_.Level(i);
    size_t j = i + 1;
    while (j < g_.size() && g_.Level(j) > level) ++j;
    return j;
  }

  template <class F>
  void ForEachChild(size_t i, F&& f) {
    const int level = g_.Level(i);
    for (size_t j = i + 1; j < g_.size() && g_.Level(j) > level; j = End(j)) f(j);
  }

  void FindRecords() {
    size_t indi = 0, fam = 0;
    for (size_t i = 0; i < g_.size(); i = End(i)) {
      indi += L(i).id == Tag::INDI;
      fam += L(i).id == Tag::FAM;
    }
    persons_.reserve(indi);
    families_.reserve(fam);
    for (size_t i = 0; i < g_.size(); i = End(i)) {
      const GedcomLine l = L(i);
      if (!l.xref.empty()) {
        // With the line, above its 32 bits, the index of a person or family
        // plus one.
        const size_t record = l.id == Tag::INDI ? persons_.size() + 1 : l.id == Tag::FAM ? families_.size() + 1 : 0;
        if (!records_.Insert(l.xref, i | record << 32)) {
          Change(l.number,
                 Shown("@" + std::string(l.xref) + "@", false) + " names a second record: links go to the first");
          continue;
        }
      }
      if (l.id == Tag::INDI) {
        persons_.emplace_back().first = i;
      } else if (l.id == Tag::FAM) {
        families_.emplace_back().first = i;
      } else if (l.id == Tag::NOTE) {
        if (!l.xref.empty()) noteUse_.emplace(l.xref, false);
      } else if (l.id != Tag::HEAD && l.id != Tag::TRLR && l.id != Tag::SUBM && l.id != Tag::SUBN) {
        LeftOut(Path("", l.tag).substr(1));
      }
    }
  }

  bool TooMany(const std::string& what) {
    e_.line = 0;
    e_.message = what + "; a family holds at most " + std::to_string(kMaxRecords) +
                 " persons, marriages and note lines: nothing is written";
    return false;
  }

  bool CheckSize() {
    size_t marriages = 0;
    for (const Family& fam : families_) {
      bool event = false;
      ForEachChild(fam.first, [&](size_t j) { event = event || L(j).id == Tag::MARR || L(j).id == Tag::DIV; });
      marriages += event;
    }
    if (persons_.size() > static_cast<size_t>(kMaxRecords) || marriages > static_cast<size_t>(kMaxRecords))
      return TooMany("the file holds " + std::to_string(persons_.size()) + " persons and " +
                     std::to_string(marriages) + " marriages");
    return true;
  }

  // Persons keep the numbers of their REFN lines when every person has a
  // different one from 1 to 32765 (as KITHLY writes them); else they are
  // numbered in file order.
  bool NumberPersons() {
    std::vector<bool> taken(static_cast<size_t>(kMaxRecords) + 1, false);
    bool byRefn = !persons_.empty();
    bool anyRefn = false;
    int highest = 0;
    for (Person& p : persons_) {
      p.id = 0;
      ForEachChild(p.first, [&](size_t j) {
        if (p.id != 0 || L(j).id != Tag::REFN) return;
        anyRefn = true;
        std::string_view v = Trim(L(j).value);
        int n = 0;
        bool digits = !v.empty() && v.size() <= 5;
        for (char c : v) {
          digits = digits && c >= '0' && c <= '9';
          if (digits) n = n * 10 + (c - '0');  // at most 5 digits: no overflow
        }
        if (digits && n >= 1 && n <= kMaxRecords && !taken[static_cast<size_t>(n)]) {
          taken[static_cast<size_t>(n)] = true;
          p.id = n;
        } else {
          p.id = -1;
        }
      });
      byRefn = byRefn && p.id > 0;
      highest = std::max(highest, p.id);
    }
    if (!byRefn) {
      if (anyRefn) Change(0, "the REFN numbers are not a different number from 1 to 32765 for every person: persons are numbered in file order");
      for (size_t k = 0; k < persons_.size(); ++k) persons_[k].id = static_cast<int>(k + 1);
      highest = static_cast<int>(persons_.size());
    }
    highest_ = highest;
    return true;
  }

  PersonFields& Rec(Person& p) { return p.fields; }

  void MakePersons() {
    f_.persons.assign(static_cast<size_t>(highest_), PersonRecord{});
    for (int id = 1; id <= highest_; ++id) f_.persons[static_cast<size_t>(id - 1)].Id = static_cast<int16_t>(id);
    for (const Person& p : persons_) {
      const PersonFields& from = p.fields;
      PersonRecord& r = f_.persons[static_cast<size_t>(p.id - 1)];
      r.Surname = from.Surname, r.GivenNames = from.GivenNames;
      r.Code = from.Code, r.Status = from.Status, r.Sex = from.Sex;
      r.FatherId = from.FatherId, r.MotherId = from.MotherId;
    }
  }

  // The record line a pointer value names, or npos.
  size_t Target(std::string_view value) const {
    size_t found = Found(value);
    return found == XrefIndex::kNone ? std::string_view::npos : found & 0xFFFFFFFF;
  }
  // The record as the index holds it, or kNone.
  size_t Found(std::string_view value) const {
    value = Trim(value);
    if (value.size() < 3 || value.front() != '@' || value.back() != '@') return XrefIndex::kNone;
    return records_.Find(value.substr(1, value.size() - 2));
  }
  // The index of the person or family a pointer line names, or -1.
  int Pointed(size_t j, Tag record, const char* what) {
    size_t found = Found(L(j).value);
    if (found != XrefIndex::kNone && found >> 32 && L(found & 0xFFFFFFFF).id == record)
      return static_cast<int>((found >> 32) - 1);
    Change(L(j).number,
           Shown(L(j).tag, false) + " " + Shown(Trim(L(j).value), false) + " names no " + what + ": left out");
    return -1;
  }
  int PersonPointer(size_t j) { return Pointed(j, Tag::INDI, "person"); }
  int FamilyPointer(size_t j) { return Pointed(j, Tag::FAM, "family"); }

  // Code page 437 text for a field of `width`, with what did not fit listed;
  // `lost` is set when a character or a part of the text is not kept.
  std::string Field(std::string_view utf8, size_t width, int line, std::string_view what, bool upper = false,
                    bool* lost = nullptr) {
    Cp437Result c = Utf8ToCp437(utf8);
    r_.transliterated += c.transliterated;
    const auto quoted = [&] { return std::string(what) + " " + Shown(utf8); };
    if (!c.missing.empty())
      Change(line, quoted() + ": code page 437 has no " + Shown(c.missing, false) + ", written as ?");
    if (upper) {
      std::string capitals = UpperSurname(c.text);
      r_.surnamesCapitalized += capitals != c.text;
      c.text = std::move(capitals);
    }
    bool cut = c.text.size() > width;
    if (cut) {
      c.text.resize(width);
      Change(line, quoted() + " cut to \"" + AsUtf8(c.text) + "\"");
    }
    if (lost && (cut || !c.missing.empty())) *lost = true;
    return Fit(c.text, width);
  }

  // The text of a line with its CONC and CONT lines; other lines under it
  // are counted under `path`, or not at all when it is empty.
  std::string Text(size_t i, std::string_view path) {
    std::string t = Unescaped(L(i).value);
    ForEachChild(i, [&](size_t j) {
      if (L(j).id == Tag::CONC) {
        t += Unescaped(L(j).value);
      } else if (L(j).id == Tag::CONT) {
        t += '\n';
        t += Unescaped(L(j).value);
      } else if (!path.empty()) {
        LeftOut(Path(path, L(j).tag));
      }
    });
    return t;
  }

  // A note item of the text `make` gives, when such notes are wanted; else
  // it is counted as left out. Its line breaks become blanks.
  template <class MakeText>
  void Keep(std::vector<Note>& notes, int line, std::string path, MakeText&& make) {
    if (!o_.evidenceNotes) {
      if (!path.empty()) LeftOut(path);
      return;
    }
    std::string text = make();
    std::replace(text.begin(), text.end(), '\n', ' ');
    notes.push_back({line, std::move(text), true, std::move(path)});
  }
  static std::string Labelled(std::string_view label, std::string_view word) {
    std::string s(label);
    if (s.empty()) {
      s = word;
      if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    } else if (!word.empty()) {
      s += ' ';
      s += word;
    }
    return s;
  }

  // The text of the SOUR line j: the title of the source it names, or its
  // own text, and the PAGE under it; false when it names no source.
  bool Citation(size_t j, std::string_view path, std::string& text) {
    std::string_view v = Trim(L(j).value);
    const bool pointer = v.size() >= 3 && v.front() == '@' && v.back() == '@';
    if (pointer) {
      size_t t = Target(v);
      if (t == std::string_view::npos || L(t).tag != "SOUR") {
        Change(L(j).number, "SOUR " + Shown(v, false) + " names no source: left out");
        LeftOutUnder(j, path);
        return false;
      }
      std::string abbr;
      ForEachChild(t, [&](size_t k) {
        if (L(k).tag == "TITL" && text.empty()) text = Trim(Text(k, ""));
        if (L(k).tag == "ABBR" && abbr.empty()) abbr = Trim(Text(k, ""));
      });
      if (text.empty()) text = abbr.empty() ? "source " + std::string(v) : abbr;
    } else {
      text = Unescaped(v);
    }
    ForEachChild(j, [&](size_t k) {
      const GedcomLine& l = L(k);
      if (!pointer && (l.id == Tag::CONC || l.id == Tag::CONT)) {
        if (l.id == Tag::CONT) text += ' ';
        text += Unescaped(l.value);
      } else if (l.tag == "PAGE" && !Trim(l.value).empty()) {
        text += ", ";
        text += Trim(Text(k, Path(path, "PAGE")));
      } else {
        LeftOut(Path(path, l.tag));
      }
    });
    return true;
  }

  // A line under a person's, a family's or an event's line: a citation, a
  // note or a detail kept as the note item "<label> <word>: <text>";
  // anything else is counted under its path.
  void KeepDetail(size_t j, std::string_view parent, std::string_view label, std::vector<Note>& notes) {
    const GedcomLine& l = L(j);
    std::string path = Path(parent, l.tag);
    std::string_view word = LabelOf(kDetailLabels, l.tag);
    if (word.empty()) {
      LeftOut(path);
      return;
    }
    std::string text;
    if (l.id == Tag::NOTE) {
      int line = 0;
      if (!NoteText(j, path, text, line)) return;
    } else if (l.tag == "SOUR") {
      if (!Citation(j, path, text)) return;
    } else {
      text = Text(j, path);
    }
    if (Trim(text).empty()) {
      LeftOut(path);
      return;
    }
    Keep(notes, l.number, std::move(path), [&] { return Joined({Labelled(label, word), ": ", Trim(text)}); });
  }

  // Whether an event line has a value other than the Y that only says the
  // event took place.
  bool HasText(size_t i) const {
    std::string_view v = Trim(L(i).value);
    return !v.empty() && !IsLetter(v, 'Y');
  }

  // An event or attribute the family files have no field for, as one note
  // item "<label>: <value>, <date>, <place>", and its details after it.
  void KeepEvent(size_t i, std::string_view path, std::string_view label, std::vector<Note>& notes) {
    constexpr size_t kNone = std::string_view::npos;
    std::string_view name = label;
    std::string type;  // of an EVEN or FACT, which names it
    const bool valued = HasText(i);
    size_t date = kNone, time = kNone, place = kNone;
    std::vector<size_t> details;
    ForEachChild(i, [&](size_t j) {
      const GedcomLine& l = L(j);
      if (l.id == Tag::DATE && date == kNone && !Trim(l.value).empty()) {
        date = j;
        ForEachChild(j, [&](size_t k) {
          if (L(k).tag == "TIME" && time == kNone && !Trim(L(k).value).empty()) {
            time = k;
          } else {
            LeftOut(Path(Path(path, "DATE"), L(k).tag));
          }
        });
      } else if (l.id == Tag::PLAC && place == kNone && !Trim(l.value).empty()) {
        place = j;
        if (End(j) > j + 1) LeftOutUnder(j, Path(path, "PLAC"));
      } else if (l.tag == "TYPE" && (L(i).tag == "EVEN" || L(i).tag == "FACT") && !Trim(l.value).empty()) {
        type = Trim(Unescaped(l.value));
        name = type;
      } else if (!valued || (l.id != Tag::CONC && l.id != Tag::CONT)) {
        details.push_back(j);
      }
    });
    Keep(notes, L(i).number, std::string(path), [&] {
      std::string text(name);
      text += ':';
      bool first = true;
      const auto part = [&](std::string_view p) {
        text += first ? " " : ", ";
        text += p;
        first = false;
      };
      if (valued) part(Trim(Text(i, "")));
      if (date != kNone) part(Trim(Unescaped(L(date).value)));
      if (time != kNone) (text += ' ') += Trim(L(time).value);
      if (place != kNone) part(Trim(Unescaped(L(place).value)));
      if (first) text += " date and place unknown";
      return text;
    });
    for (size_t j : details) KeepDetail(j, path, name, notes);
  }

  // Reads the place of line j into e; true when a part of it is not kept.
  bool ReadPlace(size_t j, Event& e) {
    std::string value = Unescaped(L(j).value);
    std::string_view rest = value;
    PlacePart* parts[3] = {&e.city, &e.county, &e.state};
    bool lost = false;
    for (int k = 0; k < 3 && !rest.empty(); ++k) {
      size_t comma = rest.find(',');
      *parts[k] = Field(Trim(rest.substr(0, comma)), kPlaceWidth, L(j).number, "place part", false, &lost);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (!Trim(rest).empty()) {
      lost = true;
      Change(L(j).number, "place " + Shown(value) + ": the parts after the third are left out");
    }
    return lost;
  }

  // A birth, death, burial, marriage or divorce into e; what its fields
  // cannot hold becomes note items.
  void ReadEvent(size_t i, std::string_view path, Event& e, std::vector<Note>& notes) {
    const std::string_view label = LabelOf(kEventLabels, L(i).tag);
    if (e.present) {
      KeepEvent(i, path, label, notes);
      return;
    }
    e.present = true;
    const bool valued = HasText(i);
    if (valued)
      Keep(notes, L(i).number, Path(path, "(value)"), [&] { return Joined({label, ": ", Trim(Text(i, ""))}); });
    bool dated = false, placed = false;
    ForEachChild(i, [&](size_t j) {
      const GedcomLine& l = L(j);
      if (l.id == Tag::DATE && !dated) {
        dated = true;
        DateReading d = ReadGedcomDate(l.value);
        e.date = d.date;
        if (d.reduced) {
          std::string read = GedcomDate(d.date);
          Change(l.number,
                 "date " + Shown(Trim(l.value)) + " read as " + (read.empty() ? "unknown" : "\"" + read + "\""));
          // The export reads this line back into the date: one form for both.
          Keep(notes, l.number, "", [&] { return DateAsWrittenNote(label, Trim(Unescaped(l.value))); });
        } else if (std::string back = GedcomDate(d.date); back.starts_with('(') && back != Trim(l.value)) {
          Change(l.number,
                 "date " + Shown(Trim(l.value)) + " is no calendar date: it is written back as \"" + back + "\"");
        }
        ForEachChild(j, [&](size_t k) {
          if (L(k).tag == "TIME" && !Trim(L(k).value).empty()) {
            Keep(notes, L(k).number, Path(Path(path, "DATE"), "TIME"), [&] {
              return Joined({label, " time: ", Trim(L(k).value)});
            });
          } else {
            LeftOut(Path(Path(path, "DATE"), L(k).tag));
          }
        });
      } else if (l.id == Tag::PLAC && !placed) {
        placed = true;
        if (ReadPlace(j, e))
          Keep(notes, l.number, "", [&] { return Joined({label, " place as written: ", Trim(Unescaped(l.value))}); });
        if (End(j) > j + 1) LeftOutUnder(j, Path(path, "PLAC"));
      } else if (!valued || (l.id != Tag::CONC && l.id != Tag::CONT)) {
        KeepDetail(j, path, label, notes);
      }
    });
    bool known = e.date.Known() || e.city != Event{}.city || e.county != Event{}.county || e.state != Event{}.state;
    if (!known && path.starts_with("INDI.")) {
      Change(L(i).number, std::string(L(i).tag) + " without a date or place: the family files keep nothing of it");
      if (!valued) Keep(notes, L(i).number, "", [&] { return Joined({label, ": date and place unknown"}); });
    }
  }

  // The name of the NAME line i: given names, surname and what stands
  // after the surname.
  struct Name {
    std::string given, surname, suffix;
    std::string Written() const {
      std::string s = given;
      for (const std::string* part : {&surname, &suffix}) {
        if (part->empty()) continue;
        if (!s.empty()) s += ' ';
        s += *part;
      }
      return s;
    }
  };
  Name ReadNameParts(size_t i, std::vector<Note>& notes) {
    std::string value = Unescaped(L(i).value);
    std::string given, surname, suffix;
    size_t a = value.find('/');
    if (a == std::string::npos) {
      given = Trim(value);
    } else {
      size_t b = value.find('/', a + 1);
      given = Trim(std::string_view(value).substr(0, a));
      surname = Trim(std::string_view(value).substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
      if (b != std::string::npos) suffix = Trim(std::string_view(value).substr(b + 1));
    }
    ForEachChild(i, [&](size_t j) {
      const GedcomLine& l = L(j);
      if (l.id == Tag::GIVN) {
        if (given.empty()) given = Trim(Unescaped(l.value));
        LeftOutUnder(j, "INDI.NAME.GIVN");
      } else if (l.id == Tag::SURN) {
        if (surname.empty()) surname = Trim(Unescaped(l.value));
        LeftOutUnder(j, "INDI.NAME.SURN");
      } else {
        KeepDetail(j, "INDI.NAME", "Name", notes);
      }
    });
    return {std::move(given), std::move(surname), std::move(suffix)};
  }

  void ReadName(size_t i, Person& p) {
    Name n = ReadNameParts(i, p.notes);
    std::string given = n.given;
    if (!n.suffix.empty()) {
      Change(L(i).number, "name " + Shown(Unescaped(L(i).value)) + ": " + Shown(n.suffix) +
                              " after the surname is put after the given names");
      given += given.empty() ? n.suffix : " " + n.suffix;
    }
    PersonFields& r = Rec(p);
    bool lost = false;
    r.Surname = Field(n.surname, kNameWidth, L(i).number, "surname", true, &lost);
    r.GivenNames = Field(given, kNameWidth, L(i).number, "given names", false, &lost);
    if (lost) Keep(p.notes, L(i).number, "", [&] { return "Name as written: " + n.Written(); });
  }

  void ReadPerson(Person& p) {
    PersonFields& r = Rec(p);
    bool named = false;
    ForEachChild(p.first, [&](size_t j) {
      const GedcomLine& l = L(j);
      const Tag tag = l.id;
      if (tag == Tag::NAME) {
        if (named) {
          Name n = ReadNameParts(j, p.notes);
          Keep(p.notes, l.number, "INDI.NAME", [&] { return "Also named: " + n.Written(); });
        } else {
          named = true;
          ReadName(j, p);
        }
      } else if (tag == Tag::SEX) {
        std::string_view v = Trim(l.value);
        if (v == "M" || v == "F" || v == "m" || v == "f") {
          r.Sex = std::string(1, static_cast<char>(v[0] & ~0x20));
        } else if (!v.empty() && v != "U" && v != "u") {
          Change(l.number, "sex " + Shown(v) + " is left blank");
        }
        ForEachChild(j, [&](size_t k) { KeepDetail(k, "INDI.SEX", "Sex", p.notes); });
      } else if (tag == Tag::BIRT) {
        ReadEvent(j, "INDI.BIRT", p.birth, p.notes);
      } else if (tag == Tag::DEAT) {
        ReadEvent(j, "INDI.DEAT", p.death, p.notes);
      } else if (tag == Tag::BURI) {
        ReadEvent(j, "INDI.BURI", p.burial, p.notes);
      } else if (tag == Tag::FAMC) {
        int fam = FamilyPointer(j);
        if (fam >= 0 && p.famc < 0) {
          p.famc = fam;
          ChildLink link{static_cast<int>(&p - persons_.data()), {}, {}};
          ReadParentLink(j, "INDI.FAMC", link);
          if (!link.notes.empty() || !link.changes.empty())
            families_[static_cast<size_t>(fam)].childLinks.push_back(std::move(link));
        } else {
          if (fam >= 0) Change(l.number, "a second parent family " + Shown(Trim(l.value), false) + " is left out");
          LeftOutUnder(j, "INDI.FAMC");
        }
      } else if (tag == Tag::FAMS) {
        FamilyPointer(j);
        ForEachChild(j, [&](size_t k) { KeepDetail(k, "INDI.FAMS", "Family", p.notes); });
      } else if (tag == Tag::NOTE) {
        ReadNote(j, p);
      } else if (tag == Tag::REFN) {
        ForEachChild(j, [&](size_t k) { LeftOut(Path("INDI.REFN", L(k).tag)); });
      } else if (tag == Tag::CODE || tag == Tag::STAT) {
        const bool code = tag == Tag::CODE;
        bool lost = false;
        std::string value(Trim(Unescaped(l.value)));
        (code ? r.Code : r.Status) = Field(value, kOneChar, l.number, code ? "code" : "status", false, &lost);
        if (lost)
          Keep(p.notes, l.number, "", [&] { return Joined({code ? "Code" : "Status", " as written: ", value}); });
        LeftOutUnder(j, code ? "INDI._CODE" : "INDI._STAT");
      } else if (std::string_view label = LabelOf(kEventLabels, l.tag); !label.empty()) {
        KeepEvent(j, Path("INDI", l.tag), label, p.notes);
      } else if (l.tag == "SOUR") {
        KeepDetail(j, "INDI", "", p.notes);
      } else {
        LeftOut(Path("INDI", l.tag));
      }
    });
  }

  // The lines under the link of a child to the family that is its parents
  // (INDI.FAMC, FAM.CHIL): a relationship other than the natural one is
  // said and kept, notes and citations are kept.
  void ReadParentLink(size_t j, std::string_view path, ChildLink& link) {
    ForEachChild(j, [&](size_t k) {
      const GedcomLine& l = L(k);
      const bool father = l.tag == "_FREL", mother = l.tag == "_MREL";
      if (!father && !mother && l.tag != "PEDI") {
        KeepDetail(k, path, "Parents' family", link.notes);
        return;
      }
      std::string value(Trim(Unescaped(l.value)));
      LeftOutUnder(k, Path(path, l.tag));
      if (IsNaturalRelation(value)) return;
      const std::string_view parent = father ? "father" : mother ? "mother" : "parents";
      const char which = father ? 'F' : mother ? 'M' : 'P';
      link.changes.emplace_back(which,
                                "line " + std::to_string(l.number) + ": " + std::string(l.tag) + " " + Shown(value) +
                                    ": the child is stored as the " + std::string(parent) +
                                    (father || mother ? "'s" : "'") + " natural child");
      Keep(link.notes, l.number, Path(path, l.tag), [&] { return Joined({"Relationship to ", parent, ": ", value}); });
    });
  }

  // The text of the NOTE line j, or of the note record it names, with
  // the line it starts on; false when it names no note.
  bool NoteText(size_t j, std::string_view path, std::string& text, int& line) {
    std::string_view v = Trim(L(j).value);
    if (v.size() < 3 || v.front() != '@' || v.back() != '@') {
      text = Text(j, path);
      line = L(j).number;
      return true;
    }
    size_t t = Target(v);
    if (t == std::string_view::npos || L(t).id != Tag::NOTE) {
      Change(L(j).number, "NOTE " + Shown(v, false) + " names no note: left out");
      return false;
    }
    noteUse_[L(t).xref] = true;
    LeftOutUnder(j, path);
    text = Text(t, "NOTE");
    line = L(t).number;
    return true;
  }

  void ReadNote(size_t j, Person& p) {
    Note n;
    if (NoteText(j, "INDI.NOTE", n.text, n.line)) p.notes.push_back(std::move(n));
  }

  static bool IsNo(std::string_view value) { return IsLetter(Trim(value), 'N'); }

  void ReadFamily(Family& fam) {
    bool children = false;
    ForEachChild(fam.first, [&](size_t j) {
      const GedcomLine& l = L(j);
      const Tag tag = l.id;
      if (tag == Tag::HUSB || tag == Tag::WIFE) {
        int who = PersonPointer(j);
        int& slot = tag == Tag::HUSB ? fam.husband : fam.wife;
        if (who >= 0 && slot == 0) {
          slot = persons_[static_cast<size_t>(who)].id;
          (tag == Tag::HUSB ? fam.husbandAt : fam.wifeAt) = who;
          ForEachChild(j, [&](size_t k) {
            KeepDetail(k, tag == Tag::HUSB ? "FAM.HUSB" : "FAM.WIFE", "Family",
                       persons_[static_cast<size_t>(who)].notes);
          });
        } else {
          if (who >= 0)
            Change(l.number, "a second " + std::string(tag == Tag::HUSB ? "husband" : "wife") + " " +
                                 Shown(Trim(l.value), false) + " is left out");
          LeftOutUnder(j, tag == Tag::HUSB ? "FAM.HUSB" : "FAM.WIFE");
        }
      } else if (tag == Tag::CHIL) {
        int who = PersonPointer(j);
        children = true;
        if (who < 0) {
          LeftOutUnder(j, "FAM.CHIL");
          return;
        }
        fam.children.emplace_back(who, l.number);
        ChildLink link{who, {}, {}};
        ReadParentLink(j, "FAM.CHIL", link);
        if (!link.notes.empty() || !link.changes.empty()) fam.childLinks.push_back(std::move(link));
      } else if ((tag == Tag::MARR || tag == Tag::DIV) && IsNo(l.value)) {
        Change(l.number, std::string(l.tag) + " N: there was no " + (tag == Tag::MARR ? "marriage" : "divorce") +
                             ", and none is stored");
        LeftOutUnder(j, Path("FAM", l.tag));
      } else if (tag == Tag::MARR) {
        ReadEvent(j, "FAM.MARR", fam.marriage, fam.evidence);
        fam.married = true;
      } else if (tag == Tag::DIV) {
        ReadEvent(j, "FAM.DIV", fam.divorce, fam.evidence);
        fam.divorced = true;
      } else if (std::string_view label = LabelOf(kEventLabels, l.tag); !label.empty()) {
        KeepEvent(j, Path("FAM", l.tag), label, fam.evidence);
      } else if (tag == Tag::NOTE || l.tag == "SOUR") {
        KeepDetail(j, "FAM", "Family", fam.evidence);
      } else {
        LeftOut(Path("FAM", l.tag));
      }
    });
    if (!fam.married && !fam.divorced && !children && fam.husband && fam.wife)
      Change(L(fam.first).number, "a family with neither marriage, divorce nor children: the couple is not kept");
  }

  // Parents come from the first FAMC of a person, else from the first
  // family that names the person as a child.
  void AssignParents() {
    std::vector<int>& childOf = childOf_;
    childOf.assign(persons_.size(), -1);
    for (size_t k = 0; k < persons_.size(); ++k) childOf[k] = persons_[k].famc;
    for (size_t fi = 0; fi < families_.size(); ++fi) {
      for (const auto& [who, line] : families_[fi].children) {
        int& chosen = childOf[static_cast<size_t>(who)];
        if (chosen < 0) chosen = static_cast<int>(fi);
        if (chosen != static_cast<int>(fi))
          Change(line, "a second parent family of a person is left out (the first is kept)");
      }
    }
    for (size_t k = 0; k < persons_.size(); ++k) {
      if (childOf[k] < 0) continue;
      const Family& fam = families_[static_cast<size_t>(childOf[k])];
      PersonFields& r = Rec(persons_[k]);
      r.FatherId = static_cast<int16_t>(fam.husband);
      r.MotherId = static_cast<int16_t>(fam.wife);
    }
  }

  std::string XrefOf(size_t line) const { return Shown("@" + std::string(L(line).xref) + "@", false); }

  // A family's evidence goes to both spouses, that of a child's link to the
  // child whose parents the family is. What the family files keep of no
  // family is said.
  void GiveFamilyEvidence() {
    std::vector<bool> parents(families_.size(), false);
    for (int fi : childOf_)
      if (fi >= 0) parents[static_cast<size_t>(fi)] = true;
    for (size_t fi = 0; fi < families_.size(); ++fi) {
      Family& fam = families_[fi];
      const int line = L(fam.first).number;
      const std::string name = "family " + XrefOf(fam.first);
      for (ChildLink& link : fam.childLinks) {
        if (childOf_[static_cast<size_t>(link.child)] != static_cast<int>(fi)) {
          for (const Note& n : link.notes)
            if (!n.path.empty()) LeftOut(n.path);
          continue;
        }
        for (auto& [parent, c] : link.changes)
          if ((parent != 'M' && fam.husbandAt >= 0) || (parent != 'F' && fam.wifeAt >= 0))
            r_.changes.push_back(std::move(c));
        auto& notes = persons_[static_cast<size_t>(link.child)].notes;
        std::move(link.notes.begin(), link.notes.end(), std::back_inserter(notes));
      }
      if (fam.husbandAt < 0 && fam.wifeAt < 0) {
        for (const Note& n : fam.evidence)
          if (!n.path.empty()) LeftOut(n.path);
        std::string what;
        if (fam.married && fam.divorced) {
          what = "its marriage and divorce are not kept";
        } else if (fam.married || fam.divorced) {
          what = fam.married ? "its marriage is not kept" : "its divorce is not kept";
        }
        if (fam.children.size() > 1) {
          if (!what.empty()) what += ", and ";
          what += "its " + std::to_string(fam.children.size()) + " children are not kept as brothers and sisters";
        }
        if (!what.empty()) Change(line, name + " has neither husband nor wife: " + what);
        continue;
      }
      // The husband's copy is counted, the wife's only when she is alone.
      const bool wifeToo = fam.wifeAt >= 0 && fam.wifeAt != fam.husbandAt;
      if (fam.husbandAt >= 0) {
        auto& notes = persons_[static_cast<size_t>(fam.husbandAt)].notes;
        notes.insert(notes.end(), fam.evidence.begin(), fam.evidence.end());
      }
      if (wifeToo) {
        auto& notes = persons_[static_cast<size_t>(fam.wifeAt)].notes;
        for (const Note& n : fam.evidence)
          notes.push_back({n.line, n.text, true, fam.husbandAt >= 0 ? std::string() : n.path});
      }
      if (!fam.married && !fam.divorced && !fam.children.empty() && !parents[fi] && fam.husbandAt >= 0 &&
          fam.wifeAt >= 0)
        Change(line, name + ": the couple " + XrefOf(persons_[static_cast<size_t>(fam.husbandAt)].first) + " and " +
                         XrefOf(persons_[static_cast<size_t>(fam.wifeAt)].first) +
                         " is not kept: it is only a second parent family of its children");
    }
  }

  // A person who would be his own ancestor loses the parent link that
  // closes the loop. This runs on the persons' own fields while the lines,
  // which the message names, are still there.
  void BreakAncestorLoops() {
    enum : uint8_t { kNew, kOpen, kDone };
    std::vector<uint8_t> state(static_cast<size_t>(highest_) + 1, kNew);
    std::vector<std::pair<int, int>> stack;  // person, next parent link to follow
    std::vector<Person*> byId(static_cast<size_t>(highest_) + 1, nullptr);
    for (Person& p : persons_) byId[static_cast<size_t>(p.id)] = &p;
    for (int start = 1; start <= highest_; ++start) {
      if (!byId[static_cast<size_t>(start)]) continue;
      if (state[static_cast<size_t>(start)] != kNew) continue;
      stack.emplace_back(start, 0);
      state[static_cast<size_t>(start)] = kOpen;
      while (!stack.empty()) {
        auto& [id, link] = stack.back();
        if (link == 2) {
          state[static_cast<size_t>(id)] = kDone;
          stack.pop_back();
          continue;
        }
        PersonFields& r = byId[static_cast<size_t>(id)]->fields;
        int16_t& parent = link++ == 0 ? r.FatherId : r.MotherId;
        if (parent == 0 || !byId[static_cast<size_t>(parent)]) continue;
        uint8_t s = state[static_cast<size_t>(parent)];
        if (s == kOpen) {
          const size_t line = byId[static_cast<size_t>(id)]->first;
          Change(L(line).number, "person " + XrefOf(line) + " would be his own ancestor: the link to parent " +
                                     XrefOf(byId[static_cast<size_t>(parent)]->first) + " is left out");
          parent = 0;
        } else if (s == kNew) {
          state[static_cast<size_t>(parent)] = kOpen;
          stack.emplace_back(parent, 0);
        }
      }
    }
  }

  void MakeDeaths() {
    std::vector<const Person*> byId(f_.persons.size() + 1, nullptr);
    for (const Person& p : persons_) byId[static_cast<size_t>(p.id)] = &p;
    f_.deaths.reserve(persons_.size());
    for (size_t id = 1; id < byId.size(); ++id) {
      const Person* p = byId[id];
      if (!p) continue;
      DeathRecord d;
      d.PersonId = static_cast<int16_t>(id);
      d.DeathMonth = p->death.date.month, d.DeathDay = p->death.date.day, d.DeathYear = p->death.date.year;
      d.DeathCity = p->death.city, d.DeathCounty = p->death.county, d.DeathState = p->death.state;
      d.BurialMonth = p->burial.date.month, d.BurialDay = p->burial.date.day, d.BurialYear = p->burial.date.year;
      d.BurialCity = p->burial.city, d.BurialCounty = p->burial.county, d.BurialState = p->burial.state;
      f_.deaths.push_back(d);
      PersonRecord& r = f_.persons[id - 1];
      r.DeathRecordNumber = static_cast<int16_t>(f_.deaths.size());
      r.BirthMonth = p->birth.date.month, r.BirthDay = p->birth.date.day, r.BirthYear = p->birth.date.year;
      r.BirthCity = p->birth.city, r.BirthCounty = p->birth.county, r.BirthState = p->birth.state;
    }
  }

  // Appends the note lines of n, of at most 73 characters each: longer
  // lines are wrapped at a blank. Only their text is filled in.
  void WrapNote(const Note& n, std::vector<NoteRecord>& lines) {
    const auto line = [&](std::string_view text) { lines.emplace_back().NoteText.replace(0, text.size(), text); };
    size_t pos = 0;
    for (;;) {
      size_t nl = n.text.find('\n', pos);
      std::string_view part =
          std::string_view(n.text).substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
      Cp437Result c = Utf8ToCp437(part);
      r_.transliterated += c.transliterated;
      if (!c.missing.empty())
        Change(n.line, "note: code page 437 has no " + Shown(c.missing, false) + ", written as ?");
      std::string_view s = c.text;
      while (s.size() > kNoteWidth) {
        size_t cut = s.rfind(' ', kNoteWidth);
        if (cut == std::string_view::npos || cut == 0) cut = kNoteWidth;
        line(s.substr(0, cut));
        s.remove_prefix(std::min(s.size(), cut + (s[cut] == ' ' ? 1 : 0)));
      }
      line(s);
      if (nl == std::string::npos) break;
      pos = nl + 1;
    }
  }

  // The notes of the file are written whole, or the import is refused when
  // they pass the limit; the kept evidence with them as far as the limit
  // leaves room, the rest counted as left out.
  bool MakeNotes() {
    std::vector<const Person*> byId(f_.persons.size() + 1, nullptr);
    for (const Person& p : persons_) byId[static_cast<size_t>(p.id)] = &p;
    struct Wrapped {
      const Note* note;
      int owner;
      size_t end;  // in lines, after those of the notes before it
    };
    size_t items = 0;
    for (const Person& p : persons_) items += p.notes.size();
    std::vector<NoteRecord> lines;
    std::vector<Wrapped> wrapped;
    lines.reserve(items);
    wrapped.reserve(items);
    size_t own = 0;
    for (size_t id = 1; id < byId.size(); ++id) {
      if (!byId[id]) continue;
      for (const Note& n : byId[id]->notes) {
        size_t before = lines.size();
        WrapNote(n, lines);
        if (!n.evidence) own += lines.size() - before;
        wrapped.push_back({&n, static_cast<int>(id), lines.size()});
      }
    }
    if (own > static_cast<size_t>(kMaxRecords))
      return TooMany("the notes of the file make more than " + std::to_string(kMaxRecords) + " note lines");
    size_t room = static_cast<size_t>(kMaxRecords) - own;
    f_.notes.reserve(std::min(lines.size(), static_cast<size_t>(kMaxRecords)));
    int notWritten = 0;
    size_t at = 0;  // in lines
    for (const Wrapped& w : wrapped) {
      const Note& n = *w.note;
      const size_t count = w.end - at;
      if (n.evidence) {
        if (count > room) {
          room = 0;
          notWritten += static_cast<int>(count);
          if (!n.path.empty()) LeftOut(n.path);
          at = w.end;
          continue;
        }
        room -= count;
        r_.evidenceNoteLines += static_cast<int>(count);
        if (!n.path.empty()) ++r_.keptAsNotes[n.path];
      }
      for (; at < w.end; ++at) AppendNoteLine(w.owner, std::move(lines[at]));
    }
    if (notWritten > 0)
      Change(0, "a family holds at most " + std::to_string(kMaxRecords) + " note lines: " + std::to_string(notWritten) +
                    " note lines of what the family files have no field for are not written");
    return true;
  }

  // Appends a line at the end of the notes of person `id`.
  void AppendNoteLine(int id, NoteRecord&& note) {
    PersonRecord& r = f_.persons[static_cast<size_t>(id - 1)];
    note.OwnerId = static_cast<int16_t>(id);
    const int at = static_cast<int>(f_.notes.size()) + 1;
    if (r.FirstNote == 0) {
      r.FirstNote = static_cast<int16_t>(at);
      note.LineNumber = 1;
    } else {
      NoteRecord& last = f_.notes.back();
      last.NextNote = static_cast<int16_t>(at);
      note.PrevNote = static_cast<int16_t>(at - 1);
      note.LineNumber = static_cast<int16_t>(last.LineNumber + 1);
    }
    f_.notes.push_back(std::move(note));
  }

  static bool IsMarriage(const Family& fam) { return (fam.married || fam.divorced) && (fam.husband || fam.wife); }

  void MakeMarriages() {
    f_.marriages.reserve(static_cast<size_t>(std::count_if(families_.begin(), families_.end(), IsMarriage)));
    for (const Family& fam : families_) {
      if (!IsMarriage(fam)) continue;
      MarriageRecord m;
      m.MarriageNumber = static_cast<int16_t>(f_.marriages.size() + 1);
      m.HusbandId = static_cast<int16_t>(fam.husband);
      m.WifeId = static_cast<int16_t>(fam.wife);
      const Event& e = fam.marriage;
      m.MarriageMonth = e.date.month, m.MarriageDay = e.date.day, m.MarriageYear = e.date.year;
      m.MarriageCity = e.city, m.MarriageCounty = e.county, m.MarriageState = e.state;
      if (fam.divorced) {
        DivorceRecord d;
        d.DivorceNumber = static_cast<int16_t>(f_.divorces.size() + 1);
        d.HusbandId = m.HusbandId;
        d.WifeId = m.WifeId;
        const Event& v = fam.divorce;
        d.DivorceMonth = v.date.month, d.DivorceDay = v.date.day, d.DivorceYear = v.date.year;
        d.DivorceCity = v.city, d.DivorceCounty = v.county, d.DivorceState = v.state;
        f_.divorces.push_back(d);
        m.DivorceNumber = d.DivorceNumber;
      }
      f_.marriages.push_back(m);
    }
  }

  FamilyRecords& f_;
  ImportReport& r_;
  GedcomError& e_;
  const ImportOptions& o_;
  GedcomLines g_;
  XrefIndex records_;  // record line by xref, with the index of a person or family plus one above 32 bits
  std::unordered_map<std::string_view, bool> noteUse_;
  std::vector<Person> persons_;
  std::vector<Family> families_;
  std::vector<int> childOf_;  // family index of each person's parents, -1 for none
  int highest_ = 0;           // the highest person number
};

bool Import(std::string_view bytes, std::string* owned, FamilyRecords& family, ImportReport& report,
            GedcomError& error, const ImportOptions& options) {
  family = FamilyRecords{};
  report = ImportReport{};
  error = GedcomError{};
  return Importer(family, report, error, options).Run(bytes, owned);
}

}  // namespace

bool ImportGedcom(std::string_view bytes, FamilyRecords& family, ImportReport& report, GedcomError& error,
                  const ImportOptions& options) {
  return Import(bytes, nullptr, family, report, error, options);
}

bool ImportOwnedGedcom(std::string&& bytes, FamilyRecords& family, ImportReport& report, GedcomError& error,
                       const ImportOptions& options) {
  std::string owned = std::move(bytes);
  return Import(owned, &owned, family, report, error, options);
}

}  // namespace kithly::gedcom
