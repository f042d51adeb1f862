// The text core on any bytes taken as UTF-8 (names from CSV files, tags and
// keys come this way): clusters cover the text, cuts fit, NFC is stable and
// well formed, code page 437 text comes back whole, the transliteration makes
// no "?", and the search finds a text's own fold, in place or folded.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/unicode_text.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool WellFormed(std::string_view s) {
  size_t pos = 0;
  platform::Cluster c;
  while (platform::NextCluster(s, pos, c))
    if (c.base == 0xFFFD && s.substr(c.begin, 3) != "\xEF\xBF\xBD") return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const platform::TextView text{bytes, platform::Charset::kUtf8};

  size_t pos = 0, covered = 0;
  int columns = 0;
  platform::Cluster c;
  while (platform::NextCluster(bytes, pos, c)) {
    Check(c.begin == covered && c.end > c.begin && c.end == pos);
    Check(c.columns >= 0 && c.columns <= 2);
    covered = c.end;
    columns += c.columns;
  }
  Check(covered == size && columns == platform::Columns(text));

  const int room = static_cast<int>(size % 13);
  const std::string cut = platform::CutToColumns(text, room, size / 2);
  Check(bytes.substr(0, cut.size()) == cut && cut.size() <= size / 2);
  Check(platform::Columns({cut, platform::Charset::kUtf8}) <= room);
  Check(platform::Columns({platform::PadToColumns(text, room), platform::Charset::kUtf8}) == room);

  const std::string nfc = platform::Nfc(bytes);
  Check(WellFormed(nfc) && platform::Nfc(nfc) == nfc);
  Check(platform::CollationKey(bytes) == platform::CollationKey(nfc));
  platform::UpperText(text);

  std::string cp437;
  const bool held = platform::Utf8ToCp437(bytes, cp437);
  Check(held != platform::NeedsUnicode(bytes));
  std::string again;
  Check(platform::Utf8ToCp437(platform::ToUtf8({cp437, platform::Charset::kCp437}), again) && again == cp437);
  const std::string latin = platform::ToCp437Latin(bytes);
  if (bytes.find('?') == std::string_view::npos) Check(latin.find('?') == std::string::npos);
  if (held) Check(latin == cp437);

  for (bool ignoreAccents : {false, true}) {
    std::string folded;
    platform::AppendSearchFold(folded, bytes, ignoreAccents);
    Check(platform::ContainsFolded(bytes, folded, ignoreAccents));
    // A key from the first part of the input, searched for in the rest.
    const size_t split = size / 3;
    std::string key;
    platform::AppendSearchFold(key, bytes.substr(0, split), ignoreAccents);
    std::string rest;
    platform::AppendSearchFold(rest, bytes.substr(split), ignoreAccents);
    Check(platform::ContainsFolded(bytes.substr(split), key, ignoreAccents) ==
          (rest.find(key) != std::string::npos));
  }
  return 0;
}
