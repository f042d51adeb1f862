// The scan for the end of a line of a DOS text file, inlined where lines are
// read one after another.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform::dos {

// The end-of-file mark of DOS text files (Ctrl-Z).
inline constexpr char kEndOfFileMark = 26;

// The first line end ('\n') or end-of-file mark in [p, p + n), or none.
// Lines are short: sixteen bytes at a time usually find the end in one
// step. Eight bytes are looked at together where that is not at hand: a
// byte is one of the two when the word XOR its pattern has a zero byte
// there (the lowest such flag is exact, which is all that is used).
[[gnu::always_inline]] inline const char* FindLineEnd(const char* p, size_t n) {
  const char* end = p + n;
#ifdef __SSE2__
  const __m128i newline = _mm_set1_epi8('\n'), mark = _mm_set1_epi8(kEndOfFileMark);
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned found = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, newline), _mm_cmpeq_epi8(v, mark))));
    if (found) return p + std::countr_zero(found);
    p += 16;
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    while (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      const uint64_t a = w ^ (kOnes * '\n'), b = w ^ (kOnes * kEndOfFileMark);
      const uint64_t found = (((a - kOnes) & ~a) | ((b - kOnes) & ~b)) & kHighs;
      if (found) return p + (std::countr_zero(found) >> 3);
      p += 8;
    }
  }
  for (; p < end; ++p)
    if (*p == '\n' || *p == kEndOfFileMark) return p;
  return nullptr;
}


}  // namespace platform::dos
