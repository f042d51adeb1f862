// How the Sort menu's exchange sort grows with the catalog: sorting 10,000
// and 20,000 artists by name, with the status texts on a headless screen, and
// the ratio of the two times (quadratic growth gives about 4). A plain loop
// over the same pairs of capital names is the baseline each size is set
// against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "app/sort_commands.h"
#include "catalog/records.h"
#include "catalog/sort.h"
#include "config/program_config.h"
#include "platform/machine.h"
#include "ui/window_kit.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> RandomNames(int n) {
  std::mt19937 rng(1995);
  const char* words[] = {"the", "Blue", "STONES", "band", "Of", "night", "Jazz", "trio", "and"};
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    std::string name;
    int parts = 1 + static_cast<int>(rng() % 4);
    for (int p = 0; p < parts; ++p) name += std::string(p ? " " : "") + words[rng() % 9];
    names.push_back(name.substr(0, 35));
  }
  return names;
}

struct Catalog {
  explicit Catalog(const std::vector<std::string>& names) {
    catalog::ArtistRec** link = &first;
    for (const std::string& n : names) {
      *link = catalog::NewArtist();
      (*link)->name = n;
      link = &(*link)->next;
    }
  }
  ~Catalog() { catalog::FreeCatalog(first); }
  void Rename(const std::vector<std::string>& names) {
    size_t i = 0;
    for (catalog::ArtistRec* a = first; a; a = a->next) a->name = names[i++];
  }
  catalog::ArtistRec* first = nullptr;
};

double SortSeconds(Catalog& c, const std::vector<std::string>& names) {
  c.Rename(names);
  auto t0 = Clock::now();
  app::SortArtists(c.first, catalog::kSortArtistsByName, "Sorting Artists by Name... ");
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Every pair the sort looks at, compared once, with nothing moved.
double PlainPairsSeconds(const std::vector<std::string>& names) {
  std::vector<std::string> caps = names;
  for (std::string& s : caps)
    for (char& ch : s)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  auto t0 = Clock::now();
  size_t less = 0;
  for (size_t j = 0; j < caps.size(); ++j)
    for (size_t k = j; k < caps.size(); ++k) less += caps[k] < caps[j];
  benchmark::DoNotOptimize(less);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_SortArtistsByName(benchmark::State& state) {
  platform::HeadlessMachine m(64LL * 1024 * 1024);
  config::SetDefaultConfig();
  config::ComputeColorAttrs();
  ui::InitWindows();
  std::vector<std::string> small = RandomNames(10000), large = RandomNames(20000);
  Catalog c10(small), c20(large);
  double best10 = 1e9, best20 = 1e9, plain10 = 1e9;
  for (auto _ : state) {
    double t10 = SortSeconds(c10, small);
    double t20 = SortSeconds(c20, large);
    best10 = std::min(best10, t10);
    best20 = std::min(best20, t20);
    plain10 = std::min(plain10, PlainPairsSeconds(small));
    state.SetIterationTime(t10 + t20);
  }
  state.counters["sort10k_s"] = best10;
  state.counters["sort20k_s"] = best20;
  state.counters["ratio_20k_10k"] = best20 / best10;
  state.counters["ratio_10k_to_plain_pairs"] = best10 / plain10;
}
BENCHMARK(BM_SortArtistsByName)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
