#include "gedcom/export.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>
#include <unordered_map>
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

// Appends the text without its leading and trailing blanks and NULs, in UTF-8.
void AppendTrimmed(std::string& out, const std::string& cp437) {
  size_t b = 0, e = cp437.size();
  while (b < e && (cp437[b] == ' ' || cp437[b] == '\0')) ++b;
  while (e > b && (cp437[e - 1] == ' ' || cp437[e - 1] == '\0')) --e;
  AppendCp437AsUtf8(out, std::string_view(cp437).substr(b, e - b));
}

std::string Trimmed(const std::string& cp437) {
  std::string out;
  AppendTrimmed(out, cp437);
  return out;
}

// "City, County, State" with empty leading and middle parts kept in their
// places and empty trailing parts left out, into out (emptied first).
void PlaceText(std::string& out, const std::string& city, const std::string& county, const std::string& state) {
  out.clear();
  size_t kept = 0;  // out's length up to the last part that is not empty
  const std::string* parts[3] = {&city, &county, &state};
  for (int k = 0; k < 3; ++k) {
    if (k > 0) out += ", ";
    const size_t before = out.size();
    AppendTrimmed(out, *parts[k]);
    if (out.size() > before) kept = out.size();
  }
  out.resize(kept);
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

void AppendNumber(std::string& out, int n) {
  char buf[12];
  out.append(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, n).ptr - buf));
}

struct Writer {
  std::string out;
  void Line(int level, std::string_view tag, std::string_view value = {}) { AppendTextLine(out, level, tag, value); }
  void Record(std::string_view xref, std::string_view tag) {
    out += "0 @";
    out += xref;
    out += "@ ";
    out += tag;
    out += '\n';
  }
  void Pointer(int level, std::string_view tag, char kind, int number) {
    out += static_cast<char>('0' + level);
    out += ' ';
    out += tag;
    out += " @";
    out += kind;
    AppendNumber(out, number);
    out += "@\n";
  }
  // An event with its date and place, when some part of them is known.
  // `always` writes "tag Y" for an event with nothing known. The date is
  // `written` where that is given, else the stored one.
  void Event(std::string_view tag, StoredDate date, std::string_view place, bool always, const std::string& written) {
    std::string when = written.empty() ? GedcomDate(date) : written;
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
  std::vector<int> children;
};

// A person's note line, in UTF-8.
struct NoteLine {
  std::string text;
  bool asDate = false;  // written as an event's date instead
};

char SexOf(const FamilyRecords& f, int id) { return id > 0 ? f.persons[static_cast<size_t>(id - 1)].Sex[0] : ' '; }

// Husband and wife in the roles their sexes give; true when swapped.
bool PutInRoles(const FamilyRecords& f, int& husband, int& wife) {
  char h = SexOf(f, husband), w = SexOf(f, wife);
  if ((h == 'F' && w != 'F') || (w == 'M' && h != 'M')) {
    std::swap(husband, wife);
    return true;
  }
  return false;
}

// A couple's pair of Ids as one key for a hash map.
struct CoupleHash {
  size_t operator()(const std::pair<int, int>& c) const {
    return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(c.first)) << 32) |
                                 static_cast<uint32_t>(c.second));
  }
};
using CoupleMap = std::unordered_map<std::pair<int, int>, size_t, CoupleHash>;

class Exporter {
 public:
  Exporter(const FamilyRecords& f, ExportSummary& sum) : f_(f), sum_(sum) {}

  std::string Run(const ExportHeader& header) {
    // Room for a typical person and family, so the text is seldom moved.
    w_.out.reserve(f_.persons.size() * 320 + f_.marriages.size() * 120 + 4096);
    FindDeleted();
    BuildFamilies();
    WriteHeader(header);
    for (size_t i = 0; i < f_.persons.size(); ++i)
      if (!deleted_[i + 1]) WritePerson(f_.persons[i]);
    for (size_t k = 0; k < families_.size(); ++k) WriteFamily(k);
    w_.out += "0 TRLR\n";
    return std::move(w_.out);
  }

 private:
  int PersonCount() const { return static_cast<int>(f_.persons.size()); }

  // An event's place, in a buffer kept for the next one.
  std::string_view Place(const std::string& city, const std::string& county, const std::string& state) {
    PlaceText(place_, city, county, state);
    return place_;
  }

  void FindDeleted() {
    std::vector<bool> named(f_.persons.size() + 1, false);
    const auto name = [&](int id) {
      if (id > 0 && id <= PersonCount()) named[static_cast<size_t>(id)] = true;
    };
    for (const MarriageRecord& m : f_.marriages) name(m.HusbandId), name(m.WifeId);
    for (const DivorceRecord& d : f_.divorces) name(d.HusbandId), name(d.WifeId);
    deleted_.assign(f_.persons.size() + 1, false);
    for (size_t i = 0; i < f_.persons.size(); ++i) {
      const PersonRecord& p = f_.persons[i];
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
    CoupleMap couples;
    couples.reserve(f_.marriages.size());
    std::vector<bool> divorceUsed(f_.divorces.size() + 1, false);
    for (size_t i = 0; i < f_.marriages.size(); ++i) {
      const MarriageRecord& m = f_.marriages[i];
      Family fam;
      fam.marriage = static_cast<int>(i + 1);
      fam.number = static_cast<int>(families_.size() + 1);
      fam.husband = Link(m.HusbandId);
      fam.wife = Link(m.WifeId);
      if (!fam.husband && !fam.wife) {
        // A FAM of nobody holds nothing that another program can read.
        ++sum_.emptyMarriages;
        if (m.DivorceNumber > 0 && m.DivorceNumber <= static_cast<int>(f_.divorces.size()))
          divorceUsed[static_cast<size_t>(m.DivorceNumber)] = true;
        continue;
      }
      if (PutInRoles(f_, fam.husband, fam.wife)) ++sum_.swappedCouples;
      if (fam.husband && fam.wife) couples.emplace(std::pair<int, int>(std::minmax(fam.husband, fam.wife)), families_.size());
      int d = m.DivorceNumber;
      if (d < 0 || d > static_cast<int>(f_.divorces.size())) {
        ++sum_.outsideLinks;
      } else if (d > 0) {
        divorceUsed[static_cast<size_t>(d)] = true;
      }
      families_.push_back(fam);
    }
    for (size_t d = 1; d < divorceUsed.size(); ++d)
      if (!divorceUsed[d]) ++sum_.divorcesLeftOut;

    CoupleMap parents;
    parents.reserve(f_.persons.size() / 2);
    famc_.assign(f_.persons.size() + 1, -1);
    for (size_t i = 0; i < f_.persons.size(); ++i) {
      if (deleted_[i + 1]) continue;
      int father = Link(f_.persons[i].FatherId), mother = Link(f_.persons[i].MotherId);
      if (!father && !mother) continue;
      // Parents are taken as the couple of their FAM record: a lone father
      // and a lone mother of the same person are one family.
      int husband = father, wife = mother;
      bool swapped = PutInRoles(f_, husband, wife);
      std::pair<int, int> key =
          husband && wife ? std::pair<int, int>(std::minmax(husband, wife)) : std::make_pair(husband, wife);
      size_t k;
      if (auto it = couples.find(key); husband && wife && it != couples.end()) {
        k = it->second;
      } else if (auto pit = parents.find(key); pit != parents.end()) {
        k = pit->second;
      } else {
        Family fam;
        fam.husband = husband;
        fam.wife = wife;
        fam.number = ++sum_.parentFamilies;
        if (swapped) ++sum_.swappedCouples;
        k = families_.size();
        parents.emplace(key, k);
        families_.push_back(fam);
      }
      families_[k].children.push_back(static_cast<int>(i + 1));
      famc_[i + 1] = static_cast<int>(k);
    }
    fams_.assign(f_.persons.size() + 1, {});
    for (size_t k = 0; k < families_.size(); ++k) {
      if (families_[k].husband) fams_[static_cast<size_t>(families_[k].husband)].push_back(static_cast<int>(k));
      if (families_[k].wife && families_[k].wife != families_[k].husband)
        fams_[static_cast<size_t>(families_[k].wife)].push_back(static_cast<int>(k));
    }
  }

  void FamilyPointer(int level, std::string_view tag, size_t k) {
    const Family& fam = families_[k];
    w_.Pointer(level, tag, fam.marriage ? 'F' : 'P', fam.number);
  }

  void WriteHeader(const ExportHeader& h) {
    w_.out += "0 HEAD\n";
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
    w_.out += "1 SUBM @SUBM@\n";
    w_.Line(1, "GEDC");
    w_.Line(2, "VERS", "5.5.1");
    w_.Line(2, "FORM", "LINEAGE-LINKED");
    w_.Line(1, "CHAR", "UTF-8");
    w_.Line(1, "PLAC");
    w_.Line(2, "FORM", kPlaceForm);
    w_.Line(1, "NOTE", kTagNote);
    w_.Record("SUBM", "SUBM");
    w_.Line(1, "NAME", "KITHLY");
  }

  void WritePerson(const PersonRecord& p) {
    w_.out += "0 @I";
    AppendNumber(w_.out, p.Id);
    w_.out += "@ INDI\n";
    std::string given = Trimmed(p.GivenNames), surname = Trimmed(p.Surname);
    if (!given.empty() || !surname.empty()) {
      std::string name = given;
      if (!given.empty()) name += ' ';
      name += "/" + surname + "/";
      w_.Line(1, "NAME", name);
      if (!given.empty()) w_.Line(2, "GIVN", given);
      if (!surname.empty()) w_.Line(2, "SURN", surname);
    }
    char sex = p.Sex[0];
    if (sex == 'M' || sex == 'F') {
      w_.Line(1, "SEX", std::string(1, sex));
    } else if (sex != ' ' && sex != '\0') {
      w_.Line(1, "SEX", "U");
    }
    ReadNotes(p);
    const StoredDate birth{p.BirthMonth, p.BirthDay, p.BirthYear};
    w_.Event("BIRT", birth, Place(p.BirthCity, p.BirthCounty, p.BirthState), false, WrittenDate("Birth", birth));
    int d = p.DeathRecordNumber;
    if (d < 0 || d > static_cast<int>(f_.deaths.size())) {
      ++sum_.outsideLinks;
    } else if (d > 0) {
      const DeathRecord& r = f_.deaths[static_cast<size_t>(d - 1)];
      const StoredDate death{r.DeathMonth, r.DeathDay, r.DeathYear}, burial{r.BurialMonth, r.BurialDay, r.BurialYear};
      w_.Event("DEAT", death, Place(r.DeathCity, r.DeathCounty, r.DeathState), false, WrittenDate("Death", death));
      w_.Event("BURI", burial, Place(r.BurialCity, r.BurialCounty, r.BurialState), false,
               WrittenDate("Burial", burial));
    }
    FindWrittenFamilyDates(p.Id);
    if (famc_[static_cast<size_t>(p.Id)] >= 0) FamilyPointer(1, "FAMC", static_cast<size_t>(famc_[static_cast<size_t>(p.Id)]));
    for (int k : fams_[static_cast<size_t>(p.Id)]) FamilyPointer(1, "FAMS", static_cast<size_t>(k));
    w_.Line(1, "REFN", std::to_string(p.Id));
    if (!IsBlankText(p.Code)) w_.Line(1, "_CODE", Trimmed(p.Code));
    if (!IsBlankText(p.Status)) w_.Line(1, "_STAT", Trimmed(p.Status));
    WriteNotes();
  }

  // The person's note lines as UTF-8, each to be written unless it is a
  // date as written that an event's DATE carries instead.
  void ReadNotes(const PersonRecord& p) {
    notes_.clear();
    const NoteChainEnd end = WalkNoteChain(p.FirstNote, static_cast<int>(f_.notes.size()), [&](int n) {
      const NoteRecord& r = f_.notes[static_cast<size_t>(n - 1)];
      std::string& text = notes_.emplace_back().text;
      AppendCp437AsUtf8(text, TrimRight(r.NoteText));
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
    for (int k : fams_[static_cast<size_t>(id)]) {
      const Family& fam = families_[static_cast<size_t>(k)];
      if (!fam.marriage) continue;
      const MarriageRecord& m = f_.marriages[static_cast<size_t>(fam.marriage - 1)];
      Take(writtenMarriage_, k, "Marriage", {m.MarriageMonth, m.MarriageDay, m.MarriageYear});
      if (m.DivorceNumber > 0 && m.DivorceNumber <= static_cast<int>(f_.divorces.size())) {
        const DivorceRecord& v = f_.divorces[static_cast<size_t>(m.DivorceNumber - 1)];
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
        AppendTextLine(w_.out, 2, "CONT", n.text, 2);
      }
      first = false;
      ++sum_.noteLines;
    }
  }

  void WriteFamily(size_t k) {
    const Family& fam = families_[k];
    w_.Record((fam.marriage ? "F" : "P") + std::to_string(fam.number), "FAM");
    if (fam.husband) w_.Pointer(1, "HUSB", 'I', fam.husband);
    if (fam.wife) w_.Pointer(1, "WIFE", 'I', fam.wife);
    if (fam.marriage) {
      const MarriageRecord& m = f_.marriages[static_cast<size_t>(fam.marriage - 1)];
      ++sum_.marriages;
      w_.Event("MARR", {m.MarriageMonth, m.MarriageDay, m.MarriageYear},
               Place(m.MarriageCity, m.MarriageCounty, m.MarriageState), true, Written(writtenMarriage_, k));
      if (m.DivorceNumber > 0 && m.DivorceNumber <= static_cast<int>(f_.divorces.size())) {
        const DivorceRecord& d = f_.divorces[static_cast<size_t>(m.DivorceNumber - 1)];
        ++sum_.divorces;
        w_.Event("DIV", {d.DivorceMonth, d.DivorceDay, d.DivorceYear},
                 Place(d.DivorceCity, d.DivorceCounty, d.DivorceState), true, Written(writtenDivorce_, k));
      }
    }
    for (int c : fam.children) w_.Pointer(1, "CHIL", 'I', c);
  }

  static std::string Written(const std::map<int, std::string>& written, size_t k) {
    auto it = written.find(static_cast<int>(k));
    return it == written.end() ? std::string() : it->second;
  }

  const FamilyRecords& f_;
  ExportSummary& sum_;
  Writer w_;
  std::vector<NoteLine> notes_;  // of the person being written
  std::string place_;
  std::map<int, std::string> writtenMarriage_, writtenDivorce_;  // by family index
  std::vector<bool> deleted_;  // by person Id
  std::vector<Family> families_;
  std::vector<int> famc_;  // family index by person Id, -1 for none
  std::vector<std::vector<int>> fams_;
};

}  // namespace

void AppendTextLine(std::string& out, int level, std::string_view tag, std::string_view value, int concLevel) {
  // Most values have no @ to double and fit their line: written as they are.
  if (level >= 0 && level < 10 && 2 + tag.size() + 2 + value.size() <= kMaxLine &&
      value.find('@') == std::string_view::npos) {
    AppendNumber(out, level);
    out += ' ';
    out += tag;
    if (!value.empty()) {
      out += ' ';
      out += value;
    }
    out += '\n';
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

std::string ExportGedcom(const FamilyRecords& family, const ExportHeader& header, ExportSummary& summary) {
  summary = ExportSummary{};
  return Exporter(family, summary).Run(header);
}

}  // namespace kithly::gedcom
