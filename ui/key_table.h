#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <type_traits>

#include "platform/keys.h"

namespace kithly {

// Stand-ins that bind a whole class of keys in a key table.
namespace key {
constexpr KeyCode AnyDigit = 0x10000;   // '0' to '9'
constexpr KeyCode AnyLetter = 0x10001;  // 'A' to 'Z', either case
}  // namespace key

// One line of a screen's key table: a key and what it does there.
template <class Action>
struct KeyBinding {
  KeyCode key;
  Action action;
};

// One table made of two, the lines of `a` first.
template <class Action, size_t N, size_t M>
constexpr std::array<KeyBinding<Action>, N + M> JoinKeys(const std::array<KeyBinding<Action>, N>& a,
                                                         const std::array<KeyBinding<Action>, M>& b) {
  std::array<KeyBinding<Action>, N + M> all{};
  std::copy(a.begin(), a.end(), all.begin());
  std::copy(b.begin(), b.end(), all.begin() + N);
  return all;
}

// Letters are bound in either case: 'f' is 'F'.
constexpr KeyCode FoldCase(KeyCode k) { return k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k; }

constexpr bool KeyMatches(KeyCode bound, KeyCode k) {
  k = FoldCase(k);
  if (bound == key::AnyDigit) return k >= '0' && k <= '9';
  if (bound == key::AnyLetter) return k >= 'A' && k <= 'Z';
  return FoldCase(bound) == k;
}

// The action of the first line of `table` that binds k; none for a key the
// table does not know.
template <class Table>
constexpr auto ActionOf(const Table& table, KeyCode k) {
  std::optional<std::remove_cvref_t<decltype(std::begin(table)->action)>> found;
  for (const auto& line : table) {
    if (KeyMatches(line.key, k)) {
      found = line.action;
      break;
    }
  }
  return found;
}

}  // namespace kithly
