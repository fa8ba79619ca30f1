#pragma once
// A small family written straight into the files of a TestProgram: persons,
// deaths, marriages and divorces, with both indexes built here from the
// same records so that every test controls the bytes exactly.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly::test {

struct FamilyFixture {
  explicit FamilyFixture(TestProgram& t) : t(t) {}

  TestProgram& t;
  std::vector<PersonRecord> persons;  // persons[i] has Id i + 1
  std::vector<DeathRecord> deaths;
  std::vector<MarriageRecord> marriages;
  std::vector<DivorceRecord> divorces;

  int Person(const std::string& surname, const std::string& given, int16_t birthYear = 0, int16_t father = 0,
             int16_t mother = 0, int16_t deathYear = 0) {
    PersonRecord p;
    p.Id = static_cast<int16_t>(persons.size() + 1);
    p.Surname = Fit(surname, 15);
    p.GivenNames = Fit(given, 15);
    p.BirthYear = birthYear;
    if (birthYear) p.BirthMonth = 1, p.BirthDay = 2;
    p.FatherId = father;
    p.MotherId = mother;
    if (deathYear) {
      DeathRecord d;
      d.PersonId = p.Id;
      d.DeathMonth = 3;
      d.DeathDay = 4;
      d.DeathYear = deathYear;
      d.DeathCity = Fit("DOVER", 10);
      deaths.push_back(d);
      p.DeathRecordNumber = static_cast<int16_t>(deaths.size());
    }
    persons.push_back(p);
    return p.Id;
  }
  PersonRecord& Rec(int id) { return persons[static_cast<size_t>(id - 1)]; }

  // Gives a person a burial in LEEDS on 05/06 of `year`, in a death record
  // of its own when it has none.
  void Burial(int id, int16_t year) {
    PersonRecord& p = Rec(id);
    if (p.DeathRecordNumber == 0) {
      DeathRecord d;
      d.PersonId = p.Id;
      deaths.push_back(d);
      p.DeathRecordNumber = static_cast<int16_t>(deaths.size());
    }
    DeathRecord& d = deaths[static_cast<size_t>(p.DeathRecordNumber - 1)];
    d.BurialMonth = 5;
    d.BurialDay = 6;
    d.BurialYear = year;
    d.BurialCity = Fit("LEEDS", 10);
  }

  int Marriage(int16_t husband, int16_t wife, int16_t year) {
    MarriageRecord m;
    m.MarriageNumber = static_cast<int16_t>(marriages.size() + 1);
    m.HusbandId = husband;
    m.WifeId = wife;
    m.MarriageMonth = 6;
    m.MarriageDay = 7;
    m.MarriageYear = year;
    marriages.push_back(m);
    return m.MarriageNumber;
  }
  int Divorce(int marriage, int16_t year) {
    MarriageRecord& m = marriages[static_cast<size_t>(marriage - 1)];
    DivorceRecord d;
    d.DivorceNumber = static_cast<int16_t>(divorces.size() + 1);
    d.HusbandId = m.HusbandId;
    d.WifeId = m.WifeId;
    d.DivorceMonth = 8;
    d.DivorceDay = 9;
    d.DivorceYear = year;
    divorces.push_back(d);
    m.DivorceNumber = d.DivorceNumber;
    return d.DivorceNumber;
  }

  // The persons index entries in their order.
  std::vector<PersonIndexEntry> IndexEntries() const {
    std::vector<PersonIndexEntry> v;
    for (const PersonRecord& p : persons) {
      PersonIndexEntry e;
      e.Surname = p.Surname;
      e.GivenNames = p.GivenNames;
      e.BirthYear = p.BirthYear;
      e.BirthMonth = p.BirthMonth;
      e.BirthDay = p.BirthDay;
      e.PersonId = p.Id;
      v.push_back(e);
    }
    std::stable_sort(v.begin(), v.end(), [](const PersonIndexEntry& a, const PersonIndexEntry& b) {
      return Encode(a) < Encode(b);
    });
    return v;
  }

  // The children index entries in their order.
  std::vector<ChildIndexEntry> ChildEntries() const {
    std::vector<ChildIndexEntry> v;
    auto add = [&](int16_t p1, int16_t y, int16_t m, int16_t d, int16_t kind, int16_t rec, int16_t p2) {
      ChildIndexEntry e;
      e.PId1 = p1;
      e.Year = y;
      e.Month = m;
      e.Day = d;
      e.FileKind = kind;
      e.RecordNumber = rec;
      e.PId2 = p2;
      v.push_back(e);
    };
    for (const PersonRecord& p : persons) {
      if (p.FatherId) add(p.FatherId, p.BirthYear, p.BirthMonth, p.BirthDay, 2, p.Id, p.MotherId);
      if (p.MotherId) add(p.MotherId, p.BirthYear, p.BirthMonth, p.BirthDay, 2, p.Id, p.FatherId);
    }
    for (const MarriageRecord& m : marriages) {
      if (!m.HusbandId || !m.WifeId) continue;
      add(m.HusbandId, m.MarriageYear, m.MarriageMonth, m.MarriageDay, 1, m.MarriageNumber, m.WifeId);
      add(m.WifeId, m.MarriageYear, m.MarriageMonth, m.MarriageDay, 1, m.MarriageNumber, m.HusbandId);
    }
    for (const DivorceRecord& d : divorces) {
      if (!d.HusbandId || !d.WifeId) continue;
      add(d.HusbandId, d.DivorceYear, d.DivorceMonth, d.DivorceDay, 3, d.DivorceNumber, d.WifeId);
      add(d.WifeId, d.DivorceYear, d.DivorceMonth, d.DivorceDay, 3, d.DivorceNumber, d.HusbandId);
    }
    std::stable_sort(v.begin(), v.end(), [](const ChildIndexEntry& a, const ChildIndexEntry& b) {
      auto x = Encode(a), y = Encode(b);
      return std::lexicographical_compare(x.begin(), x.begin() + 8, y.begin(), y.begin() + 8);
    });
    return v;
  }

  // Opens the family and writes every file; the counts come out right.
  void Save() {
    t.OpenFamily();
    Store& s = t.prog.store;
    std::vector<ChildIndexEntry> children = ChildEntries();
    for (PersonRecord& p : persons) p.SetFirstChild(0);
    for (size_t k = children.size(); k-- > 0;) Rec(children[k].PId1).SetFirstChild(static_cast<int>(k + 1));
    for (const PersonRecord& p : persons) WritePerson(s, p);
    for (size_t i = 0; i < deaths.size(); ++i) WriteDeath(s, static_cast<int>(i + 1), deaths[i]);
    for (size_t i = 0; i < marriages.size(); ++i) WriteMarriage(s, static_cast<int>(i + 1), marriages[i]);
    for (size_t i = 0; i < divorces.size(); ++i) WriteDivorce(s, static_cast<int>(i + 1), divorces[i]);
    std::vector<PersonIndexEntry> index = IndexEntries();
    for (size_t i = 0; i < index.size(); ++i) WriteRecord(s.files->IXP, static_cast<int>(i + 1), index[i]);
    for (size_t i = 0; i < children.size(); ++i) WriteRecord(s.files->IXC, static_cast<int>(i + 1), children[i]);
    s.Counts.PersonCount = static_cast<int16_t>(persons.size());
    s.Counts.DeathCount = static_cast<int16_t>(deaths.size());
    s.Counts.MarriageCount = static_cast<int16_t>(marriages.size());
    s.Counts.DivorceCount = static_cast<int16_t>(divorces.size());
    s.Counts.SetChildEntries(static_cast<int>(children.size()));
    WriteCounts(s);
    s.Sort.ChildIndexCurrent = 1;
    WriteSort(s);
  }
};

// The screen text of a row from column `col` over `width` columns.
inline std::string Cells(const TestProgram& t, int row, int col, int width) {
  return t.screen.RowText(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(width));
}

// Whether a row holds nothing but blanks from col to col + width - 1.
inline bool BlankCells(const TestProgram& t, int row, int col, int width) {
  return Cells(t, row, col, width) == std::string(static_cast<size_t>(width), ' ');
}

// A stretch of screen text from column `from` over `width` columns, with each
// piece placed at its column and blanks elsewhere.
inline std::string Layout(int from, int width, std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string line(static_cast<size_t>(width), ' ');
  for (const auto& [col, text] : pieces) line.replace(static_cast<size_t>(col - from), text.size(), text);
  return line.substr(0, static_cast<size_t>(width));
}

}  // namespace kithly::test
