// The sheet a label is printed on: A4 or US Letter, the system's choice as
// libpaper tells it unless the command line named one.
#pragma once
#include <string>
#include <string_view>

namespace print {

struct Paper {
  std::string name;  // "A4", "Letter"
  double widthPt = 0, heightPt = 0;
};

Paper A4Paper();
Paper LetterPaper();

// "a4" or "letter" in any case; false for anything else.
bool PaperByName(std::string_view name, Paper& out);
// The paper a libpaper name stands for: Letter for the sizes as wide as US
// Letter (letter, legal, ...), A4 for every other.
Paper PaperForSystemName(std::string_view systemName, double widthPt);

// The paper of every label: the one chosen, else the system's default.
Paper LabelPaper();
// --paper on the command line; an empty name goes back to the system's.
void ChoosePaper(const Paper& paper);
void ForgetPaperChoice();

}  // namespace print
