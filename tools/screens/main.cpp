// Draws the pictures of the README's first-use guide from the program's own
// screen model (make screenshots), or checks that the pictures kept in the
// tree are what the program draws today (a test).
//   vinylary_screenshots [--text] OUTDIR
//   vinylary_screenshots --check DIR README.md
#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/data_files.h"
#include "screens/guide.h"
#include "screens/screen_picture.h"

namespace fs = std::filesystem;

namespace {

std::string DataDir() {
  const std::string exe = platform::ExecutableDir();
  return (fs::path(exe) / ".." / "share" / "vinylary").lexically_normal().string();
}

std::string ScratchFolder() {
  std::string tmpl = (fs::temp_directory_path() / "vy-guide-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) return "";
  return tmpl;
}

std::string ScreenText(const platform::Screen& screen) {
  std::string out;
  for (int r = 1; r <= platform::Screen::kRows; ++r) out += screen.TextAt(r, 1, platform::Screen::kCols) + "\n";
  return out;
}

int Usage() {
  std::fputs("usage: vinylary_screenshots [--text] OUTDIR\n"
             "       vinylary_screenshots --check DIR README.md\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false, text = false;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) check = true;
    else if (std::strcmp(argv[i], "--text") == 0) text = true;
    else return Usage();
  }
  if (i >= argc || (check && i + 2 != argc)) return Usage();
  // Absolute: the guide runs in a scratch folder of its own.
  const std::string dir = fs::absolute(argv[i]).string();
  const std::string scratch = ScratchFolder();
  if (scratch.empty()) return 1;
  if (!check) fs::create_directories(dir);

  int differences = 0;
  auto shot = [&](const screens::GuideStep& step, const platform::Screen& screen) {
    const std::string path = dir + "/" + step.picture + ".png";
    if (text) std::printf("== %s\n%s", step.picture.c_str(), ScreenText(screen).c_str());
    cairo_surface_t* drawn = screens::DrawScreen(screen);
    if (check) {
      cairo_surface_t* kept = cairo_image_surface_create_from_png(path.c_str());
      if (!screens::SamePixels(drawn, kept)) {
        std::fprintf(stderr, "%s is not what the program draws today (run make screenshots)\n", path.c_str());
        ++differences;
      }
      cairo_surface_destroy(kept);
    } else if (cairo_surface_write_to_png(drawn, path.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      ++differences;
    }
    cairo_surface_destroy(drawn);
  };
  std::string why;
  const bool ran = screens::RunGuide(scratch + "/guide", DataDir(), shot, why);
  std::error_code ec;
  fs::remove_all(scratch, ec);
  if (!ran) {
    std::fprintf(stderr, "the guide did not run through: %s\n", why.c_str());
    return 1;
  }
  if (check) {
    // Every picture is shown by the README, with the keys of its step.
    std::ifstream in(argv[i + 1]);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[i + 1]);
      return 1;
    }
    std::stringstream readme;
    readme << in.rdbuf();
    for (const screens::GuideStep& step : screens::GuideSteps()) {
      const std::string ref = "doc/screens/" + step.picture + ".png";
      if (readme.str().find(ref) == std::string::npos) {
        std::fprintf(stderr, "the README does not show %s\n", ref.c_str());
        ++differences;
      }
    }
  }
  return differences == 0 ? 0 : 1;
}
