// The catalog's web page against the CSV export of the same large catalog,
// both run as the real program's commands in the same run (5,000 artists,
// 600,000 songs), and how quickly the page answers a typed filter in headless
// Chromium (skipped when Chromium or python3 is missing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_dir.h"
#include "generated_catalog.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ProgramPath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "vinylary";
  buf[n] = 0;
  return (std::filesystem::path(buf).parent_path() / "vinylary").string();
}

double RunSeconds(const std::string& command) {
  Clock::time_point t0 = Clock::now();
  int rc = std::system(command.c_str());
  double s = std::chrono::duration<double>(Clock::now() - t0).count();
  return rc == 0 ? s : -1;
}

struct LargePage {
  LargePage() {
    bench::WriteGeneratedCatalog((dir.dir / "LARGE.VYD").string());
  }
  bench::BenchDir dir;
  const std::string program = ProgramPath();
};

LargePage& Large() {
  static LargePage large;
  return large;
}

void BM_HtmlExportAgainstCsvExport(benchmark::State& state) {
  LargePage& large = Large();
  const std::string csv = "'" + large.program + "' --export-csv LARGE > large.csv";
  const std::string html = "'" + large.program + "' --export-html LARGE -o LARGE.HTML";
  double csvSeconds = 0, htmlSeconds = 0;
  for (auto _ : state) {
    double c = RunSeconds(csv), h = RunSeconds(html);
    if (c < 0 || h < 0) {
      state.SkipWithError("an export failed");
      return;
    }
    csvSeconds += c;
    htmlSeconds += h;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["csv_ms"] = 1000 * csvSeconds / n;
  state.counters["html_ms"] = 1000 * htmlSeconds / n;
  state.counters["html/csv"] = htmlSeconds / csvSeconds;
  state.counters["csv_MB"] = static_cast<double>(std::filesystem::file_size("large.csv")) / 1e6;
  state.counters["html_MB"] = static_cast<double>(std::filesystem::file_size("LARGE.HTML")) / 1e6;
}
BENCHMARK(BM_HtmlExportAgainstCsvExport)->Unit(benchmark::kMillisecond)->Iterations(3);

// The page opened in Chromium and a filter typed key by key: each key's time
// until the next frame is drawn, the slowest of them reported.
void BM_HtmlFilterInChromium(benchmark::State& state) {
  LargePage& large = Large();
  if (!std::filesystem::exists("LARGE.HTML") &&
      RunSeconds("'" + large.program + "' --export-html LARGE -o LARGE.HTML") < 0) {
    state.SkipWithError("the export failed");
    return;
  }
  const std::string script = std::string(VY_SOURCE_DIR) + "/tests/e2e/cdp_page.py";
  const std::string command = "python3 '" + script + "' LARGE.HTML --bench 'blue river' > filter.json";
  double maxKey = 0, open = 0;
  for (auto _ : state) {
    int rc = std::system(command.c_str());
    if (rc != 0) {
      state.SkipWithError(WEXITSTATUS(rc) == 77 ? "no Chromium installed" : "the page did not answer");
      return;
    }
    std::FILE* f = std::fopen("filter.json", "r");
    char buf[4096] = {};
    size_t len = f ? std::fread(buf, 1, sizeof buf - 1, f) : 0;
    if (f) std::fclose(f);
    std::string text(buf, len);
    auto figure = [&](const std::string& key) {
      size_t at = text.find("\"" + key + "\": ");
      return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + key.size() + 4);
    };
    maxKey = std::max(maxKey, figure("max_key_ms"));
    open += figure("open_s");
  }
  state.counters["open_s"] = open / static_cast<double>(state.iterations());
  state.counters["slowest_key_ms"] = maxKey;
}
BENCHMARK(BM_HtmlFilterInChromium)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
