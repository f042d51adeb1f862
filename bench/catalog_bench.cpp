// How long opening and saving a catalog take, and what the window kit costs
// per box, on a headless machine.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/app_state.h"
#include "artists/artist_window.h"
#include "app/catalog_commands.h"
#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/machine.h"
#include "ui/window_kit.h"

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

struct BenchDir {
  BenchDir() {
    old = std::filesystem::current_path();
    std::string t = (std::filesystem::temp_directory_path() / "vybench-XXXXXX").string();
    dir = mkdtemp(t.data());
    std::filesystem::current_path(dir);
  }
  ~BenchDir() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path old, dir;
};

void BM_SaveAndLoadCatalog(benchmark::State& state) {
  BenchDir dir;
  platform::HeadlessMachine m(64LL * 1024 * 1024);
  config::SetDefaultConfig();
  config::Config().backupCatalog = false;
  config::ComputeColorAttrs();
  ui::InitWindows();
  AppState s;
  artists::BuildArtistFields(s.artistForm);
  MakeCatalog(s, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    m.keys().Text("BENCH").Enter();
    app::SaveCatalog(s);
    s.catalogFileName = "BENCH";
    m.keys().Enter();
    app::LoadCatalog(s);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  catalog::FreeCatalog(s.firstArtist);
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
