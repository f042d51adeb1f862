// How long a song-title search takes over a large catalog, against `grep -ci`
// counting the same word in the same catalog file, both timed in this run.
//
// The catalog: 5,000 artists with 10 releases of 12 songs each (50,000
// releases, 600,000 songs), about 32 MB as a catalog file. Song titles,
// writers and release titles come from separate word lists, so the word
// searched for stands only in song titles and grep's line count equals the
// number of hits.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/catalog_commands.h"
#include "bench_dir.h"
#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/machine.h"
#include "search/search_match.h"
#include "search/search_result.h"
#include "state/app_state.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"

namespace {

constexpr int kArtists = 5000;
constexpr int kReleasesPerArtist = 10;
constexpr int kSongsPerRelease = 12;
constexpr const char* kKey = "midnight";

const char* const kTitleWords[] = {
    "love",  "heart",   "night", "dance",  "river", "fire",   "blue",   "summer", "dream",
    "road",  "rain",    "city",  "light",  "girl",  "home",   "time",   "wild",   "sweet",
    "train", "morning", "stone", "golden", "angel", "thunder", "shadow", "ocean", "highway",
    "moon",  "sunday",  "heaven", "little", "lonely", "forever", "crazy", "broken", "electric",
    "yellow", "window", "mountain", "silver", "paper", "radio", "velvet", "desert", "island",
    "winter", "garden", "memory", "secret", "echo",   "midnight"};
const char* const kWriterNames[] = {"Smith", "Jones", "Brown", "Taylor", "Wilson", "Davies",
                                    "Evans", "Thomas", "Roberts", "Walker", "Wright", "Hall"};
const char* const kReleaseWords[] = {"Greatest", "Hits", "Live", "Sessions", "Volume",
                                     "Collection", "Anthology", "Tapes", "Demos", "Unplugged"};

// A small deterministic generator, so every run searches the same catalog.
struct Lcg {
  uint64_t x = 12345;
  uint32_t Next() {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(x >> 33);
  }
  template <size_t N>
  const char* Pick(const char* const (&list)[N]) {
    return list[Next() % N];
  }
};

std::string Capitalized(const char* word) {
  std::string w = word;
  w[0] = static_cast<char>(w[0] - 'a' + 'A');
  return w;
}

void Generate(AppState& s) {
  Lcg rng;
  catalog::ArtistRec** a = &s.firstArtist;
  for (int i = 0; i < kArtists; ++i) {
    *a = catalog::NewArtist();
    (*a)->name = "Band " + std::to_string(i);
    (*a)->styleIndex = static_cast<int16_t>(i % 11 + 1);
    catalog::ReleaseRec** r = &(*a)->firstRelease;
    for (int j = 0; j < kReleasesPerArtist; ++j) {
      *r = catalog::NewRelease();
      (*r)->title = std::string(rng.Pick(kReleaseWords)) + " " + rng.Pick(kReleaseWords) + " " +
                    std::to_string(j + 1);
      (*r)->year = static_cast<int16_t>(1950 + rng.Next() % 50);
      (*r)->producer = rng.Pick(kWriterNames);
      catalog::SongRec** g = &(*r)->firstSong;
      for (int k = 0; k < kSongsPerRelease; ++k) {
        *g = catalog::NewSong();
        (*g)->track = std::to_string(k + 1);
        std::string title = Capitalized(rng.Pick(kTitleWords));
        int words = 3 + static_cast<int>(rng.Next() % 3);
        for (int w = 1; w < words; ++w) title += std::string(" ") + rng.Pick(kTitleWords);
        (*g)->title = title;
        (*g)->writer = std::string(rng.Pick(kWriterNames)) + "/" + rng.Pick(kWriterNames);
        (*g)->minutes = static_cast<int16_t>(1 + rng.Next() % 7);
        (*g)->seconds = static_cast<int16_t>(rng.Next() % 60);
        g = &(*g)->next;
      }
      r = &(*r)->next;
    }
    a = &(*a)->next;
  }
  s.currentArtist = s.pageTopArtist = s.firstArtist;
}

// The catalog in memory and as BIGCAT.VYD in a folder of its own, made once.
struct BigCatalog {
  BigCatalog() : machine(1024LL * 1024 * 1024) {
    config::SetDefaultConfig();
    config::Config().backupCatalog = false;
    config::ComputeColorAttrs();
    ui::InitWindows();
    artists::BuildArtistFields(s.artistForm);
    Generate(s);
    machine.keys().Text("BIGCAT").Enter();
    app::SaveCatalog(s);
    file = (work.dir / "BIGCAT.VYD").string();
    fileBytes = static_cast<int64_t>(std::filesystem::file_size(file));
  }
  ~BigCatalog() {
    search::FreeSearchResults(s.searchResults);
    catalog::FreeCatalog(s.firstArtist);
  }
  bench::BenchDir work;
  platform::HeadlessMachine machine;
  AppState s;
  std::string file;
  int64_t fileBytes = 0;
};

BigCatalog& Big() {
  static BigCatalog big;
  return big;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// grep -ci over the file: its wall time, and the count it printed.
double TimeGrep(const std::string& file, long& count) {
  std::string command = std::string("grep -ci ") + kKey + " '" + file + "'";
  auto start = std::chrono::steady_clock::now();
  FILE* p = popen(command.c_str(), "r");
  count = -1;
  if (p) {
    if (std::fscanf(p, "%ld", &count) != 1) count = -1;
    pclose(p);
  }
  return Seconds(std::chrono::steady_clock::now() - start);
}

// Each iteration times one search pass (the hits freed afterwards, untimed)
// and one grep; the ratio of the sums is the figure to watch. The pass alone,
// without the screen: real_program_bench.cpp times the search as the program
// runs it, status rows and all (target there: half of grep's time or less).
void BM_SongTitleSearchAgainstGrep(benchmark::State& state) {
  BigCatalog& big = Big();
  AppState& s = big.s;
  search::SearchCriteria criteria{search::kSongName, kKey, false};
  long steps = 0;
  search::PassProgress progress = [&steps](const search::PassStep&) { ++steps; };
  double searchTotal = 0, grepTotal = 0;
  long hits = 0, grepCount = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    search::PassOutcome out =
        search::SearchCatalog(s.firstArtist, criteria, false, s.searchResults, progress);
    double took = Seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(took);
    searchTotal += took;
    hits = out.hits;
    benchmark::DoNotOptimize(s.searchResults);
    search::FreeSearchResults(s.searchResults);
    grepTotal += TimeGrep(big.file, grepCount);
  }
  state.counters["file_MB"] = static_cast<double>(big.fileBytes) / 1e6;
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["grep_count"] = static_cast<double>(grepCount);
  state.counters["grep_ms"] = grepTotal * 1000.0 / static_cast<double>(state.iterations());
  state.counters["ratio_to_grep"] = grepTotal > 0 ? searchTotal / grepTotal : 0;
  if (hits != grepCount) state.SkipWithError("the hits and grep's count differ");
}
BENCHMARK(BM_SongTitleSearchAgainstGrep)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
