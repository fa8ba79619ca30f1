#include "gedcom/import.h"

#include <algorithm>
#include <unordered_map>

#include "gedcom/dates.h"
#include "gedcom/text.h"
#include "gedcom/xref_index.h"

namespace kithly::gedcom {
namespace {

constexpr size_t kNameWidth = 15, kPlaceWidth = 10, kNoteWidth = 73, kOneChar = 1;
constexpr int kMaxRecords = MaxRecordsPerFile;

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

struct Event {
  bool present = false;
  StoredDate date;
  std::string city = std::string(kPlaceWidth, ' '), county = city, state = city;
};

struct Note {
  int line = 0;
  std::string text;
};

struct Person {
  size_t first = 0;  // its INDI line
  int id = 0;
  int famc = -1;  // index in fams_
  Event birth, death, burial;
  std::vector<Note> notes;
};

struct Family {
  size_t first = 0;
  int husband = 0, wife = 0;
  std::vector<std::pair<int, int>> children;  // person index, line number
  bool married = false, divorced = false;
  Event marriage, divorce;
};

class Importer {
 public:
  Importer(FamilyRecords& f, ImportReport& r, GedcomError& e) : f_(f), r_(r), e_(e) {}

  bool Run(std::string_view bytes) {
    if (!SplitGedcomLines(bytes, g_, e_)) return false;
    for (const GedcomError& n : g_.notices) Change(n.line, n.message);
    FindEnds();
    FindRecords();
    if (!CheckSize()) return false;
    if (!NumberPersons()) return false;
    for (Person& p : persons_) ReadPerson(p);
    for (Family& fam : families_) ReadFamily(fam);
    AssignParents();
    BreakAncestorLoops();
    MakeDeaths();
    if (!MakeNotes()) return false;
    MakeMarriages();
    for (const auto& [xref, used] : noteUse_)
      if (!used) ++r_.leftOut["NOTE"];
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
  const GedcomLine& L(size_t i) const { return g_.lines[i]; }

  void Change(int line, const std::string& text) {
    r_.changes.push_back(line > 0 ? "line " + std::to_string(line) + ": " + text : text);
  }
  void LeftOut(const std::string& path) { ++r_.leftOut[path]; }
  static std::string Path(std::string_view parent, std::string_view tag) {
    std::string p(parent);
    p += '.';
    p += tag;
    return p;
  }

  // end_[i]: the first line after line i and everything under it.
  void FindEnds() {
    end_.assign(g_.lines.size(), g_.lines.size());
    std::vector<size_t> open;
    for (size_t i = 0; i < g_.lines.size(); ++i) {
      while (!open.empty() && L(open.back()).level >= L(i).level) {
        end_[open.back()] = i;
        open.pop_back();
      }
      open.push_back(i);
    }
  }

  template <class F>
  void ForEachChild(size_t i, F&& f) {
    for (size_t j = i + 1; j < end_[i]; j = end_[j]) f(j);
  }

  void FindRecords() {
    size_t indi = 0, fam = 0;
    for (size_t i = 0; i < g_.lines.size(); i = end_[i]) {
      indi += L(i).id == Tag::INDI;
      fam += L(i).id == Tag::FAM;
    }
    persons_.reserve(indi);
    families_.reserve(fam);
    for (size_t i = 0; i < g_.lines.size(); i = end_[i]) {
      const GedcomLine& l = L(i);
      if (!l.xref.empty()) {
        if (!records_.Insert(l.xref, i)) {
          Change(l.number, "@" + std::string(l.xref) + "@ names a second record: links go to the first");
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
        LeftOut(std::string(l.tag));
      }
    }
    personAt_.assign(g_.lines.size(), -1);
    familyAt_.assign(g_.lines.size(), -1);
    for (size_t k = 0; k < persons_.size(); ++k) personAt_[persons_[k].first] = static_cast<int>(k);
    for (size_t k = 0; k < families_.size(); ++k) familyAt_[families_[k].first] = static_cast<int>(k);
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
    f_.persons.assign(static_cast<size_t>(highest), PersonRecord{});
    for (int id = 1; id <= highest; ++id) f_.persons[static_cast<size_t>(id - 1)].Id = static_cast<int16_t>(id);
    return true;
  }

  PersonRecord& Rec(const Person& p) { return f_.persons[static_cast<size_t>(p.id - 1)]; }

  // The record line a pointer value names, or npos.
  size_t Target(std::string_view value) const {
    value = Trim(value);
    if (value.size() < 3 || value.front() != '@' || value.back() != '@') return std::string_view::npos;
    size_t line = records_.Find(value.substr(1, value.size() - 2));
    return line == XrefIndex::kNone ? std::string_view::npos : line;
  }
  // The index of the person or family a pointer line names, or -1.
  int Pointed(size_t j, const std::vector<int>& at, const char* what) {
    size_t t = Target(L(j).value);
    if (t != std::string_view::npos && at[t] >= 0) return at[t];
    Change(L(j).number, std::string(L(j).tag) + " " + std::string(Trim(L(j).value)) + " names no " + what + ": left out");
    return -1;
  }
  int PersonPointer(size_t j) { return Pointed(j, personAt_, "person"); }
  int FamilyPointer(size_t j) { return Pointed(j, familyAt_, "family"); }

  // Code page 437 text for a field of `width`, with what did not fit listed.
  std::string Field(std::string_view utf8, size_t width, int line, std::string_view what, bool upper = false) {
    Cp437Result c = Utf8ToCp437(utf8);
    r_.transliterated += c.transliterated;
    const auto quoted = [&] { return std::string(what) + " \"" + std::string(utf8) + "\""; };
    if (!c.missing.empty()) Change(line, quoted() + ": code page 437 has no " + c.missing + ", written as ?");
    if (upper) c.text = UpperSurname(std::move(c.text));
    if (c.text.size() > width) {
      c.text.resize(width);
      Change(line, quoted() + " cut to \"" + AsUtf8(c.text) + "\"");
    }
    return Fit(c.text, width);
  }

  // The text of a line with its CONC and CONT lines.
  std::string Text(size_t i, std::string_view path) {
    std::string t = Unescaped(L(i).value);
    ForEachChild(i, [&](size_t j) {
      if (L(j).id == Tag::CONC) {
        t += Unescaped(L(j).value);
      } else if (L(j).id == Tag::CONT) {
        t += '\n';
        t += Unescaped(L(j).value);
      } else {
        LeftOut(Path(path, L(j).tag));
      }
    });
    return t;
  }

  void ReadPlace(size_t j, Event& e) {
    std::string value = Unescaped(L(j).value);
    std::string_view rest = value;
    std::string* parts[3] = {&e.city, &e.county, &e.state};
    for (int k = 0; k < 3 && !rest.empty(); ++k) {
      size_t comma = rest.find(',');
      *parts[k] = Field(Trim(rest.substr(0, comma)), kPlaceWidth, L(j).number, "place part");
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (!Trim(rest).empty())
      Change(L(j).number, "place \"" + value + "\": the parts after the third are left out");
  }

  void ReadEvent(size_t i, std::string_view path, Event& e) {
    if (e.present) {
      LeftOut(std::string(path));
      return;
    }
    e.present = true;
    bool dated = false, placed = false;
    ForEachChild(i, [&](size_t j) {
      const GedcomLine& l = L(j);
      if (l.id == Tag::DATE && !dated) {
        dated = true;
        DateReading d = ReadGedcomDate(l.value);
        e.date = d.date;
        if (d.reduced) {
          std::string read = GedcomDate(d.date);
          Change(l.number, "date \"" + std::string(Trim(l.value)) + "\" read as " +
                               (read.empty() ? "unknown" : "\"" + read + "\""));
        }
      } else if (l.id == Tag::PLAC && !placed) {
        placed = true;
        ReadPlace(j, e);
        ForEachChild(j, [&](size_t k) { LeftOut(Path(std::string(path) + ".PLAC", L(k).tag)); });
      } else {
        LeftOut(Path(path, l.tag));
      }
    });
    bool known = e.date.Known() || e.city != Event{}.city || e.county != Event{}.county || e.state != Event{}.state;
    if (!known && path.starts_with("INDI."))
      Change(L(i).number, std::string(L(i).tag) + " without a date or place: the family files keep nothing of it");
  }

  void ReadName(size_t i, Person& p) {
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
      } else if (l.id == Tag::SURN) {
        if (surname.empty()) surname = Trim(Unescaped(l.value));
      } else {
        LeftOut(Path("INDI.NAME", l.tag));
      }
    });
    if (!suffix.empty()) {
      Change(L(i).number, "name \"" + value + "\": \"" + suffix + "\" after the surname is put after the given names");
      given += given.empty() ? suffix : " " + suffix;
    }
    PersonRecord& r = Rec(p);
    r.Surname = Field(surname, kNameWidth, L(i).number, "surname", true);
    r.GivenNames = Field(given, kNameWidth, L(i).number, "given names");
  }

  void ReadPerson(Person& p) {
    PersonRecord& r = Rec(p);
    bool named = false;
    ForEachChild(p.first, [&](size_t j) {
      const GedcomLine& l = L(j);
      const Tag tag = l.id;
      if (tag == Tag::NAME) {
        if (named) {
          LeftOut("INDI.NAME");
        } else {
          named = true;
          ReadName(j, p);
        }
      } else if (tag == Tag::SEX) {
        std::string_view v = Trim(l.value);
        if (v == "M" || v == "F" || v == "m" || v == "f") {
          r.Sex = std::string(1, static_cast<char>(v[0] & ~0x20));
        } else if (!v.empty() && v != "U" && v != "u") {
          Change(l.number, "sex \"" + std::string(v) + "\" is left blank");
        }
      } else if (tag == Tag::BIRT) {
        ReadEvent(j, "INDI.BIRT", p.birth);
      } else if (tag == Tag::DEAT) {
        ReadEvent(j, "INDI.DEAT", p.death);
      } else if (tag == Tag::BURI) {
        ReadEvent(j, "INDI.BURI", p.burial);
      } else if (tag == Tag::FAMC) {
        int fam = FamilyPointer(j);
        if (fam >= 0 && p.famc < 0) {
          p.famc = fam;
        } else if (fam >= 0) {
          Change(l.number, "a second parent family " + std::string(Trim(l.value)) + " is left out");
        }
        ForEachChild(j, [&](size_t k) { LeftOut(Path("INDI.FAMC", L(k).tag)); });
      } else if (tag == Tag::FAMS) {
        FamilyPointer(j);
      } else if (tag == Tag::NOTE) {
        ReadNote(j, p);
      } else if (tag == Tag::REFN) {
        ForEachChild(j, [&](size_t k) { LeftOut(Path("INDI.REFN", L(k).tag)); });
      } else if (tag == Tag::CODE) {
        r.Code = Field(Trim(Unescaped(l.value)), kOneChar, l.number, "code");
      } else if (tag == Tag::STAT) {
        r.Status = Field(Trim(Unescaped(l.value)), kOneChar, l.number, "status");
      } else {
        LeftOut(Path("INDI", l.tag));
      }
    });
  }

  void ReadNote(size_t j, Person& p) {
    std::string_view v = Trim(L(j).value);
    if (v.size() < 3 || v.front() != '@' || v.back() != '@') {
      p.notes.push_back({L(j).number, Text(j, "INDI.NOTE")});
      return;
    }
    size_t t = Target(v);
    if (t == std::string_view::npos || L(t).id != Tag::NOTE) {
      Change(L(j).number, "NOTE " + std::string(v) + " names no note: left out");
      return;
    }
    noteUse_[L(t).xref] = true;
    ForEachChild(j, [&](size_t k) { LeftOut(Path("INDI.NOTE", L(k).tag)); });
    p.notes.push_back({L(t).number, Text(t, "NOTE")});
  }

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
        } else if (who >= 0) {
          Change(l.number, "a second " + std::string(tag == Tag::HUSB ? "husband" : "wife") + " " +
                               std::string(Trim(l.value)) + " is left out");
        }
      } else if (tag == Tag::CHIL) {
        int who = PersonPointer(j);
        if (who >= 0) fam.children.emplace_back(who, l.number);
        children = true;
      } else if (tag == Tag::MARR) {
        ReadEvent(j, "FAM.MARR", fam.marriage);
        fam.married = true;
      } else if (tag == Tag::DIV) {
        ReadEvent(j, "FAM.DIV", fam.divorce);
        fam.divorced = true;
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
    std::vector<int> childOf(persons_.size(), -1);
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
      PersonRecord& r = Rec(persons_[k]);
      r.FatherId = static_cast<int16_t>(fam.husband);
      r.MotherId = static_cast<int16_t>(fam.wife);
    }
  }

  // A person who would be his own ancestor loses the parent link that
  // closes the loop.
  void BreakAncestorLoops() {
    enum : uint8_t { kNew, kOpen, kDone };
    std::vector<uint8_t> state(f_.persons.size() + 1, kNew);
    std::vector<std::pair<int, int>> stack;  // person, next parent link to follow
    for (int start = 1; start <= static_cast<int>(f_.persons.size()); ++start) {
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
        PersonRecord& r = f_.persons[static_cast<size_t>(id - 1)];
        int16_t& parent = link++ == 0 ? r.FatherId : r.MotherId;
        if (parent == 0) continue;
        uint8_t s = state[static_cast<size_t>(parent)];
        if (s == kOpen) {
          Change(0, "person " + std::to_string(id) + " would be his own ancestor: the link to parent " +
                        std::to_string(parent) + " is left out");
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

  // Note lines of 73 characters: longer lines are wrapped at a blank.
  bool MakeNotes() {
    std::vector<const Person*> byId(f_.persons.size() + 1, nullptr);
    for (const Person& p : persons_) byId[static_cast<size_t>(p.id)] = &p;
    std::vector<std::string> lines;
    for (size_t id = 1; id < byId.size(); ++id) {
      if (!byId[id] || byId[id]->notes.empty()) continue;
      lines.clear();
      for (const Note& n : byId[id]->notes) {
        size_t pos = 0;
        for (;;) {
          size_t nl = n.text.find('\n', pos);
          std::string_view part = std::string_view(n.text).substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
          Cp437Result c = Utf8ToCp437(part);
          r_.transliterated += c.transliterated;
          if (!c.missing.empty()) Change(n.line, "note: code page 437 has no " + c.missing + ", written as ?");
          std::string_view s = c.text;
          while (s.size() > kNoteWidth) {
            size_t cut = s.rfind(' ', kNoteWidth);
            if (cut == std::string_view::npos || cut == 0) cut = kNoteWidth;
            lines.emplace_back(s.substr(0, cut));
            s.remove_prefix(std::min(s.size(), cut + (s[cut] == ' ' ? 1 : 0)));
          }
          lines.emplace_back(s);
          if (nl == std::string::npos) break;
          pos = nl + 1;
        }
      }
      if (f_.notes.size() + lines.size() > static_cast<size_t>(kMaxRecords))
        return TooMany("the notes of the file make more than " + std::to_string(kMaxRecords) + " note lines");
      PersonRecord& r = f_.persons[id - 1];
      for (size_t k = 0; k < lines.size(); ++k) {
        NoteRecord note;
        note.OwnerId = static_cast<int16_t>(id);
        note.LineNumber = static_cast<int16_t>(k + 1);
        note.NoteText = Fit(lines[k], kNoteWidth);
        int at = static_cast<int>(f_.notes.size()) + 1;
        note.PrevNote = static_cast<int16_t>(k == 0 ? 0 : at - 1);
        note.NextNote = static_cast<int16_t>(k + 1 == lines.size() ? 0 : at + 1);
        if (k == 0) r.FirstNote = static_cast<int16_t>(at);
        f_.notes.push_back(std::move(note));
      }
    }
    return true;
  }

  void MakeMarriages() {
    for (const Family& fam : families_) {
      if (!fam.married && !fam.divorced) continue;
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
  GedcomLines g_;
  std::vector<size_t> end_;
  XrefIndex records_;  // record line by xref
  std::vector<int> personAt_, familyAt_;  // index by record line, -1 for none
  std::unordered_map<std::string_view, bool> noteUse_;
  std::vector<Person> persons_;
  std::vector<Family> families_;
};

}  // namespace

bool ImportGedcom(std::string_view bytes, FamilyRecords& family, ImportReport& report, GedcomError& error) {
  family = FamilyRecords{};
  report = ImportReport{};
  error = GedcomError{};
  return Importer(family, report, error).Run(bytes);
}

}  // namespace kithly::gedcom
