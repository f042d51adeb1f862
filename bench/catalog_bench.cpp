// How long opening and saving a catalog take, and what the window kit costs
// per box, on a headless machine. The large catalog's benchmarks measure a
// plain baseline on the same file in the same run and report the ratio:
// open against a plain line-by-line read, save (backup included) against a
// plain copy with its fsync. real_program_bench.cpp times the same open and
// save in the real program on a terminal, against wc -l and cp + sync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/catalog_commands.h"
#include "bench_dir.h"
#include "catalog/records.h"
#include "config/program_config.h"
#include "generated_catalog.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"

namespace {

// A catalog of `artists` artists with 5 releases of 10 songs each.
void MakeCatalog(AppState& s, int artists) {
  catalog::ArtistRec** a = &s.firstArtist;
  for (int i = 0; i < artists; ++i) {
    *a = catalog::NewArtist();
    (*a)->name = "Artist number " + std::to_string(i);
    catalog::ReleaseRec** r = &(*a)->firstRelease;
    for (int j = 0; j < 5; ++j) {
      *r = catalog::NewRelease();
      (*r)->title = "Release " + std::to_string(j);
      catalog::SongRec** so = &(*r)->firstSong;
      for (int k = 0; k < 10; ++k) {
        *so = catalog::NewSong();
        (*so)->title = "Song " + std::to_string(k);
        so = &(*so)->next;
      }
      r = &(*r)->next;
    }
    a = &(*a)->next;
  }
  s.currentArtist = s.firstArtist;
}

using bench::BenchDir;

// A headless program with the default configuration and an artist window.
struct Program {
  explicit Program(int64_t heapBytes) : machine(heapBytes) {
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    ui::InitWindows();
    artists::BuildArtistFields(s.artistForm);
  }
  void Open(const std::string& name) {
    s.catalogFileName = name;
    machine.keys().Enter();
    app::LoadCatalog(s);
  }
  void Save(const std::string& name) {
    s.catalogFileName = name;
    machine.keys().Enter();
    app::SaveCatalog(s);
  }
  platform::HeadlessMachine machine;
  AppState s;
};

template <class F>
double Seconds(F f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The baselines: what any program does with the same file.
long PlainLineRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  long lines = 0;
  while (std::getline(in, line)) ++lines;
  return lines;
}

void PlainCopy(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY);
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  static char buf[1 << 16];
  ssize_t n;
  while ((n = read(in, buf, sizeof buf)) > 0)
    if (write(out, buf, static_cast<size_t>(n)) != n) break;
  fsync(out);
  close(out);
  close(in);
}

long ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

// The large catalog, written once per run.
struct LargeCatalog {
  LargeCatalog() {
    bench::WriteGeneratedCatalog((dir.dir / "LARGE.VYD").string());
    bytes = static_cast<double>(std::filesystem::file_size(dir.dir / "LARGE.VYD"));
  }
  BenchDir dir;
  double bytes = 0;
  const int64_t heap = 2 * bench::GeneratedCatalogHeap();
};

LargeCatalog& Large() {
  static LargeCatalog large;
  return large;
}

void BM_OpenLargeCatalog(benchmark::State& state) {
  LargeCatalog& large = Large();
  malloc_trim(0);
  Program p(large.heap);
  double read = 0, opened = 0, firstOpen = -1;
  long residentGrowth = -1;
  for (auto _ : state) {
    read += Seconds([] { benchmark::DoNotOptimize(PlainLineRead("LARGE.VYD")); });
    long before = ResidentBytes();
    double t = Seconds([&] { p.Open("LARGE"); });
    opened += t;
    if (residentGrowth < 0) {
      residentGrowth = ResidentBytes() - before;
      firstOpen = t;
    }
  }
  // The first open also takes the memory from the system; the later ones
  // find it freed by the open before.
  state.counters["first_open_ms"] = 1000 * firstOpen;
  state.counters["MB"] = large.bytes / 1e6;
  state.counters["read_ms"] = 1000 * read / static_cast<double>(state.iterations());
  state.counters["open_ms"] = 1000 * opened / static_cast<double>(state.iterations());
  state.counters["open/read"] = opened / read;
  // What the process holds per byte of the accounted heap after the first open.
  state.counters["rss/heap"] =
      static_cast<double>(residentGrowth) / static_cast<double>(platform::heap().Used());
  state.counters["artists"] = catalog::CountArtists(p.s.firstArtist);
}
BENCHMARK(BM_OpenLargeCatalog)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveLargeCatalog(benchmark::State& state) {
  LargeCatalog& large = Large();
  Program p(large.heap);
  p.Open("LARGE");
  config::Config().backupCatalog = true;
  double copied = 0, saved = 0;
  for (auto _ : state) {
    copied += Seconds([] { PlainCopy("LARGE.VYD", "COPY.VYD"); });
    saved += Seconds([&] { p.Save("LARGE"); });
  }
  state.counters["copy_ms"] = 1000 * copied / static_cast<double>(state.iterations());
  state.counters["save_ms"] = 1000 * saved / static_cast<double>(state.iterations());
  state.counters["save/copy"] = saved / copied;
  std::filesystem::remove("COPY.VYD");
}
BENCHMARK(BM_SaveLargeCatalog)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveAndLoadCatalog(benchmark::State& state) {
  BenchDir dir;
  Program p(64LL * 1024 * 1024);
  config::Config().backupCatalog = false;
  MakeCatalog(p.s, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    p.Save("BENCH");
    p.Open("BENCH");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  catalog::FreeCatalog(p.s.firstArtist);
}
BENCHMARK(BM_SaveAndLoadCatalog)->Arg(30)->Arg(300);

void BM_OpenAndCloseWindow(benchmark::State& state) {
  platform::HeadlessMachine m;
  ui::InitWindows();
  for (auto _ : state) {
    ui::OpenWindow(8, 21, 9, 42, 0x4F, 0x4F, ui::kFrameDouble, ui::kShadowLowerLeft, 1);
    ui::CloseWindow();
  }
}
BENCHMARK(BM_OpenAndCloseWindow);

}  // namespace
