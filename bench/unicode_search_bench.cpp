// How long the search of a Unicode catalog takes to look through song titles,
// against a plain ASCII search without regard to case (the code page 437
// catalog's: a-z folded, a place looked at further only when its first and
// last characters agree) over the same titles, both timed in this run.
//
// 600,000 titles of two to four words. All ASCII, the search must cost about
// what the plain one does; with one title in ten holding an accented or CJK
// word, those titles are folded through ICU and the figure shows what that
// costs.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode_text.h"

namespace {

constexpr int kTitles = 600000;
constexpr const char* kKey = "midnight";

const char* const kWords[] = {
    "love",  "heart",  "night",  "dance",  "river",  "fire",    "blue",   "summer",  "dream",
    "road",  "rain",   "city",   "light",  "girl",   "home",    "time",   "wild",    "sweet",
    "train", "morning", "stone", "golden", "angel",  "thunder", "shadow", "ocean",   "highway",
    "moon",  "sunday", "heaven", "little", "lonely", "forever", "crazy",  "broken",  "midnight"};
const char* const kWideWords[] = {"M\u00F6tley", "Czes\u0142aw", "Bj\u00F6rk", "\u5742\u672C",
                                  "Vi\u00F0rar", "\u00C9t\u00E9", "\u041D\u043E\u0447\u044C",
                                  "\u3055\u304B\u3082\u3068"};

struct Lcg {
  uint64_t x = 4242;
  uint32_t Next() {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(x >> 33);
  }
};

std::vector<std::string> MakeTitles(bool someWide) {
  Lcg rng;
  std::vector<std::string> titles;
  titles.reserve(kTitles);
  for (int i = 0; i < kTitles; ++i) {
    std::string t;
    const int words = 2 + static_cast<int>(rng.Next() % 3);
    for (int w = 0; w < words; ++w) {
      if (w > 0) t += ' ';
      std::string word = kWords[rng.Next() % std::size(kWords)];
      if (rng.Next() % 2 == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
      t += word;
    }
    if (someWide && i % 10 == 0) t += std::string(" ") + kWideWords[rng.Next() % std::size(kWideWords)];
    titles.push_back(std::move(t));
  }
  return titles;
}

constexpr std::array<unsigned char, 256> MakeLower() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return t;
}
constexpr std::array<unsigned char, 256> kLower = MakeLower();

// The plain search, the key already in lower case. Called per title as the
// program's matcher calls its search, not folded into the loop over titles.
[[gnu::noinline]] bool PlainContains(std::string_view text, std::string_view key) {
  const size_t m = key.size();
  if (m == 0) return true;
  if (m > text.size()) return false;
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const unsigned char first = k[0], final = k[m - 1];
  for (size_t i = 0; i + m <= text.size(); ++i) {
    if (kLower[t[i]] != first || kLower[t[i + m - 1]] != final) continue;
    size_t j = 1;
    while (j < m - 1 && kLower[t[i + j]] == k[j]) ++j;
    if (j >= m - 1) return true;
  }
  return false;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Run(benchmark::State& state, bool someWide) {
  const std::vector<std::string> titles = MakeTitles(someWide);
  std::string key;
  platform::AppendSearchFold(key, kKey, true);
  double folded = 0, plain = 0;
  long hits = 0, plainHits = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    plainHits = 0;
    for (const std::string& t : titles) plainHits += PlainContains(t, key) ? 1 : 0;
    plain += Seconds(start);
    start = std::chrono::steady_clock::now();
    hits = 0;
    for (const std::string& t : titles) hits += platform::ContainsFolded(t, key, true) ? 1 : 0;
    const double took = Seconds(start);
    state.SetIterationTime(took);
    folded += took;
    benchmark::DoNotOptimize(hits);
    benchmark::DoNotOptimize(plainHits);
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["plain_ms"] = plain * 1000.0 / static_cast<double>(state.iterations());
  state.counters["ratio_to_plain"] = plain > 0 ? folded / plain : 0;
  if (hits != plainHits) state.SkipWithError("the hits and the plain search's differ");
}

void BM_FoldedSearchAsciiTitles(benchmark::State& state) { Run(state, false); }
void BM_FoldedSearchOneTitleInTenWide(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_FoldedSearchAsciiTitles)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoldedSearchOneTitleInTenWide)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
