/*
 * Builds a made-up family in memory and writes it out as a family's set of record files. Persons
 * come first, since notes, marriages and divorces point back to them by number; every such number
 * is 1-based, so record n sits at index n - 1 of its vector. The links are completed in memory
 * before the lists are written, and the indexes are built after that. One generator feeds every
 * choice in turn, so adding, dropping or moving a single draw changes all the data made after it.
 */
#include "bench/family_generator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/file_system.h"
#include "platform/record_file.h"
#include "store/child_index.h"
#include "store/person_index.h"
#include "store/store.h"

namespace kithly::bench {

// Does not return, which lets the generator call the file and store functions without checking for
// failure after each one.
void AbortingErrorSink::HandleRuntimeError(int code) {
  std::fprintf(stderr, "file error %d\n", code);
  std::abort();
}

namespace {

// A fixed-seed generator of its own, so every platform makes the same family.
class Rng {
 public:
  // An xorshift step on 64 bits of state, of which the upper half is handed out.
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 32);
  }
  // Gives 0 to n - 1. When n is zero or negative it gives 0 and takes no draw, so the sequence
  // does not move on.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  // Both ends are included: Between(18, 40) is 18 + Below(23), at most 40.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  // Below(100) gives 0 to 99, so 0 percent never holds and 100 always does. A draw is used up
  // either way.
  bool Chance(int percent) { return Below(100) < percent; }
  template <size_t N>
  const char* Pick(const std::array<const char*, N>& a) { return a[static_cast<size_t>(Below(static_cast<int>(N)))]; }

 private:
  // Must not be zero: shifts and exclusive-ors of zero stay zero, and every draw would then be 0.
  uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

constexpr std::array<const char*, 48> kSurnames = {
    "ABBOTT",  "ADAMS",    "ALLEN",     "BAKER",    "BARNES",  "BELL",     "BROOKS",  "CAMPBELL",
    "CARTER",  "CLARK",    "COLLINS",   "COOK",     "COOPER",  "DAVIS",    "EDWARDS", "EVANS",
    "FISHER",  "FOSTER",   "GRAY",      "GREEN",    "HALL",    "HARRIS",   "HILL",    "HUGHES",
    "JACKSON", "JOHNSON",  "KELLY",     "KING",     "LEWIS",   "MARTIN",   "MILLER",  "MITCHELL",
    "MOORE",   "MORGAN",   "MURPHY",    "NELSON",   "PARKER",  "PRICE",    "REED",    "ROGERS",
    "SMITH",   "STEWART",  "TAYLOR",    "TURNER",   "WALKER",  "WARD",     "WRIGHT",  "YOUNG"};
constexpr std::array<const char*, 24> kMaleNames = {
    "JOHN",   "WILLIAM", "JAMES",   "GEORGE", "CHARLES", "THOMAS", "HENRY",  "JOSEPH",
    "SAMUEL", "DAVID",   "ROBERT",  "EDWARD", "FRANK",   "WALTER", "ALBERT", "ARTHUR",
    "PETER",  "DANIEL",  "MICHAEL", "PAUL",   "ISAAC",   "JACOB",  "OSCAR",  "HARRY LEE"};
constexpr std::array<const char*, 24> kFemaleNames = {
    "MARY",  "ANNA",     "ELIZABETH", "SARAH",    "MARGARET", "EMMA",   "MARTHA", "ALICE",
    "CLARA", "HELEN",    "RUTH",      "LOUISE",   "GRACE",    "EDITH",  "ROSE",   "JANE",
    "ELLEN", "CATHERINE", "SUSAN",    "HANNAH",   "LUCY",     "IDA",    "NORA",   "MARY ANN"};
constexpr std::array<const char*, 12> kCities = {"SPRINGFLD", "MILLTOWN",  "RIVERSIDE", "OAKDALE",
                                                  "FAIRVIEW",  "GREENVILE", "BRISTOL",   "MADISON",
                                                  "CLINTON",   "SALEM",     "FRANKLIN",  "GEORGETOWN"};
constexpr std::array<const char*, 8> kCounties = {"WASHINGTON", "JEFFERSON", "FRANKLIN", "LINCOLN",
                                                   "JACKSON",    "MONROE",    "MARION",   "UNION"};
constexpr std::array<const char*, 8> kStates = {"OHIO",  "INDIANA", "ILLINOIS", "KENTUCKY",
                                                 "IOWA", "VIRGINIA", "ENGLAND", "GERMANY"};
constexpr std::array<const char*, 8> kNoteTexts = {
    "Farmer all his life.",          "Served in the county militia.",   "Moved west with the family.",
    "Baptised in the parish church.", "Named in the will of an uncle.", "Kept the general store.",
    "Letters kept by the family.",   "Buried in the old churchyard."};

// Persons born in the first years of the family have no known parents.
constexpr int kFounders = 200;
// Parents are picked among the most recent persons of their sex.
constexpr int kParentWindow = 1500;

// Lays the encoded records end to end, R::Length bytes apart, and writes them in one call starting
// at record 1. The place in the vector thus fixes the record number.
template <class R>
void WriteRecords(RecordFile& f, const std::vector<R>& records) {
  std::vector<uint8_t> bytes(records.size() * R::Length);
  for (size_t i = 0; i < records.size(); ++i) {
    auto b = Encode(records[i]);
    std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i * R::Length));
  }
  // An empty list has no range to write, so its file is left as it was opened.
  if (!records.empty()) f.WriteRange(1, static_cast<int>(records.size()), bytes.data());
}

// A month of 0 forces a day of 0 and skips the day's draws. Days stop at 28 so that they exist in
// every month. A year of 0 is stored as it is and may still come with a month and day.
void SetDate(Rng& rng, int16_t& month, int16_t& day, int16_t& year, int y) {
  year = static_cast<int16_t>(y);
  month = static_cast<int16_t>(rng.Chance(5) ? 0 : rng.Between(1, 12));
  day = static_cast<int16_t>(month == 0 || rng.Chance(5) ? 0 : rng.Between(1, 28));
}

// The three parts are drawn independently, so a city need not lie in its county or state.
void SetPlace(Rng& rng, std::string& city, std::string& county, std::string& state) {
  city = Fit(rng.Pick(kCities), 10);
  county = Fit(rng.Pick(kCounties), 10);
  state = Fit(rng.Pick(kStates), 10);
}

// Returns 0, meaning no parent, for an empty list. With 2000 ids the window is 1500, so the index
// runs from 1999 down to 500.
int PickRecent(Rng& rng, const std::vector<int>& ids) {
  if (ids.empty()) return 0;
  int window = std::min<int>(static_cast<int>(ids.size()), kParentWindow);
  return ids[ids.size() - 1 - static_cast<size_t>(rng.Below(window))];
}

// Adds the family to the directory's family list unless it is already there.
void ListFamily(FileSystem& fs, ErrorSink& errors, const std::string& familyName) {
  RecordFile names(fs, errors, "KITHLY.NAM", FamilyNameRecord::Length);
  // Fitted before the search, so the comparison uses the same form that would be stored.
  FamilyNameRecord want{Fit(familyName, 15)};
  int count = static_cast<int>(names.Records());
  for (int k = 1; k <= count; ++k) {
    FamilyNameRecord r;
    ReadRecord(names, k, r);
    if (r.Name == want.Name) return;
  }
  WriteRecord(names, count + 1, want);
  names.Close();
}

}  // namespace

void GenerateFamily(const std::string& dir, const std::string& familyName, const FamilyShape& shape) {
  // Record numbers and counts are stored as int16_t, which ends at 32767. Negative sizes become 0,
  // and divorces cannot outnumber marriages.
  const int personCount = std::clamp(shape.persons, 0, 32765);
  const int marriageCount = std::clamp(shape.marriages, 0, 32765);
  const int divorceCount = std::clamp(shape.divorces, 0, marriageCount);

  PosixFileSystem fs(dir);
  AbortingErrorSink errors;
  Store s(fs, errors);
  std::string base;
  for (char c : familyName)
    if (c != ' ') base += c;
  // File names use the name without spaces, cut to 8 characters: "THE MILLER FAMILY" gives
  // "THEMILLE". The family list gets the name as passed in.
  s.FamilyName = base.substr(0, 8);
  OpenFamilyFiles(s);
  // Starts each file afresh, so a smaller family generated under the same name does not begin on
  // top of the earlier one's records.
  s.files->ForEach([](RecordFile& f) {
    f.Remove();
    f.Open();
  });

  Rng rng;
  std::vector<PersonRecord> persons(static_cast<size_t>(personCount));
  std::vector<DeathRecord> deaths(static_cast<size_t>(personCount));
  std::vector<int> males, females;
  // A person joins males or females only at the end of the pass. Parents therefore have lower ids
  // than their children, their birth years are already set, and no one can be their own ancestor.
  for (int i = 1; i <= personCount; ++i) {
    PersonRecord& p = persons[static_cast<size_t>(i - 1)];
    p.Id = static_cast<int16_t>(i);
    bool male = rng.Chance(50);
    p.Sex = male ? "M" : "F";
    int father = 0, mother = 0;
    if (i > kFounders) {
      if (rng.Chance(shape.fatherPercent)) father = PickRecent(rng, males);
      if (rng.Chance(shape.motherPercent)) mother = PickRecent(rng, females);
    }
    p.FatherId = static_cast<int16_t>(father);
    p.MotherId = static_cast<int16_t>(mother);
    int parentYear = 0;
    if (father > 0) parentYear = persons[static_cast<size_t>(father - 1)].BirthYear;
    if (mother > 0) parentYear = std::max<int>(parentYear, persons[static_cast<size_t>(mother - 1)].BirthYear);
    // The younger parent decides: years 1790 and 1800 give a birth from 1818 to 1840. A parent of
    // unknown year counts as 0; if neither year is known, the person is dated like a founder. Near
    // the 2020 cap the gap to the parent can be shorter than 18 years.
    int year = parentYear > 0 ? std::min(parentYear + rng.Between(18, 40), 2020) : rng.Between(1740, 1800);
    if (rng.Chance(3)) year = 0;  // birth year unknown
    SetDate(rng, p.BirthMonth, p.BirthDay, p.BirthYear, year);
    // nullptr means the father's surname is taken. It is chosen only when father > 0, which keeps
    // the index father - 1 on the next line valid.
    const char* surname = father > 0 && rng.Chance(95) ? nullptr : rng.Pick(kSurnames);
    p.Surname = surname ? Fit(surname, 15) : persons[static_cast<size_t>(father - 1)].Surname;
    p.GivenNames = Fit(male ? rng.Pick(kMaleNames) : rng.Pick(kFemaleNames), 15);
    p.Code = rng.Chance(10) ? std::string(1, static_cast<char>('A' + rng.Below(4))) : " ";
    SetPlace(rng, p.BirthCity, p.BirthCounty, p.BirthState);
    // Each person owns the death record of the same number, filled in or not.
    p.DeathRecordNumber = static_cast<int16_t>(i);
    (male ? males : females).push_back(i);

    DeathRecord& d = deaths[static_cast<size_t>(i - 1)];
    d.PersonId = static_cast<int16_t>(i);
    // Unknown birth years and births from 1930 on get no death, so the latest possible death year
    // is 1929 + 90 = 2019.
    if (year > 0 && year < 1930 && rng.Chance(85)) {
      int died = year + rng.Between(1, 90);
      SetDate(rng, d.DeathMonth, d.DeathDay, d.DeathYear, died);
      SetPlace(rng, d.DeathCity, d.DeathCounty, d.DeathState);
      if (rng.Chance(70)) {
        SetDate(rng, d.BurialMonth, d.BurialDay, d.BurialYear, died);
        SetPlace(rng, d.BurialCity, d.BurialCounty, d.BurialState);
      }
    }
  }

  // Note lines: one or two lines for every seventh person, then a later
  // line for every twenty-first, appended at the end of the file as the
  // notes editor does.
  std::vector<NoteRecord> notes;
  // Indexed by person id, with slot 0 unused. Holds the record number of the person's latest note
  // line, or 0 while there is none.
  std::vector<int> lastLine(static_cast<size_t>(personCount) + 1, 0);
  // Appends a line to the owner's doubly linked chain. If person 7 gets records 1 and 2, FirstNote
  // is 1, record 1 has NextNote 2, and record 2 has PrevNote 1 and LineNumber 2.
  auto addLine = [&](int owner) {
    NoteRecord n;
    n.OwnerId = static_cast<int16_t>(owner);
    int prev = lastLine[static_cast<size_t>(owner)];
    n.LineNumber = static_cast<int16_t>(prev == 0 ? 1 : notes[static_cast<size_t>(prev - 1)].LineNumber + 1);
    n.NoteText = Fit(rng.Pick(kNoteTexts), 73);
    n.PrevNote = static_cast<int16_t>(prev);
    notes.push_back(n);
    int at = static_cast<int>(notes.size());
    if (prev == 0)
      persons[static_cast<size_t>(owner - 1)].FirstNote = static_cast<int16_t>(at);
    else
      notes[static_cast<size_t>(prev - 1)].NextNote = static_cast<int16_t>(at);
    lastLine[static_cast<size_t>(owner)] = at;
  };
  // The limits keep note numbers within int16_t and leave room for the second pass. At 32765
  // persons the two passes make at most 9360 + 1560 = 10920 lines, so the limits matter only if
  // the steps or the person limit change.
  for (int i = 7; i <= personCount && notes.size() < 32000; i += 7) {
    addLine(i);
    if (rng.Chance(50)) addLine(i);
  }
  for (int i = 21; i <= personCount && notes.size() < 32765; i += 21) addLine(i);

  // Marriages between a man and a woman of about the same age.
  std::vector<MarriageRecord> marriages;
  for (int m = 1; m <= marriageCount && !males.empty() && !females.empty(); ++m) {
    MarriageRecord r;
    r.MarriageNumber = static_cast<int16_t>(m);
    size_t h = static_cast<size_t>(rng.Below(static_cast<int>(males.size())));
    // Scales the man's position to the women's list, then moves up to 19 places on. With 100 men
    // and 80 women, h = 50 gives 40 to 59, and the last index, 79, is the ceiling. Nothing stops a
    // person from being picked for several marriages.
    size_t w = std::min(females.size() - 1, h * females.size() / males.size() + static_cast<size_t>(rng.Below(20)));
    r.HusbandId = static_cast<int16_t>(males[h]);
    r.WifeId = static_cast<int16_t>(females[w]);
    int born = std::max<int>(persons[static_cast<size_t>(r.HusbandId - 1)].BirthYear,
                             persons[static_cast<size_t>(r.WifeId - 1)].BirthYear);
    SetDate(rng, r.MarriageMonth, r.MarriageDay, r.MarriageYear, born > 0 ? born + rng.Between(18, 30) : 0);
    SetPlace(rng, r.MarriageCity, r.MarriageCounty, r.MarriageState);
    marriages.push_back(r);
  }

  // Divorces, spread evenly over the marriages.
  std::vector<DivorceRecord> divorces;
  int madeMarriages = static_cast<int>(marriages.size());
  for (int d = 1; d <= divorceCount && d <= madeMarriages; ++d) {
    // Dividing by divorceCount + 1 keeps the index below madeMarriages, and no marriage is hit
    // twice. With 12000 marriages and 3000 divorces, the first falls on index 3 and the last on
    // 11996.
    MarriageRecord& m = marriages[static_cast<size_t>((static_cast<int64_t>(d) * madeMarriages) / (divorceCount + 1))];
    DivorceRecord r;
    r.DivorceNumber = static_cast<int16_t>(d);
    r.HusbandId = m.HusbandId;
    r.WifeId = m.WifeId;
    SetDate(rng, r.DivorceMonth, r.DivorceDay, r.DivorceYear, m.MarriageYear > 0 ? m.MarriageYear + rng.Between(2, 15) : 0);
    SetPlace(rng, r.DivorceCity, r.DivorceCounty, r.DivorceState);
    m.DivorceNumber = r.DivorceNumber;
    divorces.push_back(r);
  }

  // Must follow the loops above: adding notes sets FirstNote in persons, and adding divorces sets
  // DivorceNumber in marriages.
  WriteRecords(s.files->PER, persons);
  WriteRecords(s.files->DET, deaths);
  WriteRecords(s.files->NOT, notes);
  WriteRecords(s.files->MAR, marriages);
  WriteRecords(s.files->DIV, divorces);

  s.Counts = CountsRecord{};
  s.Counts.PersonCount = static_cast<int16_t>(persons.size());
  s.Counts.NoteCount = static_cast<int16_t>(notes.size());
  s.Counts.MarriageCount = static_cast<int16_t>(marriages.size());
  s.Counts.DivorceCount = static_cast<int16_t>(divorces.size());
  s.Counts.DeathCount = static_cast<int16_t>(deaths.size());
  WriteCounts(s);
  s.Settings = SettingsRecord{};
  s.Settings.PageBreakLines = 56;
  WriteSettings(s);

  // The builders are given only the store, not the vectors, so the records and counts have to be
  // written first.
  BuildPersonIndex(s);
  BuildChildIndex(s);
  s.Sort = SortRecord{};
  s.Sort.ChildIndexCurrent = 1;
  s.Sort.PersonIndexCurrent = 1;
  WriteSort(s);
  CloseFamilyFiles(s);

  // Comes last, so a run that aborts earlier does not add the name to the list.
  ListFamily(fs, errors, familyName);
}

}  // namespace kithly::bench
