#include "print/paper.h"

#include <paper.h>

#include <cmath>
#include <optional>

namespace print {

namespace {

std::optional<Paper>& Chosen() {
  static std::optional<Paper> chosen;
  return chosen;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

constexpr double kLetterWidth = 612;

// libpaper reads PAPERSIZE, PAPERCONF and /etc/papersize; asked once a run.
Paper SystemPaper() {
  static const Paper paper = [] {
    paperinit();
    // Only what both libpaper 1 and 2 offer; the name is kept, a few bytes
    // for the run (libpaper 1 hands out a copy, libpaper 2 its own).
    const char* name = systempapername();
    double width = 0;
    if (name) {
      if (const struct paper* p = paperinfo(name)) width = paperpswidth(p);
    }
    Paper chosen = PaperForSystemName(name ? name : "", width);
    paperdone();
    return chosen;
  }();
  return paper;
}

}  // namespace

Paper A4Paper() { return {"A4", 595.2756, 841.8898}; }
Paper LetterPaper() { return {"Letter", 612, 792}; }

bool PaperByName(std::string_view name, Paper& out) {
  if (SameNoCase(name, "a4")) {
    out = A4Paper();
    return true;
  }
  if (SameNoCase(name, "letter")) {
    out = LetterPaper();
    return true;
  }
  return false;
}

Paper PaperForSystemName(std::string_view systemName, double widthPt) {
  if (SameNoCase(systemName, "letter") || std::fabs(widthPt - kLetterWidth) < 1) return LetterPaper();
  return A4Paper();
}

Paper LabelPaper() { return Chosen() ? *Chosen() : SystemPaper(); }
void ChoosePaper(const Paper& paper) { Chosen() = paper; }
void ForgetPaperChoice() { Chosen().reset(); }

}  // namespace print
