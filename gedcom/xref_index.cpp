/*
 * Maps cross-references to line indexes. One made of a short prefix and a plain number, such as
 * I123, is a direct slot in its prefix's table; the rest go to a general map. Insert and Find must
 * choose the same route, so both rely on Split.
 */
#include "gedcom/xref_index.h"

namespace kithly::gedcom {
namespace {

constexpr size_t kMaxPrefix = 3;
constexpr size_t kMaxDigits = 6;
constexpr size_t kMaxTables = 8;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

}  // namespace

// Refuses a leading zero, as I01 and I1 would otherwise share slot 1. Numbers therefore run from 1
// to 999999, which bounds a table's size.
bool XrefIndex::Split(std::string_view xref, std::string_view& prefix, size_t& number) {
  size_t p = 0;
  while (p < xref.size() && p < kMaxPrefix && IsLetter(xref[p])) ++p;
  size_t digits = xref.size() - p;
  if (p == 0 || digits == 0 || digits > kMaxDigits || xref[p] == '0') return false;
  number = 0;
  for (size_t k = p; k < xref.size(); ++k) {
    if (xref[k] < '0' || xref[k] > '9') return false;
    number = number * 10 + static_cast<size_t>(xref[k] - '0');
  }
  prefix = xref.substr(0, p);
  return true;
}

std::vector<size_t>* XrefIndex::Table(std::string_view prefix, bool make) {
  for (auto& [name, table] : numbered_)
    if (name == prefix) return &table;
  // Once eight prefixes have tables, a new prefix gets none, and its references go to the general
  // map in both Insert and Find.
  if (!make || numbered_.size() >= kMaxTables) return nullptr;
  numbered_.emplace_back(std::string(prefix), std::vector<size_t>());
  return &numbered_.back().second;
}

const std::vector<size_t>* XrefIndex::Table(std::string_view prefix) const {
  for (const auto& [name, table] : numbered_)
    if (name == prefix) return &table;
  return nullptr;
}

bool XrefIndex::Insert(std::string_view xref, size_t line) {
  std::string_view prefix;
  size_t number;
  if (Split(xref, prefix, number)) {
    if (std::vector<size_t>* table = Table(prefix, true)) {
      // Fills gaps with kNone: I7 in an empty table makes eight slots.
      if (table->size() <= number) table->resize(number + 1, kNone);
      // The first line keeps a repeated reference.
      if ((*table)[number] != kNone) return false;
      (*table)[number] = line;
      return true;
    }
  }
  return other_.emplace(xref, line).second;
}

size_t XrefIndex::Find(std::string_view xref) const {
  std::string_view prefix;
  size_t number;
  if (Split(xref, prefix, number)) {
    if (const std::vector<size_t>* table = Table(prefix)) return number < table->size() ? (*table)[number] : kNone;
  }
  auto it = other_.find(xref);
  return it == other_.end() ? kNone : it->second;
}

}  // namespace kithly::gedcom
