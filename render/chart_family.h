#pragma once
// The persons, parents and marriages a chart shows, read from the family's
// records through its read-only view (never from an index, which may be out
// of date): parents from the person records, children by a walk over all of
// them, marriages and divorces from their own files.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "store/family_view.h"

namespace kithly {

// A date's known parts, month, day and year (0 unknown).
struct ChartDate {
  int month = 0, day = 0, year = 0;
  bool Known() const { return year != 0; }
  // "03/14/1901", "03/1901" or "1901" as far as the parts are known;
  // empty without a year.
  std::string Text() const;
  auto Key() const { return std::tuple(year, month, day); }
};

struct ChartPerson {
  int id = 0;
  int father = 0, mother = 0;
  std::string name;  // UTF-8: "SURNAME, GIVEN NAMES"
  ChartDate birth, death;
  std::string birthPlace, deathPlace;  // UTF-8: "City, County, State" as far as known
};

struct ChartMarriage {
  int number = 0;
  int spouse = 0;  // the other partner
  ChartDate married, divorced;
  bool hasDivorce = false;
};

class ChartFamily {
 public:
  explicit ChartFamily(const FamilyView& family) : family_(family) {}

  // The person with that Id, when the Id lies within the persons file's
  // count and the record is not a deleted one.
  std::optional<ChartPerson> Person(int id) const;
  // The children whose father or mother is id, in order of birth (then Id).
  std::vector<int> Children(int id) const;
  // The marriages of id in order of their dates (then number).
  std::vector<ChartMarriage> Marriages(int id) const;

 private:
  void ReadAllParents() const;
  void ReadAllMarriages() const;
  FamilyView family_;
  mutable bool parentsRead_ = false, marriagesRead_ = false;
  mutable std::map<int, std::vector<int>> children_;
  mutable std::map<int, std::vector<ChartMarriage>> marriages_;
  mutable std::map<int, ChartDate> births_;
};

}  // namespace kithly
