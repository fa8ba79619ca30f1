// export_families OUTDIR [FAMILIES]
// Writes the GEDCOM export of the full-size generated family, as the export
// command loads it from its files, and of FAMILIES (default 40) random
// families made in memory: texts of any byte (blanks, NULs, @, letters
// above ASCII, control bytes), dates of any numbers, links inside, outside
// and to deleted persons, note chains that run out of the file or loop, and
// note lines of dates as written, some of them matching their events. Each
// export goes into a file of its own in OUTDIR, its summary counts first.
// Two builds' outputs compared file by file (diff -r) show whether a change
// altered an exported byte.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/family_generator.h"
#include "gedcom/export.h"
#include "store/family_save.h"

namespace kithly::bench {
namespace {

class Random {
 public:
  explicit Random(uint32_t seed) : rng_(seed) {}
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Between(1, 100) <= percent; }

  // A byte of a text: mostly letters and blanks, sometimes anything.
  char Byte() {
    static constexpr std::string_view kCommon = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz .,'-";
    switch (Between(0, 19)) {
      case 0: return static_cast<char>(Between(0x80, 0xFF));
      case 1: return '@';
      case 2: return static_cast<char>(Between(0, 31));
      case 3: return ' ';
      default: return kCommon[static_cast<size_t>(Between(0, static_cast<int>(kCommon.size()) - 1))];
    }
  }
  // A field of `width`: blank, a word padded with blanks, or bytes of all
  // kinds, with leading and trailing blanks or NULs now and then.
  std::string Text(size_t width) {
    std::string s(width, ' ');
    switch (Between(0, 5)) {
      case 0: return s;
      case 1: std::fill(s.begin(), s.end(), '\0'); return s;
      default: break;
    }
    const size_t from = Chance(20) ? static_cast<size_t>(Between(0, static_cast<int>(width) - 1)) : 0;
    const size_t to = static_cast<size_t>(Between(static_cast<int>(from), static_cast<int>(width)));
    for (size_t k = from; k < to; ++k) s[k] = Byte();
    if (Chance(10)) std::fill(s.begin() + static_cast<std::ptrdiff_t>(to), s.end(), '\0');
    return s;
  }
  // A field of letters above ASCII and @s, which a line may have to split.
  std::string Dense(size_t width) {
    std::string s(width, ' ');
    for (char& c : s) c = Chance(30) ? '@' : static_cast<char>(Between(0x80, 0xFF));
    return s;
  }
  int16_t Link(int records) {
    switch (Between(0, 9)) {
      case 0: return static_cast<int16_t>(Between(-3, 0));
      case 1: return static_cast<int16_t>(Between(records, records + 3));
      case 2:
      case 3: return 0;
      default: return static_cast<int16_t>(Between(records > 0 ? 1 : 0, records));
    }
  }
  void Date(int16_t& month, int16_t& day, int16_t& year) {
    if (Chance(25)) {
      month = day = year = 0;
      return;
    }
    month = static_cast<int16_t>(Chance(90) ? Between(0, 12) : Between(-2, 15));
    day = static_cast<int16_t>(Chance(90) ? Between(0, 31) : Between(-2, 40));
    year = static_cast<int16_t>(Chance(90) ? Between(1500, 2030) : Between(-5, 120));
  }

 private:
  std::mt19937 rng_;
};

std::string Fitted(const std::string& s, size_t width) {
  std::string r = s.substr(0, width);
  r.resize(width, ' ');
  return r;
}

// A note line about an event's date as written, for that date or another.
std::string AsWrittenLine(Random& r, const char* event, int16_t month, int16_t day, int16_t year) {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  if (r.Chance(15)) year = static_cast<int16_t>(year + 1);
  std::string date;
  if (day > 0 && month >= 1 && month <= 12) date = std::to_string(day) + " ";
  if (month >= 1 && month <= 12) date += std::string(kMonths[month - 1]) + (r.Chance(30) ? "  " : " ");
  date += std::to_string(year);
  switch (r.Between(0, 5)) {
    case 0: date = "ABT " + date; break;
    case 1: date = "bef  " + date; break;
    case 2: date = "Est " + date; break;
    case 3: date = "@#DJULIAN@ " + date; break;
    case 4: date += " (as told)"; break;
    default: break;
  }
  return std::string(event) + " date as written: " + date;
}

FamilyRecords RandomFamily(Random& r) {
  FamilyRecords f;
  const int persons = r.Between(0, 2500);
  const int deaths = r.Between(0, persons);
  const int marriages = r.Between(0, persons / 2 + 1);
  const int divorces = r.Between(0, marriages / 2 + 1);
  f.persons.resize(static_cast<size_t>(persons));
  f.deaths.resize(static_cast<size_t>(deaths));
  f.marriages.resize(static_cast<size_t>(marriages));
  f.divorces.resize(static_cast<size_t>(divorces));
  static constexpr std::string_view kSexes = "MFMFMF U\0xmf";
  for (int i = 0; i < persons; ++i) {
    PersonRecord& p = f.persons[static_cast<size_t>(i)];
    p.Id = static_cast<int16_t>(i + 1);
    if (r.Chance(8)) continue;  // deleted, unless a marriage names it
    p.Surname = r.Text(15);
    p.GivenNames = r.Text(15);
    p.Code = r.Chance(70) ? " " : r.Text(1);
    p.Status = r.Chance(70) ? " " : r.Text(1);
    p.Sex = std::string(1, kSexes[static_cast<size_t>(r.Between(0, static_cast<int>(kSexes.size()) - 1))]);
    r.Date(p.BirthMonth, p.BirthDay, p.BirthYear);
    p.BirthCity = r.Text(10);
    p.BirthCounty = r.Text(10);
    p.BirthState = r.Text(10);
    if (r.Chance(60)) p.FatherId = r.Link(persons);
    if (r.Chance(60)) p.MotherId = r.Link(persons);
    if (r.Chance(40)) p.DeathRecordNumber = r.Link(deaths);
  }
  for (DeathRecord& d : f.deaths) {
    r.Date(d.DeathMonth, d.DeathDay, d.DeathYear);
    r.Date(d.BurialMonth, d.BurialDay, d.BurialYear);
    d.DeathCity = r.Text(10), d.DeathCounty = r.Text(10), d.DeathState = r.Text(10);
    d.BurialCity = r.Text(10), d.BurialCounty = r.Text(10), d.BurialState = r.Text(10);
  }
  for (MarriageRecord& m : f.marriages) {
    m.HusbandId = r.Link(persons);
    m.WifeId = r.Chance(10) ? m.HusbandId : r.Link(persons);
    r.Date(m.MarriageMonth, m.MarriageDay, m.MarriageYear);
    m.MarriageCity = r.Text(10), m.MarriageCounty = r.Text(10), m.MarriageState = r.Text(10);
    if (r.Chance(40)) m.DivorceNumber = r.Link(divorces);
  }
  for (DivorceRecord& d : f.divorces) {
    d.HusbandId = r.Link(persons);
    d.WifeId = r.Link(persons);
    r.Date(d.DivorceMonth, d.DivorceDay, d.DivorceYear);
    d.DivorceCity = r.Text(10), d.DivorceCounty = r.Text(10), d.DivorceState = r.Text(10);
  }
  // Note chains: a few lines for some persons, among them dates as written
  // of the person's own events and of the marriages that name the person.
  for (int i = 0; i < persons; ++i) {
    if (!r.Chance(30)) continue;
    PersonRecord& p = f.persons[static_cast<size_t>(i)];
    std::vector<std::string> lines;
    const int n = r.Between(1, 5);
    for (int k = 0; k < n; ++k) {
      switch (r.Between(0, 6)) {
        case 0: lines.push_back(AsWrittenLine(r, "Birth", p.BirthMonth, p.BirthDay, p.BirthYear)); break;
        case 1:
          if (p.DeathRecordNumber > 0 && p.DeathRecordNumber <= deaths) {
            const DeathRecord& d = f.deaths[static_cast<size_t>(p.DeathRecordNumber - 1)];
            lines.push_back(r.Chance(50) ? AsWrittenLine(r, "Death", d.DeathMonth, d.DeathDay, d.DeathYear)
                                         : AsWrittenLine(r, "Burial", d.BurialMonth, d.BurialDay, d.BurialYear));
          }
          break;
        case 2:
          if (marriages > 0) {
            const MarriageRecord& m = f.marriages[static_cast<size_t>(r.Between(0, marriages - 1))];
            lines.push_back(AsWrittenLine(r, "Marriage", m.MarriageMonth, m.MarriageDay, m.MarriageYear));
          }
          break;
        case 3:
          if (divorces > 0) {
            const DivorceRecord& d = f.divorces[static_cast<size_t>(r.Between(0, divorces - 1))];
            lines.push_back(AsWrittenLine(r, "Divorce", d.DivorceMonth, d.DivorceDay, d.DivorceYear));
          }
          break;
        case 4: lines.push_back(r.Dense(73)); break;
        default: lines.push_back(r.Text(73)); break;
      }
    }
    int prev = 0;
    for (const std::string& line : lines) {
      NoteRecord note;
      note.OwnerId = p.Id;
      note.NoteText = Fitted(line, 73);
      note.PrevNote = static_cast<int16_t>(prev);
      f.notes.push_back(note);
      const int at = static_cast<int>(f.notes.size());
      if (prev == 0) {
        p.FirstNote = static_cast<int16_t>(at);
      } else {
        f.notes[static_cast<size_t>(prev - 1)].NextNote = static_cast<int16_t>(at);
      }
      prev = at;
    }
    // Now and then a chain that loops or runs out of the file.
    if (prev > 0 && r.Chance(5)) f.notes[static_cast<size_t>(prev - 1)].NextNote = r.Link(static_cast<int>(f.notes.size()));
  }
  // Marriages naming the same couple, and the same couple as parents.
  for (int k = 0; k + 1 < marriages; k += 17) f.marriages[static_cast<size_t>(k + 1)] = f.marriages[static_cast<size_t>(k)];
  for (int i = 0; i < persons && marriages > 0; i += 5) {
    const MarriageRecord& m = f.marriages[static_cast<size_t>(r.Between(0, marriages - 1))];
    PersonRecord& p = f.persons[static_cast<size_t>(i)];
    p.FatherId = r.Chance(50) ? m.HusbandId : m.WifeId;
    p.MotherId = r.Chance(50) ? m.WifeId : m.HusbandId;
  }
  return f;
}

void Export(const std::string& path, const FamilyRecords& f) {
  gedcom::ExportSummary s;
  const std::string text = gedcom::ExportGedcom(f, {"3.0", "12-20-2026", "10:30:00"}, s);
  std::ofstream out(path, std::ios::binary);
  out << s.persons << ' ' << s.marriages << ' ' << s.divorces << ' ' << s.noteLines << ' ' << s.parentFamilies << ' '
      << s.swappedCouples << ' ' << s.deletedLinks << ' ' << s.outsideLinks << ' ' << s.divorcesLeftOut << ' '
      << s.emptyMarriages << ' ' << s.datesAsWritten << '\n'
      << text;
}

}  // namespace
}  // namespace kithly::bench

int main(int argc, char** argv) {
  using namespace kithly;
  using namespace kithly::bench;
  if (argc < 2) {
    std::fprintf(stderr, "usage: export_families OUTDIR [FAMILIES]\n");
    return 2;
  }
  const std::string out = argv[1];
  const int families = argc > 2 ? std::atoi(argv[2]) : 40;
  std::filesystem::create_directories(out);
  const std::string dir = out + "/family";
  std::filesystem::create_directories(dir);
  for (const auto& [name, shape] : {std::pair{"FULL", kFullFamily}, std::pair{"CUT", kCutFamily},
                                    std::pair{"SMALL", FamilyShape{700, 300, 80, 60, 55}}}) {
    GenerateFamily(dir, name, shape);
    FamilyRecords f;
    if (!LoadFamily(dir, name, f)) return 1;
    Export(out + "/" + name + ".ged", f);
  }
  std::filesystem::remove_all(dir);
  Random r(20261221);
  for (int i = 1; i <= families; ++i) Export(out + "/RAND" + std::to_string(i) + ".ged", RandomFamily(r));
  std::printf("exported %d families into %s\n", families + 3, out.c_str());
  return 0;
}
