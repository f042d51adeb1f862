// What the catalog report and the statistics pass cost against plain
// baselines measured in the same run: writing the report's bytes with one
// fwrite and an fsync, and one bare walk over the lists.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "bench_dir.h"
#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/machine.h"
#include "reports/catalog_report.h"
#include "reports/statistics.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// `artists` artists of 10 releases with 12 songs each.
catalog::ArtistRec* MakeCatalog(int artists) {
  // `a`, `r` and `so` each point at the link to fill next, so the first node needs no special case
  // and nodes keep their creation order. Zero artists gives a null list.
  catalog::ArtistRec* first = nullptr;
  catalog::ArtistRec** a = &first;
  for (int i = 0; i < artists; ++i) {
    *a = catalog::NewArtist();
    (*a)->name = "Artist number " + std::to_string(i);
    (*a)->styleIndex = static_cast<int16_t>(i % 11 + 1);
    catalog::ReleaseRec** r = &(*a)->firstRelease;
    for (int j = 0; j < 10; ++j) {
      *r = catalog::NewRelease();
      (*r)->title = "A release of some length, number " + std::to_string(j);
      (*r)->year = static_cast<int16_t>(1960 + j);
      (*r)->producer = "A Producer";
      catalog::SongRec** so = &(*r)->firstSong;
      for (int k = 0; k < 12; ++k) {
        *so = catalog::NewSong();
        (*so)->title = "Song title number " + std::to_string(k);
        (*so)->writer = "A. Writer";
        (*so)->minutes = static_cast<int16_t>(k % 7);
        (*so)->seconds = static_cast<int16_t>(k * 7 % 60);
        // Moving on to the new song's own link makes each append constant time, with no walk to
        // the end of the list.
        so = &(*so)->next;
      }
      r = &(*r)->next;
    }
    a = &(*a)->next;
  }
  return first;
}

// Members are built before the constructor body runs, so the machine exists by the time the
// configuration is set; 256 << 20 asks for 268,435,456 bytes.
struct BenchSetup {
  BenchSetup() : machine(int64_t{256} << 20) {
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
  }
  bench::BenchDir dir;
  platform::HeadlessMachine machine;
};

// Keeps its own sums for the ratio, since the library's time per iteration covers both writes
// together.
void BM_CatalogReportAgainstPlainWrite(benchmark::State& state) {
  BenchSetup setup;
  catalog::ArtistRec* first = MakeCatalog(static_cast<int>(state.range(0)));
  const platform::DateTime date{1995, 12, 21, 0, 0, 0};
  double report = 0, plain = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    reports::WriteReportFile("BENCH.VYR", first, "BENCH", date, date);
    report += Seconds(t0);

    // Reading the report back gives the plain write exactly the same bytes. It falls outside both
    // sums, and the pause keeps it out of the library's time too.
    state.PauseTiming();
    std::ifstream in("BENCH.VYR", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    state.ResumeTiming();
    t0 = Clock::now();
    std::FILE* f = std::fopen("PLAIN.TXT", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // fsync reaches only what the kernel holds, so the stdio buffer has to be emptied first.
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    plain += Seconds(t0);
  }
  // Both sums cover the same iterations, so their ratio equals that of the averages: 0.6 s against
  // 0.2 s gives 3.
  state.counters["ratio_to_plain_write"] = plain > 0 ? report / plain : 0;
  catalog::FreeCatalog(first);
}
BENCHMARK(BM_CatalogReportAgainstPlainWrite)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_StatisticsAgainstPlainWalk(benchmark::State& state) {
  BenchSetup setup;
  catalog::ArtistRec* first = MakeCatalog(static_cast<int>(state.range(0)));
  double stats = 0, plain = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    benchmark::DoNotOptimize(reports::ComputeStatistics(first));
    stats += Seconds(t0);

    t0 = Clock::now();
    long long seconds = 0;
    // For 1,000 artists the sum is 21,420,000: each release adds 31 minutes and 282 seconds, 2,142
    // seconds in all, over 10,000 releases.
    for (const catalog::ArtistRec* a = first; a; a = a->next)
      for (const catalog::ReleaseRec* r = a->firstRelease; r; r = r->next)
        for (const catalog::SongRec* s = r->firstSong; s; s = s->next)
          seconds += s->minutes * 60 + s->seconds;
    // Using the sum keeps the compiler from removing the walk, which would leave nothing to
    // measure against.
    benchmark::DoNotOptimize(seconds);
    plain += Seconds(t0);
  }
  state.counters["ratio_to_plain_walk"] = plain > 0 ? stats / plain : 0;
  catalog::FreeCatalog(first);
}
BENCHMARK(BM_StatisticsAgainstPlainWalk)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
