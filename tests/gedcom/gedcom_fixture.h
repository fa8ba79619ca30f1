#pragma once
// Families written straight as records, for the GEDCOM tests.
#include <string>

#include "store/family_save.h"

namespace kithly::gedcom::test {

inline PersonRecord MakePerson(int id, const std::string& given, const std::string& surname, const char* sex) {
  PersonRecord p;
  p.Id = static_cast<int16_t>(id);
  p.GivenNames = Fit(given, 15);
  p.Surname = Fit(surname, 15);
  p.Sex = sex;
  return p;
}

inline void SetBirth(PersonRecord& p, int m, int d, int y, const std::string& city = "", const std::string& county = "",
                     const std::string& state = "") {
  p.BirthMonth = static_cast<int16_t>(m), p.BirthDay = static_cast<int16_t>(d), p.BirthYear = static_cast<int16_t>(y);
  p.BirthCity = Fit(city, 10), p.BirthCounty = Fit(county, 10), p.BirthState = Fit(state, 10);
}

inline MarriageRecord MakeMarriage(int n, int husband, int wife, int m, int d, int y, const std::string& city = "") {
  MarriageRecord r;
  r.MarriageNumber = static_cast<int16_t>(n);
  r.HusbandId = static_cast<int16_t>(husband);
  r.WifeId = static_cast<int16_t>(wife);
  r.MarriageMonth = static_cast<int16_t>(m), r.MarriageDay = static_cast<int16_t>(d),
  r.MarriageYear = static_cast<int16_t>(y);
  r.MarriageCity = Fit(city, 10);
  return r;
}

// Three generations of MÜLLERs: Johann and Anna (married 1849), their son
// Carl, who married Rosa KING in 1872 and was divorced in 1880; their
// daughter Ida; Paul, Carl's son by a deleted person (5); Otto, Rosa's son
// by a father outside the files, married (the roles stored the wrong way
// round) to Eva STONE. Johann has two note lines, one with an @ and one
// indented; dates and places are partly known.
inline FamilyRecords MullerFamily() {
  FamilyRecords f;
  const std::string muller = "M\x9A" "LLER";  // MÜLLER in code page 437
  PersonRecord johann = MakePerson(1, "Johann", muller, "M");
  SetBirth(johann, 3, 12, 1820, "BERN", "", "SWITZ");
  johann.Code = "A";
  johann.DeathRecordNumber = 1;
  johann.FirstNote = 1;
  PersonRecord anna = MakePerson(2, "Anna", "H\x90" "BERT", "F");
  SetBirth(anna, 0, 5, 1825);
  PersonRecord carl = MakePerson(3, "Carl", muller, "M");
  SetBirth(carl, 0, 0, 1850);
  carl.FatherId = 1, carl.MotherId = 2;
  carl.Status = "X";
  PersonRecord rosa = MakePerson(4, "Rosa", "KING", "F");
  SetBirth(rosa, 0, 0, 1852, "DOVER");
  PersonRecord deleted;
  deleted.Id = 5;
  PersonRecord ida = MakePerson(6, "Ida", muller, "F");
  SetBirth(ida, 6, 0, 1875);
  ida.FatherId = 3, ida.MotherId = 4;
  PersonRecord paul = MakePerson(7, "Paul", muller, "M");
  paul.FatherId = 3, paul.MotherId = 5;
  PersonRecord otto = MakePerson(8, "Otto", "KING", "M");
  otto.FatherId = 9999, otto.MotherId = 4;
  PersonRecord eva = MakePerson(9, "Eva", "STONE", "F");
  f.persons = {johann, anna, carl, rosa, deleted, ida, paul, otto, eva};

  DeathRecord d;
  d.PersonId = 1;
  d.DeathYear = 1890;
  d.BurialMonth = 5, d.BurialYear = 1890;
  f.deaths = {d};

  NoteRecord n1, n2;
  n1.OwnerId = n2.OwnerId = 1;
  n1.LineNumber = 1, n2.LineNumber = 2;
  n1.NoteText = Fit("Came to Ohio @ 1850.", 73);
  n2.NoteText = Fit("  indented line", 73);
  n1.NextNote = 2, n2.PrevNote = 1;
  f.notes = {n1, n2};

  f.marriages = {MakeMarriage(1, 1, 2, 6, 10, 1849, "BERN"), MakeMarriage(2, 3, 4, 0, 0, 1872),
                 MakeMarriage(3, 9, 8, 0, 0, 0)};
  f.marriages[1].DivorceNumber = 1;
  DivorceRecord v;
  v.DivorceNumber = 1;
  v.HusbandId = 3, v.WifeId = 4;
  v.DivorceYear = 1880;
  v.DivorceCity = Fit("COLUMBUS", 10), v.DivorceCounty = Fit("FRANKLIN", 10), v.DivorceState = Fit("OHIO", 10);
  f.divorces = {v};
  return f;
}

}  // namespace kithly::gedcom::test
