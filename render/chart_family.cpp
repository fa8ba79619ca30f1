/*
 * Turns the family's stored records into the persons, child lists and marriages that the charts
 * ask for. Person reads its record on each call, while the first call of Children or Marriages
 * walks all the records once and keeps the result in maps, so records changed afterwards do not
 * show in those lists. Text is converted from code page 437 to UTF-8 here, so the layout code
 * handles UTF-8 alone.
 */
#include "render/chart_family.h"

#include <algorithm>

#include "platform/cp437.h"
#include "store/person_reader.h"

namespace kithly {
namespace {

std::string Utf8(const std::string& cp437) {
  std::string out;
  AppendCp437AsUtf8(out, TrimRight(cp437));
  return out;
}

std::string Place(const std::string& city, const std::string& county, const std::string& state) {
  std::string place;
  for (const std::string* part : {&city, &county, &state}) {
    const std::string text = Utf8(*part);
    if (text.empty()) continue;
    if (!place.empty()) place += ", ";
    place += text;
  }
  return place;
}

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A record counts as deleted when both names are blank; either name alone is enough to keep it.
bool Deleted(const PersonRecord& p) { return TrimRight(p.Surname).empty() && TrimRight(p.GivenNames).empty(); }

}  // namespace

std::string ChartDate::Text() const {
  if (year == 0) return {};
  // A part out of range is treated as unknown, and a day without a month is dropped: month 0, day
  // 5, year 1901 gives "1901".
  if (month < 1 || month > 12) return std::to_string(year);
  if (day < 1 || day > 31) return Two(month) + "/" + std::to_string(year);
  return Two(month) + "/" + Two(day) + "/" + std::to_string(year);
}

std::optional<ChartPerson> ChartFamily::Person(int id) const {
  NamedPerson named;
  family_.ReadNamedPerson(id, named);
  if (!named.read || Deleted(named.person)) return std::nullopt;
  const PersonRecord& p = named.person;
  const DeathRecord& d = named.death;
  ChartPerson c;
  c.id = id;
  c.father = p.FatherId;
  c.mother = p.MotherId;
  c.name = Utf8(p.Surname) + ", " + Utf8(p.GivenNames);
  c.birth = {p.BirthMonth, p.BirthDay, p.BirthYear};
  c.birthPlace = Place(p.BirthCity, p.BirthCounty, p.BirthState);
  c.death = {d.DeathMonth, d.DeathDay, d.DeathYear};
  c.deathPlace = Place(d.DeathCity, d.DeathCounty, d.DeathState);
  return c;
}

void ChartFamily::ReadAllParents() const {
  if (parentsRead_) return;
  parentsRead_ = true;
  PersonReader reader(family_);
  NamedPerson p;
  for (int id = 1; id <= family_.Counts().PersonCount; ++id) {
    reader.Read(id, p);
    if (Deleted(p.person)) continue;
    births_[id] = {p.person.BirthMonth, p.person.BirthDay, p.person.BirthYear};
    if (p.person.FatherId > 0) children_[p.person.FatherId].push_back(id);
    // The same id in both parent fields must not list the child twice.
    if (p.person.MotherId > 0 && p.person.MotherId != p.person.FatherId) children_[p.person.MotherId].push_back(id);
  }
}

std::vector<int> ChartFamily::Children(int id) const {
  ReadAllParents();
  const auto it = children_.find(id);
  if (it == children_.end()) return {};
  std::vector<int> children = it->second;
  // Unknown parts are 0 and sort first, so "1901" comes before "03/1901" and a child without a
  // birth year leads the list.
  std::stable_sort(children.begin(), children.end(),
                   [&](int a, int b) { return std::tuple(births_[a].Key(), a) < std::tuple(births_[b].Key(), b); });
  return children;
}

void ChartFamily::ReadAllMarriages() const {
  if (marriagesRead_) return;
  marriagesRead_ = true;
  const int divorces = family_.Counts().DivorceCount;
  MarriageRecord m;
  for (int n = 1; n <= family_.Counts().MarriageCount; ++n) {
    family_.ReadMarriage(n, m);
    if (m.HusbandId <= 0 && m.WifeId <= 0) continue;
    ChartMarriage c;
    c.number = n;
    c.married = {m.MarriageMonth, m.MarriageDay, m.MarriageYear};
    // A number outside the count of divorces is taken as no divorce, and no record is read for it.
    if (m.DivorceNumber >= 1 && m.DivorceNumber <= divorces) {
      DivorceRecord d;
      family_.ReadDivorce(m.DivorceNumber, d);
      c.hasDivorce = true;
      c.divorced = {d.DivorceMonth, d.DivorceDay, d.DivorceYear};
    }
    // The same marriage goes under both partners, each time with the other as spouse; that spouse
    // is 0 or less when unknown.
    if (m.HusbandId > 0) {
      c.spouse = m.WifeId;
      marriages_[m.HusbandId].push_back(c);
    }
    if (m.WifeId > 0 && m.WifeId != m.HusbandId) {
      c.spouse = m.HusbandId;
      marriages_[m.WifeId].push_back(c);
    }
  }
}

std::vector<ChartMarriage> ChartFamily::Marriages(int id) const {
  ReadAllMarriages();
  const auto it = marriages_.find(id);
  if (it == marriages_.end()) return {};
  std::vector<ChartMarriage> list = it->second;
  std::stable_sort(list.begin(), list.end(), [](const ChartMarriage& a, const ChartMarriage& b) {
    return std::tuple(a.married.Key(), a.number) < std::tuple(b.married.Key(), b.number);
  });
  return list;
}

}  // namespace kithly
