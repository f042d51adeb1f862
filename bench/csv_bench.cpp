// The CSV commands on large files, each beside a plain baseline on the same
// bytes in the same run:
//
//   export   vinylary --export-csv LARGE -o OUT.CSV   / cp of the CSV
//            (the file written safely: flushed to disk before it takes its
//            name), and vinylary --export-csv LARGE > OUT.CSV as well
//   import   vinylary --import-csv LARGE.CSV AGAIN    / cp of the CSV, then sync of the copy
//
// for the generated catalogs of 5,000 artists (31.7 MB, an 88 MB CSV) and
// 20,000 (127 MB, 354 MB), run as the real program (bin/vinylary beside the
// benchmark, or VY_BENCH_PROGRAM) at its default heap. The peak memory of
// each command is the kernel's (getrusage of the child that ran it). Each
// time is the median of several runs; the ratio is that of the medians.
// The import must give the catalog back byte for byte.
//
// Beside them, in the process: the rows of the large CSV read by our reader
// and by libcsv's, and an import of lines that end in a CR alone against the
// same rows in CR LF.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_dir.h"
#include "catalog/records.h"
#include "exchange/catalog_csv.h"
#include "exchange/csv_rows.h"
#include "exchange/csv_rows_libcsv.h"
#include "generated_catalog.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

template <class F>
double Seconds(F f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One run of a program as a child process: its time, the peak of its
// resident memory as the kernel counted it, and whether it exited 0.
struct Run {
  double seconds = 0;
  double peakMB = 0;
  bool ok = false;
};

// Runs argv (a path, or a name looked for in PATH) in `dir`, its standard
// output to `out` (or nowhere), its messages nowhere.
Run RunChild(const std::vector<std::string>& argv, const fs::path& dir, const std::string& out = "") {
  std::vector<char*> args;
  std::vector<std::string> copy = argv;
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  Run run;
  int status = 0;
  rusage usage{};
  run.seconds = Seconds([&] {
    pid_t pid = fork();
    if (pid == 0) {
      int sink = out.empty() ? open("/dev/null", O_WRONLY) : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int quiet = open("/dev/null", O_WRONLY);
      if (sink < 0 || quiet < 0 || chdir(dir.c_str()) != 0) _exit(127);
      dup2(sink, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execvp(args[0], args.data());
      _exit(127);
    }
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) status = -1;
  });
  run.ok = status == 0;
  run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
  return run;
}

std::string Program() {
  if (const char* p = std::getenv("VY_BENCH_PROGRAM")) return p;
  std::error_code ec;
  return (fs::read_symlink("/proc/self/exe", ec).parent_path() / "vinylary").string();
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool SameFiles(const fs::path& a, const fs::path& b) {
  return fs::file_size(a) == fs::file_size(b) && FileBytes(a) == FileBytes(b);
}

// A generated catalog and its CSV, made once per run (the CSV by the
// program itself).
struct Catalog {
  explicit Catalog(int artists) {
    bench::CatalogShape shape;
    shape.artists = artists;
    bench::WriteGeneratedCatalog((dir.dir / "LARGE.VYD").string(), shape);
    made = RunChild({Program(), "--export-csv", "LARGE", "-o", "LARGE.CSV"}, dir.dir).ok;
    if (made) csvMB = static_cast<double>(fs::file_size(dir.dir / "LARGE.CSV")) / 1e6;
  }
  bench::BenchDir dir;
  bool made = false;
  double csvMB = 0;
};

// Made when first asked for; their folders go at the end of the run.
Catalog& CatalogOf(int artists) {
  static std::unique_ptr<Catalog> small, large;
  std::unique_ptr<Catalog>& c = artists <= 5000 ? small : large;
  if (!c) c = std::make_unique<Catalog>(artists);
  return *c;
}

constexpr int kRuns = 5;

void Report(benchmark::State& state, const Catalog& c, const char* name, const std::vector<double>& program,
            const char* floorName, const std::vector<double>& floor, double peakMB) {
  const double p = Median(program), f = Median(floor);
  state.counters["csv_MB"] = c.csvMB;
  state.counters[name] = 1000 * p;
  state.counters[floorName] = 1000 * f;
  state.counters["ratio"] = f > 0 ? p / f : 0;
  state.counters["peak_MB"] = peakMB;
}

void BM_CsvExport(benchmark::State& state) {
  Catalog& c = CatalogOf(static_cast<int>(state.range(0)));
  if (!c.made) return state.SkipWithError("the catalog's CSV could not be made");
  std::vector<double> exports, toStdout, copies;
  double peak = 0;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      // Each command starts with nothing of the one before still on its way
      // to the disk: the export's own flush would otherwise wait for the
      // copy's bytes too. The syncs are not timed.
      Run cp = RunChild({"cp", "LARGE.CSV", "COPY.CSV"}, c.dir.dir);
      RunChild({"sync"}, c.dir.dir);
      Run ex = RunChild({Program(), "--export-csv", "LARGE", "-o", "OUT.CSV"}, c.dir.dir);
      Run out = RunChild({Program(), "--export-csv", "LARGE"}, c.dir.dir, (c.dir.dir / "STDOUT.CSV").string());
      RunChild({"sync"}, c.dir.dir);
      if (!cp.ok || !ex.ok || !out.ok) return state.SkipWithError("the export or the copy failed");
      copies.push_back(cp.seconds);
      exports.push_back(ex.seconds);
      toStdout.push_back(out.seconds);
      peak = std::max({peak, ex.peakMB, out.peakMB});
    }
  }
  if (!SameFiles(c.dir.dir / "OUT.CSV", c.dir.dir / "LARGE.CSV") ||
      !SameFiles(c.dir.dir / "STDOUT.CSV", c.dir.dir / "LARGE.CSV"))
    return state.SkipWithError("the CSV changed");
  for (const char* name : {"COPY.CSV", "OUT.CSV", "STDOUT.CSV"}) fs::remove(c.dir.dir / name);
  Report(state, c, "export_ms", exports, "cp_ms", copies, peak);
  state.counters["stdout_ms"] = 1000 * Median(toStdout);
  state.counters["stdout/cp"] = Median(toStdout) / Median(copies);
}
BENCHMARK(BM_CsvExport)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CsvImport(benchmark::State& state) {
  Catalog& c = CatalogOf(static_cast<int>(state.range(0)));
  if (!c.made) return state.SkipWithError("the catalog's CSV could not be made");
  std::vector<double> imports, copies;
  double peak = 0;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      Run cp = RunChild({"cp", "LARGE.CSV", "COPY.CSV"}, c.dir.dir);
      Run sync = RunChild({"sync", "COPY.CSV"}, c.dir.dir);
      fs::remove(c.dir.dir / "AGAIN.VYD");
      Run im = RunChild({Program(), "--import-csv", "LARGE.CSV", "AGAIN"}, c.dir.dir);
      if (!cp.ok || !sync.ok || !im.ok) return state.SkipWithError("the import or the copy failed");
      copies.push_back(cp.seconds + sync.seconds);
      imports.push_back(im.seconds);
      peak = std::max(peak, im.peakMB);
    }
  }
  if (!SameFiles(c.dir.dir / "AGAIN.VYD", c.dir.dir / "LARGE.VYD"))
    return state.SkipWithError("the catalog did not come back byte for byte");
  fs::remove(c.dir.dir / "COPY.CSV");
  fs::remove(c.dir.dir / "AGAIN.VYD");
  Report(state, c, "import_ms", imports, "cp_sync_ms", copies, peak);
}
BENCHMARK(BM_CsvImport)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The rows alone, from memory: the reader of our own against libcsv's, the
// measured reason the import reads with ours.
void BM_CsvRowReaders(benchmark::State& state) {
  Catalog& c = CatalogOf(5000);
  if (!c.made) return state.SkipWithError("the catalog's CSV could not be made");
  const std::string bytes = FileBytes(c.dir.dir / "LARGE.CSV");
  auto rowsOf = [&](auto* reader) {
    using Reader = std::remove_pointer_t<decltype(reader)>;
    catalog::CsvBytes in(bytes);
    catalog::CsvFacts facts;
    catalog::ScanCsvInput(in, facts);
    Reader rows(in, facts);
    catalog::CsvRow row;
    long n = 0;
    while (rows.Next(row)) ++n;
    return n;
  };
  std::vector<double> ours, theirs;
  long oursRows = 0, theirRows = 0;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      ours.push_back(Seconds([&] { oursRows = rowsOf(static_cast<catalog::CsvRowReader*>(nullptr)); }));
      theirs.push_back(Seconds([&] { theirRows = rowsOf(static_cast<catalog::LibcsvRowReader*>(nullptr)); }));
    }
  }
  if (oursRows != theirRows || oursRows != 600001) return state.SkipWithError("the readers disagree");
  state.counters["rows"] = static_cast<double>(oursRows);
  state.counters["ours_ms"] = 1000 * Median(ours);
  state.counters["libcsv_ms"] = 1000 * Median(theirs);
  state.counters["ours/libcsv"] = Median(ours) / Median(theirs);
}
BENCHMARK(BM_CsvRowReaders)->Iterations(1)->Unit(benchmark::kMillisecond);

catalog::CsvNames Names() {
  catalog::CsvNames n;
  n.styles = {"Pop/Rock", "Heavy Metal", "Hard Rock", "Clssc. Rock", "Rap", "Soul",
              "Alternative", "Classical", "Soundtrack", "Country", "Jazz"};
  n.media = {"CD", "Cassette", "Record", "Video", "45"};
  return n;
}

// Frees each artist once read, as the import command's file does.
class Discard : public catalog::CsvArtistSink {
 public:
  bool TakeArtist(catalog::ArtistRec* artist) override {
    catalog::FreeArtist(artist);
    return true;
  }
};

// 200,000 song rows: 4,000 artists of 5 releases of 10 songs.
std::string SongRows(const char* lineEnd) {
  std::string csv = std::string("Artist,Style,Release,Year,Media,Type,Quality,Producer,Company,Catalog Number,"
                                "Track,Title,Writer,Length") +
                    lineEnd;
  for (int a = 0; a < 4000; ++a)
    for (int r = 0; r < 5; ++r)
      for (int s = 0; s < 10; ++s)
        csv += "Artist " + std::to_string(a) + ",Rap,Release " + std::to_string(r) + ",1990,CD,LP,AAD,Prod,Co,CAT " +
               std::to_string(r) + "," + std::to_string(s) + " ,Song " + std::to_string(s) + ",Writer,3:0" +
               std::to_string(s) + lineEnd;
  return csv;
}

void BM_CsvImportCrLineEnds(benchmark::State& state) {
  platform::HeadlessMachine machine(64LL << 20);
  const std::string crlf = SongRows("\r\n"), cr = SongRows("\r");
  const catalog::CsvNames names = Names();
  auto read = [&](const std::string& bytes) {
    catalog::CsvBytes in(bytes);
    Discard sink;
    catalog::CsvProgress quiet;
    catalog::CsvImportResult r = catalog::ReadCsv(in, names, sink, quiet);
    if (r.end != catalog::CsvEnd::kRead || r.songs != 200000) state.SkipWithError("the rows were not all read");
  };
  double crlfSeconds = 0, crSeconds = 0;
  for (auto _ : state) {
    crlfSeconds += Seconds([&] { read(crlf); });
    crSeconds += Seconds([&] { read(cr); });
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["rows"] = 200000;
  state.counters["crlf_ms"] = 1000 * crlfSeconds / n;
  state.counters["cr_ms"] = 1000 * crSeconds / n;
  state.counters["cr/crlf"] = crSeconds / crlfSeconds;
}
BENCHMARK(BM_CsvImportCrLineEnds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
