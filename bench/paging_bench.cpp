// What paging costs: opening the same catalog with the swap file on and off,
// each open writing every artist's releases to the swap files, and saving it
// again, which pages every artist back in. Prints the ratios of the times
// with paging to the times without.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/catalog_commands.h"
#include "bench_dir.h"
#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "config/program_config.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::BenchDir;

// A catalog file of `artists` artists with 5 releases of 10 songs each.
void WriteCatalogFile(const std::string& path, int artists) {
  std::string out;
  for (int a = 0; a < artists; ++a) {
    if (a) out += "\r\n";
    out += "Artist number " + std::to_string(a) + "\r\n" + std::to_string(a % 11 + 1) + "\r\n";
    for (int r = 0; r < 5; ++r) {
      out += "Release " + std::to_string(r) + " of artist " + std::to_string(a) +
             "\r\n1994\r\n1 1 2\r\nSome Company\r\nCAT-" + std::to_string(r) +
             "\r\nA Producer\r\n10\r\n";
      for (int s = 0; s < 10; ++s)
        out += std::to_string(s + 1) + "\r\nSong title number " + std::to_string(s) + "\r\n3 " +
               std::to_string(s * 5) + " Some Writer\r\n";
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(out.data(), 1, out.size(), f);
  std::fclose(f);
}

struct Timing {
  double open = 1e9, save = 1e9;
};

void OpenAndSave(AppState& s, platform::HeadlessMachine& m, bool paging, Timing& best) {
  config::Config().useSwapFile = paging;
  catalog::InitSwap();
  s.catalogFileName = "";
  m.keys().Text("BENCH").Enter();
  auto t0 = Clock::now();
  app::LoadCatalog(s);
  auto t1 = Clock::now();
  m.keys().Text("OUT").Enter();
  app::SaveCatalog(s);
  auto t2 = Clock::now();
  best.open = std::min(best.open, std::chrono::duration<double>(t1 - t0).count());
  best.save = std::min(best.save, std::chrono::duration<double>(t2 - t1).count());
  catalog::RemoveSwapFiles();
  catalog::FreeCatalog(s.firstArtist);
  s.currentArtist = nullptr;
}

void BM_OpenWithPagingOnAndOff(benchmark::State& state) {
  BenchDir dir;
  platform::HeadlessMachine m(256LL * 1024 * 1024);
  config::SetDefaultConfig();
  config::Config().backupCatalog = false;
  config::ComputeColorAttrs();
  ui::InitWindows();
  AppState s;
  artists::BuildArtistFields(s.artistForm);
  WriteCatalogFile("BENCH.VYD", static_cast<int>(state.range(0)));
  Timing off, on;
  for (auto _ : state) {
    auto t0 = Clock::now();
    OpenAndSave(s, m, false, off);
    OpenAndSave(s, m, true, on);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  state.counters["open_off_s"] = off.open;
  state.counters["open_on_s"] = on.open;
  state.counters["ratio_open_on_off"] = on.open / off.open;
  state.counters["ratio_save_on_off"] = on.save / off.save;
}
BENCHMARK(BM_OpenWithPagingOnAndOff)->Arg(2000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
