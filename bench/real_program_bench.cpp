// Open, save and a song-title search in the real program, each against the
// plain tool that stands beside it on the same file in the same run:
//
//   open          the program's Open of the catalog   / wc -l on the file
//   save          Save with the backup kept           / cp of the file, then sync of the copy
//   search        a song-title search, not case-sensitive / grep -ci, its output to a pipe
//
// for the generated catalogs of 5,000 artists (31.7 MB) and 20,000 (127 MB).
// The program runs on a pseudo terminal of 80x25 (real_program.h), a fresh
// process for every open and save. A command is timed from the key that
// starts it (Enter on the file prompt, Enter on "Case Sensitive?") to the
// menu that F10 typed right after it drops down (a box drawn at once, unlike
// the boxes that grow): the program reads that key only when the command has
// ended and its screen has gone out, so the time holds the whole command and
// every status text, figure and page it shows on the way.
// Each figure is the median of several runs; the ratio is that of the medians.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "generated_catalog.h"
#include "real_program.h"

namespace {

namespace fs = std::filesystem;
using bench::RealProgram;
namespace keys = bench::keys;

// The first command of the File menu, shown when F10 drops it down.
constexpr const char* kMenuShown = "About Vinylary!";
// A word of the generated catalog's song titles.
constexpr const char* kSearchWord = "midnight";

// The generated catalog as LARGE.VYD in a folder of its own, written once
// per run and removed at its end. The benchmark's own current folder stays.
struct Catalog {
  explicit Catalog(int artists) {
    std::string t = (fs::temp_directory_path() / "vyreal-XXXXXX").string();
    if (mkdtemp(t.data())) dir = t;
    shape.artists = artists;
    file = (dir / "LARGE.VYD").string();
    bench::WriteGeneratedCatalog(file, shape);
    heapKib = 2 * bench::GeneratedCatalogHeap(shape) / 1024;
  }
  ~Catalog() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  bench::CatalogShape shape;
  std::string file;
  long long heapKib = 0;
};

Catalog& CatalogOf(int artists) {
  if (artists <= 5000) {
    static Catalog small(5000);
    return small;
  }
  static Catalog large(artists);
  return large;
}

// The program started in the catalog's folder, past its start-up box.
bool StartProgram(RealProgram& p, const Catalog& c) {
  if (!p.Start(c.dir.string(), {"--heap=" + std::to_string(c.heapKib)})) return false;
  if (!p.WaitFor("Vinylary! Version v1.00b")) return false;
  p.Send(keys::kEnter);
  return true;
}

// File menu, command `n` (2 Open, 3 Save), up to its prompt.
bool FileCommand(RealProgram& p, int n, const char* prompt) {
  p.Mark();
  p.Send(keys::kF10);
  for (int i = 1; i < n; ++i) p.Send(keys::kDown);
  p.Send(keys::kEnter);
  return p.WaitFor(prompt);
}

// The seconds from a command's last key to the menu of F10 typed after it;
// the menu is closed again. Negative when it never came.
double TimedCommand(RealProgram& p, const char* lastKey) {
  p.Mark();
  bool shown = false;
  double t = bench::SecondsOf([&] {
    p.Send(std::string(lastKey) + keys::kF10);
    shown = p.WaitFor(kMenuShown);
  });
  p.SendEscape();
  return shown ? t : -1;
}

// Open LARGE from the prompt; the seconds it took, negative on a failure.
double TimedOpen(RealProgram& p) {
  if (!FileCommand(p, 2, "Open Music Database File")) return -1;
  p.Send("LARGE");
  p.Mark();
  return TimedCommand(p, keys::kEnter);
}

// Each run on its own line on standard error when VY_BENCH_VERBOSE is set.
void Note(const char* what, double seconds, double toolSeconds) {
  if (std::getenv("VY_BENCH_VERBOSE"))
    std::fprintf(stderr, "%s %.1f ms, tool %.1f ms\n", what, 1000 * seconds, 1000 * toolSeconds);
}

void Report(benchmark::State& state, const char* program, double programMs, const char* tool,
            double toolMs) {
  state.counters[program] = programMs;
  state.counters[tool] = toolMs;
  state.counters["ratio"] = toolMs > 0 ? programMs / toolMs : 0;
}

void BM_RealOpen(benchmark::State& state) {
  Catalog& c = CatalogOf(static_cast<int>(state.range(0)));
  std::vector<double> opens, counts;
  for (auto _ : state) {
    for (int run = 0; run < 5; ++run) {
      counts.push_back(bench::SecondsOfTool({"wc", "-l", c.file}));
      RealProgram p;
      if (!StartProgram(p, c)) return state.SkipWithError("the program did not start");
      double t = TimedOpen(p);
      if (t < 0) return state.SkipWithError("the open did not end");
      opens.push_back(t);
      Note("open", t, counts.back());
      p.Quit();
    }
  }
  Report(state, "open_ms", 1000 * bench::Median(opens), "wc_l_ms", 1000 * bench::Median(counts));
}
BENCHMARK(BM_RealOpen)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RealSave(benchmark::State& state) {
  Catalog& c = CatalogOf(static_cast<int>(state.range(0)));
  const std::string copy = (c.dir / "COPY.VYD").string();
  std::vector<double> saves, copies;
  for (auto _ : state) {
    RealProgram p;
    if (!StartProgram(p, c) || TimedOpen(p) < 0) return state.SkipWithError("the open did not end");
    for (int run = 0; run < 5; ++run) {
      copies.push_back(bench::SecondsOfTool({"cp", c.file, copy}) + bench::SecondsOfTool({"sync", copy}));
      // The prompt offers the catalog's own name: Enter saves it over itself,
      // its previous file kept as LARGE.VYB.
      if (!FileCommand(p, 3, "Save Music Database File")) return state.SkipWithError("no save prompt");
      double t = TimedCommand(p, keys::kEnter);
      if (t < 0) return state.SkipWithError("the save did not end");
      saves.push_back(t);
      Note("save", t, copies.back());
    }
    p.Quit();
  }
  fs::remove(copy);
  if (!fs::exists(c.dir / "LARGE.VYB")) return state.SkipWithError("no backup was kept");
  Report(state, "save_ms", 1000 * bench::Median(saves), "cp_sync_ms", 1000 * bench::Median(copies));
}
BENCHMARK(BM_RealSave)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RealSongTitleSearch(benchmark::State& state) {
  Catalog& c = CatalogOf(static_cast<int>(state.range(0)));
  std::vector<double> searches, greps;
  for (auto _ : state) {
    RealProgram p;
    if (!StartProgram(p, c) || TimedOpen(p) < 0) return state.SkipWithError("the open did not end");
    // The Search menu; the key typed in, Down to Field, Right four times to
    // Song Name.
    p.Mark();
    p.Send(keys::kF10);
    p.Send(keys::kRight);
    p.Send(keys::kEnter);
    if (!p.WaitFor("Search Results")) return state.SkipWithError("no search window");
    p.Send(std::string(kSearchWord) + keys::kEnter + keys::kDown);
    p.Mark();
    p.Send(std::string(keys::kRight) + keys::kRight + keys::kRight + keys::kRight);
    if (!p.WaitFor("Song Name")) return state.SkipWithError("the field is not Song Name");
    for (int run = 0; run < 7; ++run) {
      greps.push_back(bench::SecondsOfTool({"grep", "-ci", kSearchWord, c.file}, true));
      p.Mark();
      p.Send(keys::kAltS);
      if (!p.WaitFor("Case Sensitive?")) return state.SkipWithError("no question");
      double t = TimedCommand(p, keys::kEnter);
      if (t < 0) return state.SkipWithError("the search did not end");
      searches.push_back(t);
      Note("search", t, greps.back());
    }
    p.Quit();
  }
  Report(state, "search_ms", 1000 * bench::Median(searches), "grep_ci_ms", 1000 * bench::Median(greps));
}
BENCHMARK(BM_RealSongTitleSearch)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
