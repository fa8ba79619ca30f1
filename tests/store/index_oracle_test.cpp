// The fast index builds against the plain ones of index_oracle.cpp, over
// many random families: every file of the family, the counts record and the
// record buffers must come out the same, byte for byte.

#include "tests/store/index_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "store/child_index.h"
#include "store/person_index.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

class Random {
 public:
  explicit Random(uint32_t seed) : g_(seed) {}
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(g_() % static_cast<uint32_t>(n)); }
  bool OneIn(int n) { return n > 0 && Below(n) == 0; }
  int16_t Any() { return static_cast<int16_t>(g_()); }
  // Low numbers more often than high ones, so that some come many times.
  int Skewed(int n) { return std::min(Below(n), Below(n)); }

 private:
  std::mt19937 g_;
};

// What a random family is made of.
struct Shape {
  int persons, marriages, divorces;
  int names;    // different names drawn from
  int parents;  // parents and spouses mostly drawn from persons 1..parents
  int dates;    // different dates drawn from
  int damage;   // one link, Id, count or file in `damage` is damaged; 0 for none
};

// A family as the bytes of its files, by extension.
using Files = std::map<std::string, std::string>;

template <class R>
void Append(std::string& file, const R& r) {
  auto b = Encode(r);
  file.append(b.begin(), b.end());
}

struct Date {
  int16_t year, month, day;
};

class FamilyMaker {
 public:
  FamilyMaker(const Shape& shape, uint32_t seed) : sh_(shape), rnd_(seed) {
    for (int k = 0; k < std::max(1, sh_.names); ++k) {
      if (k > 0 && rnd_.OneIn(3)) {
        // A name one byte away from the one before: any of its 30 bytes.
        std::pair<std::string, std::string> n = names_.back();
        const int at = rnd_.Below(30);
        std::string& part = at < 15 ? n.first : n.second;
        part[static_cast<size_t>(at % 15)] = Letter();
        names_.push_back(n);
      } else {
        std::string surname = Fit(Text(rnd_.Below(16)), 15);
        names_.emplace_back(surname, Fit(Text(rnd_.Below(16)), 15));
      }
    }
    const int16_t years[] = {0, 0, 1791, 1792, 1800, 1850, 1850, 1900, 2047, 2048, 255, 256, -1, 32767, -32768};
    for (int k = 0; k < std::max(1, sh_.dates); ++k) {
      Date d{years[rnd_.Below(15)], static_cast<int16_t>(rnd_.Below(13)), static_cast<int16_t>(rnd_.Below(32))};
      if (rnd_.OneIn(8)) d.year = static_cast<int16_t>(1700 + rnd_.Below(400));
      if (rnd_.OneIn(20)) d = Date{rnd_.Any(), rnd_.Any(), rnd_.Any()};
      dates_.push_back(d);
    }
  }

  PersonRecord Person(int id) {
    PersonRecord p;
    p.Id = static_cast<int16_t>(id);
    if (Damaged()) p.Id = rnd_.OneIn(2) ? rnd_.Any() : static_cast<int16_t>(std::max(1, id - 1));
    if (rnd_.OneIn(12)) return p;  // deleted: blank except for its Id
    const auto& name = names_[static_cast<size_t>(rnd_.Skewed(static_cast<int>(names_.size())))];
    p.Surname = name.first;
    p.GivenNames = name.second;
    p.Sex = rnd_.OneIn(2) ? "M" : "F";
    const Date d = AnyDate();
    p.BirthYear = d.year, p.BirthMonth = d.month, p.BirthDay = d.day;
    p.BirthCity = Text(rnd_.Below(11));
    p.FatherId = Link();
    p.MotherId = Link();
    if (rnd_.OneIn(10)) p.MotherId = p.FatherId;
    p.FirstChildEntry = rnd_.OneIn(2) ? 0 : rnd_.Any();  // stale
    p.FirstNote = static_cast<int16_t>(rnd_.Below(50));
    p.Reserved[rnd_.Below(5)] = rnd_.Any();
    p.DeathRecordNumber = static_cast<int16_t>(rnd_.Below(50));
    return p;
  }

  Files Make() {
    Files f;
    for (int i = 1; i <= sh_.persons; ++i) Append(f[".PER"], Person(i));
    for (int i = 1; i <= sh_.marriages; ++i) {
      MarriageRecord m;
      m.MarriageNumber = Damaged() ? rnd_.Any() : static_cast<int16_t>(i);
      m.HusbandId = Link();
      m.WifeId = Link();
      const Date d = AnyDate();
      m.MarriageYear = d.year, m.MarriageMonth = d.month, m.MarriageDay = d.day;
      m.MarriageCity = Text(rnd_.Below(11));
      m.DivorceNumber = static_cast<int16_t>(rnd_.Below(sh_.divorces + 1));
      Append(f[".MAR"], m);
    }
    for (int i = 1; i <= sh_.divorces; ++i) {
      DivorceRecord d;
      d.DivorceNumber = Damaged() ? rnd_.Any() : static_cast<int16_t>(i);
      d.HusbandId = Link();
      d.WifeId = Link();
      const Date date = AnyDate();
      d.DivorceYear = date.year, d.DivorceMonth = date.month, d.DivorceDay = date.day;
      d.DivorceState = Text(rnd_.Below(11));
      Append(f[".DIV"], d);
    }
    for (const char* ext : {".PER", ".MAR", ".DIV"}) {
      std::string& file = f[ext];
      if (Damaged()) file.resize(file.size() - std::min<size_t>(file.size(), static_cast<size_t>(rnd_.Below(200))));
      if (Damaged()) file += Text(rnd_.Below(200));  // records beyond the count, perhaps a part of one
    }
    CountsRecord c{Count(sh_.persons), rnd_.Any(), rnd_.Any(), Count(sh_.marriages), Count(sh_.divorces), rnd_.Any()};
    Append(f[".CNT"], c);
    for (size_t k = 12; k < f[".CNT"].size(); ++k) f[".CNT"][k] = static_cast<char>(rnd_.Below(256));
    f[".IXP"] = Text(rnd_.Below(400));  // what the builds throw away
    f[".IXC"] = Text(rnd_.Below(400));
    return f;
  }

  Random& rnd() { return rnd_; }
  Date AnyDate() { return dates_[static_cast<size_t>(rnd_.Skewed(static_cast<int>(dates_.size())))]; }
  int16_t Link() {
    if (Damaged()) {
      const int16_t beyond = static_cast<int16_t>(sh_.persons + 1 + (rnd_.OneIn(2) ? 0 : rnd_.Below(40)));
      const int16_t bad[] = {beyond, beyond, 32767, -1, static_cast<int16_t>(-1 - rnd_.Below(32767)), -32768};
      return bad[rnd_.Below(6)];
    }
    if (rnd_.OneIn(3)) return 0;
    const int from = std::max(1, std::min(sh_.parents, sh_.persons));
    return static_cast<int16_t>(1 + (rnd_.OneIn(4) ? rnd_.Below(std::max(1, sh_.persons)) : rnd_.Skewed(from)));
  }

 private:
  bool Damaged() { return rnd_.OneIn(sh_.damage); }
  char Letter() {
    static const char kLetters[] = {'A', 'A', 'B', 'S', 'Z', ' ', 'a', 'z', '\x8E', '\x99', '\xFF', '\0', '-'};
    return kLetters[rnd_.Below(static_cast<int>(sizeof kLetters))];
  }
  std::string Text(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += Letter();
    return s;
  }
  int16_t Count(int n) {
    if (!Damaged()) return static_cast<int16_t>(n);
    return rnd_.OneIn(4) ? static_cast<int16_t>(-rnd_.Below(40000))
                         : static_cast<int16_t>(std::max(0, n + rnd_.Below(7) - 3));
  }

  Shape sh_;
  Random rnd_;
  std::vector<std::pair<std::string, std::string>> names_;
  std::vector<Date> dates_;
};

// Any failure of a file operation ends the test.
class NoFileErrors : public ErrorSink {
 public:
  void HandleRuntimeError(int code) override { throw std::runtime_error("file error " + std::to_string(code)); }
};

// One copy of a family, open in a store of its own.
struct Copy {
  explicit Copy(const Files& files) : s(dir.Files(), errors) {
    for (const auto& [ext, bytes] : files) dir.Write("FAM" + ext, bytes);
    s.FamilyName = "FAM";
    OpenFamilyFiles(s);
    ReadCounts(s);
    s.Person.Surname = "BEFORE THE BUIL";  // buffers the builds may leave or fill
    s.Person2.Id = 2, s.Marriage.WifeId = 4, s.Divorce.WifeId = 5, s.ChildEntry.PId2 = 6;
    s.ChildIndexCut = true;
  }
  test::TestFolder dir{test::Disk::Memory};
  NoFileErrors errors;
  Store s;
};

// Where two files first differ, or "" when they are the same.
std::string Difference(const std::string& a, const std::string& b, int recordLength) {
  if (a == b) return "";
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
         std::to_string(at) + " (record " + std::to_string(at / static_cast<size_t>(recordLength) + 1) + ")";
}

template <class R>
std::string BufferDifference(const R& a, const R& b) {
  auto x = Encode(a), y = Encode(b);
  return Difference(std::string(x.begin(), x.end()), std::string(y.begin(), y.end()), R::Length);
}

void ExpectSame(Copy& fast, Copy& plain) {
  const std::pair<const char*, int> files[] = {{".SRT", SortRecord::Length},      {".CNT", CountsRecord::Length},
                                               {".PER", PersonRecord::Length},    {".NOT", NoteRecord::Length},
                                               {".MAR", MarriageRecord::Length},  {".DIV", DivorceRecord::Length},
                                               {".DET", DeathRecord::Length},     {".IXP", PersonIndexEntry::Length},
                                               {".IXC", ChildIndexEntry::Length}, {".FIG", SettingsRecord::Length}};
  for (const auto& [ext, length] : files)
    EXPECT_EQ(Difference(fast.dir.Read(std::string("FAM") + ext), plain.dir.Read(std::string("FAM") + ext), length), "")
        << ext;
  const Store &f = fast.s, &p = plain.s;
  EXPECT_EQ(BufferDifference(f.Counts, p.Counts), "") << "Counts";
  EXPECT_EQ(BufferDifference(f.Person, p.Person), "") << "Person";
  EXPECT_EQ(BufferDifference(f.Person2, p.Person2), "") << "Person2";
  EXPECT_EQ(BufferDifference(f.Marriage, p.Marriage), "") << "Marriage";
  EXPECT_EQ(BufferDifference(f.Divorce, p.Divorce), "") << "Divorce";
  EXPECT_EQ(BufferDifference(f.ChildEntry, p.ChildEntry), "") << "ChildEntry";
  EXPECT_EQ(f.ChildIndexCut, p.ChildIndexCut);
}

// Both builds on two copies of a family, compared; then a few persons and a
// marriage changed the same way in both and the builds run again, so that
// a build also starts from the files of one before it.
void BuildAndCompare(const Files& files, FamilyMaker& maker) {
  Copy fast(files), plain(files);
  Random& rnd = maker.rnd();
  const bool personsFirst = !rnd.OneIn(5);
  const int countShift = rnd.OneIn(6) ? rnd.Below(9) - 4 : 0;  // the children build takes the counts in memory
  auto build = [&](bool persons) {
    if (persons && personsFirst) BuildPersonIndex(fast.s), test::PlainBuildPersonIndex(plain.s);
    for (Store* s : {&fast.s, &plain.s})
      s->Counts.PersonCount = static_cast<int16_t>(s->Counts.PersonCount + countShift);
    BuildChildIndex(fast.s);
    test::PlainBuildChildIndex(plain.s);
    if (persons && !personsFirst) BuildPersonIndex(fast.s), test::PlainBuildPersonIndex(plain.s);
  };
  build(true);
  {
    SCOPED_TRACE("first build");
    ExpectSame(fast, plain);
  }
  const int persons = std::max<int>(1, fast.s.Counts.PersonCount);
  for (int k = rnd.Below(4); k >= 0; --k) {
    const int id = 1 + rnd.Below(persons);
    PersonRecord p = maker.Person(id);
    for (Store* s : {&fast.s, &plain.s}) WriteRecord(s->files->PER, id, p);
  }
  if (rnd.OneIn(2)) {
    MarriageRecord m;
    m.MarriageNumber = 1;
    m.HusbandId = maker.Link();
    m.WifeId = maker.Link();
    for (Store* s : {&fast.s, &plain.s}) WriteMarriage(*s, 1, m);
  }
  build(rnd.OneIn(2));
  SCOPED_TRACE("second build");
  ExpectSame(fast, plain);
}

void CompareFamilies(const Shape& shape, uint32_t firstSeed, int families) {
  for (uint32_t seed = firstSeed; seed < firstSeed + static_cast<uint32_t>(families); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FamilyMaker maker(shape, seed);
    BuildAndCompare(maker.Make(), maker);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(IndexOracle, SmallFamiliesWithLongRunsOfEqualNames) {
  for (int names : {1, 2, 3, 6}) {
    SCOPED_TRACE("names " + std::to_string(names));
    for (int persons : {0, 1, 2, 15, 16, 17, 18, 33, 60, 150})
      CompareFamilies(Shape{persons, persons / 3, persons / 8, names, 4, 3, 0}, 1000u * persons + names, 4);
  }
}

TEST(IndexOracle, SmallDamagedFamilies) {
  for (int damage : {3, 8, 30}) {
    SCOPED_TRACE("damage " + std::to_string(damage));
    for (int persons : {1, 5, 17, 40, 120})
      CompareFamilies(Shape{persons, persons / 2, persons / 4, 1 + persons / 10, 6, 4, damage},
                      7000u * persons + damage, 6);
  }
}

TEST(IndexOracle, MediumFamilies) {
  // Few names with many persons each, or about one name a person; few
  // parents with large groups of equal dates, or many small groups.
  CompareFamilies(Shape{2000, 700, 150, 3, 5, 2, 0}, 1, 3);
  CompareFamilies(Shape{2000, 700, 150, 40, 60, 6, 25}, 11, 3);
  CompareFamilies(Shape{3000, 1000, 300, 2500, 2500, 200, 50}, 21, 3);
  CompareFamilies(Shape{600, 900, 500, 17, 3, 1, 10}, 31, 3);
}

TEST(IndexOracle, PersonsIndexAtItsLimit) {
  CompareFamilies(Shape{HighestRecordNumber, 100, 10, 4, 30, 5, 200}, 41, 1);
  CompareFamilies(Shape{HighestRecordNumber, 100, 10, 30000, 30000, 300, 200}, 51, 1);
  CompareFamilies(Shape{MaxRecordsPerFile, 16000, 4000, 1000, 8000, 100, 0}, 61, 1);
}

// A family of 32765 persons whose children index entries number `total`
// (two entries a person with both parents, one with only a father, two a
// marriage); parents and spouses are drawn from 1..parents.
Files CutFamily(int total, int parents, uint32_t seed) {
  const int persons = MaxRecordsPerFile, children = persons - parents;
  const int marriages = std::max(0, (total - 2 * children + 1) / 2);
  const int fatherOnly = 2 * children + 2 * marriages - total;
  FamilyMaker maker(Shape{persons, 0, 0, 50, parents, 20, 0}, seed);
  Random& rnd = maker.rnd();
  Files f;
  for (int i = 1; i <= persons; ++i) {
    PersonRecord p = maker.Person(i);
    p.FatherId = p.MotherId = 0;
    if (i > parents) {
      p.FatherId = static_cast<int16_t>(1 + rnd.Below(parents));
      if (i > parents + fatherOnly) p.MotherId = static_cast<int16_t>(1 + rnd.Below(parents));
    }
    Append(f[".PER"], p);
  }
  for (int i = 1; i <= marriages; ++i) {
    MarriageRecord m;
    m.MarriageNumber = static_cast<int16_t>(i);
    m.HusbandId = static_cast<int16_t>(1 + rnd.Below(parents));
    m.WifeId = static_cast<int16_t>(1 + rnd.Below(parents));
    m.MarriageYear = maker.AnyDate().year;
    Append(f[".MAR"], m);
  }
  Append(f[".CNT"], CountsRecord{static_cast<int16_t>(persons), 0, 0, static_cast<int16_t>(marriages), 0, 0});
  return f;
}

void CompareCutFamilies(std::initializer_list<int> totals) {
  for (int total : totals) {
    for (int parents : {1, 7, 300}) {
      SCOPED_TRACE("total " + std::to_string(total) + ", parents " + std::to_string(parents));
      const uint32_t seed = static_cast<uint32_t>(total + parents);
      FamilyMaker maker(Shape{MaxRecordsPerFile, 0, 0, 50, parents, 20, 0}, seed);
      BuildAndCompare(CutFamily(total, parents, seed), maker);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(IndexOracle, ChildrenIndexUpToItsCut) { CompareCutFamilies({65534, 65535}); }

TEST(IndexOracle, ChildrenIndexBeyondItsCut) { CompareCutFamilies({65536, 65537, 80000}); }

// Person 1's group ends right at the cut, or one entry before it, so that
// person 2's group starts on the first entry left out, or on the last kept.
TEST(IndexOracle, GroupStartingAtTheCut) {
  for (int firstGroup : {65534, 65535}) {
    SCOPED_TRACE(firstGroup);
    const int persons = MaxRecordsPerFile;
    Files f;
    int inFirst = 0;
    for (int i = 1; i <= persons; ++i) {
      PersonRecord p;
      p.Id = static_cast<int16_t>(i);
      p.Surname = "P              ";
      if (i > 3 && inFirst + 2 <= firstGroup - 1) p.FatherId = p.MotherId = 1, inFirst += 2;
      Append(f[".PER"], p);
    }
    int marriages = 0;
    auto marry = [&](int16_t husband, int16_t wife) {
      Append(f[".MAR"], MarriageRecord{static_cast<int16_t>(++marriages), husband, wife});
    };
    for (; inFirst < firstGroup - 1; ++inFirst) marry(1, 3);
    marry(1, 2);  // the last entry of group 1 and the first of group 2
    marry(2, 3);
    Append(f[".CNT"], CountsRecord{static_cast<int16_t>(persons), 0, 0, static_cast<int16_t>(marriages), 0, 0});
    FamilyMaker maker(Shape{persons, 0, 0, 1, 3, 1, 0}, 5);
    BuildAndCompare(f, maker);
  }
}

}  // namespace
}  // namespace kithly
