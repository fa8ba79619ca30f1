/*
 * Formats person, death and index records as text, building the longer forms from the shorter
 * ones.
 */
#include "ui/person_text.h"

#include "store/store.h"
#include "ui/dates.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

constexpr char kOpenTag[] = "(";
constexpr char kCloseTag[] = ") ";
constexpr size_t kNameField = 40;
constexpr char kMarriedWord[] = " (Married ";
constexpr char kDivorcedWord[] = " (Divorced ";
constexpr char kYearPicture[] = "####";
constexpr char kCloseUnion[] = ")";

}  // namespace

std::string OpenIdTag(long id) { return kOpenTag + BareNumber(id); }
std::string IdTag(long id) { return OpenIdTag(id) + kCloseTag; }
std::string PersonText(const PersonRecord& p) { return IdTag(p.Id) + PersonNameText(p); }

std::string NameText(const PersonRecord& p, size_t width) {
  // The name is put into 40 columns first, so a short one keeps trailing blanks and a width above
  // 40 still gives 40.
  return Fit(PersonNameText(p), kNameField).substr(0, width);
}

std::string BirthDateText(const PersonRecord& p) { return DateTextOf(p.BirthMonth, p.BirthDay, p.BirthYear); }
std::string DeathDateText(const DeathRecord& d) { return DateTextOf(d.DeathMonth, d.DeathDay, d.DeathYear); }

std::string UnionYearText(const ChildIndexEntry& e) {
  // A kind other than MarriageKind reads as divorced. A year of 0 shows as "   0", still four
  // columns.
  return (e.FileKind == ChildIndexEntry::MarriageKind ? kMarriedWord : kDivorcedWord) + Picture(kYearPicture, e.Year) +
         kCloseUnion;
}

}  // namespace kithly
