// Text rules every layer shares: the program's texts are code page 437 bytes.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// a-z to A-Z, every other character unchanged (as DOS stores file names).
std::string UpperCase(const std::string& text);

// Whether the key, already folded, stands in the text with each byte of the
// text folded through the table where it is stored (no copy is made); a place
// is looked at further only when its first and last characters agree with
// the key's. A template on the table, so that the table is known where the
// loop is compiled: searches call it once per text of the catalog, and a
// table reached through a pointer would be read again after every byte.
template <const std::array<unsigned char, 256>& fold>
inline bool ContainsFoldedBy(std::string_view text, std::string_view key) {
  const size_t m = key.size();
  if (m == 0) return true;
  if (m > text.size()) return false;
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const unsigned char first = k[0], final = k[m - 1];
  const size_t last = text.size() - m;
  for (size_t i = 0; i <= last; ++i) {
    if (fold[t[i]] != first || fold[t[i + m - 1]] != final) continue;
    size_t j = 1;
    while (j < m - 1 && fold[t[i + j]] == k[j]) ++j;
    if (j >= m - 1) return true;
  }
  return false;
}

}  // namespace platform
