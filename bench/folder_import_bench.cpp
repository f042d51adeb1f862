// How long a folder of 10,000 music files takes to become a catalog, against
// reading the same files' tags with TagLib alone (the baseline, measured in
// the same run): the ratio is the folder import's own cost. The files are
// short silent MP3, FLAC, Ogg and WAV files made once with sox, oggenc and lame and
// tagged through TagLib, 200 artists of 5 albums of 10 songs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/program_config.h"
#include "library/folder_import.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

constexpr int kArtists = 200, kAlbums = 5, kSongs = 10;

struct MusicFolder {
  fs::path dir;
  std::string trouble;
  MusicFolder() {
    dir = fs::temp_directory_path() / ("vybench-music-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "base");
    const std::string base = (dir / "base").string();
    const std::string make = "cd '" + base + "' && sox -D -n -r 8000 -c 1 -b 16 a.wav trim 0 1 && "
                             "sox a.wav a.flac && oggenc -Q --serial 1 -o a.ogg a.wav && lame --silent -b 8 a.wav a.mp3";
    if (std::system((make + " >/dev/null 2>&1").c_str()) != 0) {
      trouble = "sox, oggenc and lame are needed to make the music folder";
      return;
    }
    const char* kinds[] = {"mp3", "flac", "ogg", "wav"};
    std::string bytes[4];
    for (int k = 0; k < 4; ++k) {
      std::ifstream in(dir / "base" / (std::string("a.") + kinds[k]), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      bytes[k] = s.str();
    }
    fs::remove_all(dir / "base");
    for (int a = 0; a < kArtists; ++a)
      for (int b = 0; b < kAlbums; ++b) {
        const fs::path album = dir / ("Artist " + std::to_string(a)) / ("Album " + std::to_string(b));
        fs::create_directories(album);
        for (int t = 1; t <= kSongs; ++t) {
          const int k = (a + t) % 4;
          const fs::path p = album / (std::to_string(t) + " Song." + kinds[k]);
          std::ofstream(p, std::ios::binary) << bytes[k];
          TagLib::FileRef ref(p.c_str());
          ref.tag()->setArtist("Artist " + std::to_string(a));
          ref.tag()->setAlbum("Album " + std::to_string(b));
          ref.tag()->setTitle("Song " + std::to_string(t) + " of album " + std::to_string(b));
          ref.tag()->setGenre(t % 2 ? "Rock" : "Jazz");
          ref.tag()->setYear(1970 + b);
          ref.tag()->setTrack(t);
          TagLib::PropertyMap m = ref.file()->properties();
          m.replace("COMPOSER", TagLib::StringList("Writer " + std::to_string(a)));
          ref.file()->setProperties(m);
          ref.save();
        }
      }
  }
  ~MusicFolder() { fs::remove_all(dir); }
};

MusicFolder& Folder() {
  static MusicFolder folder;
  return folder;
}

double Seconds(const std::function<void()>& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What any program does to read the tags: every file of the folder through
// TagLib, its common fields and its length.
long TagLibAlone(const fs::path& dir) {
  long sum = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    TagLib::FileRef ref(e.path().c_str());
    if (ref.isNull()) continue;
    sum += ref.tag()->title().size() + ref.tag()->artist().size() + ref.tag()->album().size() +
           ref.tag()->genre().size() + ref.tag()->year() + ref.tag()->track();
    if (ref.audioProperties()) sum += ref.audioProperties()->lengthInMilliseconds();
  }
  return sum;
}

class Discard : public library::CatalogOutput {
 public:
  bool Write(std::string_view bytes) override {
    size += static_cast<long>(bytes.size());
    return true;
  }
  long size = 0;
};

long PeakResidentKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void BM_ImportMusicFolder(benchmark::State& state) {
  MusicFolder& folder = Folder();
  if (!folder.trouble.empty()) {
    state.SkipWithError(folder.trouble.c_str());
    return;
  }
  platform::HeadlessMachine machine;
  config::SetDefaultConfig();
  library::ImportNames names;
  for (int i = 0; i < config::Config().styleCount; ++i) names.styles.push_back(config::Config().styleNames[i].str());
  for (int i = 0; i < config::Config().mediaCount; ++i) names.media.push_back(config::Config().mediaNames[i].str());
  double alone = 0, imported = 0;
  long songs = 0, bytes = 0;
  // A first read of every file, so that both passes find them in the cache.
  benchmark::DoNotOptimize(TagLibAlone(folder.dir));
  const long residentBefore = PeakResidentKiB();
  for (auto _ : state) {
    alone += Seconds([&] { benchmark::DoNotOptimize(TagLibAlone(folder.dir)); });
    imported += Seconds([&] {
      Discard out;
      library::ImportProgress quiet;
      library::ImportResult r = library::ImportFolder(folder.dir.string(), names, out, quiet);
      songs = r.songs;
      bytes = out.size;
    });
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["files"] = static_cast<double>(songs);
  state.counters["catalog_KB"] = static_cast<double>(bytes) / 1e3;
  state.counters["taglib_ms"] = 1000 * alone / n;
  state.counters["import_ms"] = 1000 * imported / n;
  state.counters["import/taglib"] = imported / alone;
  // What the imports added to the process's peak, beyond the reading alone.
  state.counters["peak_rss_growth_MB"] = static_cast<double>(PeakResidentKiB() - residentBefore) / 1024;
}
BENCHMARK(BM_ImportMusicFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
