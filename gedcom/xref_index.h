#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kithly::gedcom {

// The records of a file by cross-reference. Most programs name records by
// a short prefix and a number (I12, F3, N7); those are kept in tables by
// number, the others in a hash table.
class XrefIndex {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  // False when the xref names a record already. The index keeps a view of
  // the xref, which must outlive it.
  bool Insert(std::string_view xref, size_t line);
  size_t Find(std::string_view xref) const;

 private:
  // The prefix and number of a short numbered xref; false for any other.
  static bool Split(std::string_view xref, std::string_view& prefix, size_t& number);
  std::vector<size_t>* Table(std::string_view prefix, bool make);
  const std::vector<size_t>* Table(std::string_view prefix) const;

  std::vector<std::pair<std::string, std::vector<size_t>>> numbered_;
  std::unordered_map<std::string_view, size_t> other_;
};

}  // namespace kithly::gedcom
