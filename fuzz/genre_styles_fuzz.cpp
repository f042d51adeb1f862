// A tag's genre against styles from a configuration, both any bytes: the
// lines before the last are the styles (code page 437, at most twelve
// taken), the last the genre (UTF-8 or not). Nothing crashes, the style
// found is one of those configured or none, the answer is the same when
// asked again, and a genre that is a style's whole name finds a style.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "library/genre_styles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> styles;
  size_t start = 0;
  for (size_t nl; (nl = bytes.find('\n', start)) != std::string_view::npos; start = nl + 1)
    styles.emplace_back(bytes.substr(start, nl - start));
  const std::string_view genre = bytes.substr(start);

  const library::StyleMatcher matcher(styles);
  const int style = matcher.Match(genre);
  const int configured = static_cast<int>(styles.size() < 12 ? styles.size() : 12);
  if (style < 0 || style > configured) std::abort();
  if (matcher.Match(genre) != style) std::abort();
  // Each plain-ASCII style name finds a style, itself or one folding alike.
  for (int i = 0; i < configured; ++i) {
    const std::string& name = styles[static_cast<size_t>(i)];
    bool plain = name.find_first_not_of(' ') != std::string::npos;
    for (unsigned char c : name) plain = plain && c >= 32 && c < 127;
    if (plain && matcher.Match(name) == 0) std::abort();
  }
  return 0;
}
