// A music file's genre against the configured styles: the style it names,
// or the style it belongs to. Case and accents aside, a genre takes
//   1. the style of its whole name, or of a part of a style "Pop/Rock"
//      ("Rock"; a style of that name of its own comes first);
//   2. else, when the whole name is a genre of a family of the common genre
//      lists ("Thrash" is Metal, "Hard Bop" Jazz, "Opera" Classical), the
//      style the family's name calls for, or its parent's when no style
//      names the family itself;
//   3. else the style it shares the most telling words with: a word counts
//      as much as it is rare among the styles, a word of a style ended by
//      "." is the abbreviation of a longer one ("Clssc." of "Classic"), and
//      a word that is a genre of a family counts half for the family's
//      style ("Indie"); so "Death Metal" is Heavy Metal, "Classic Rock"
//      Clssc. Rock and "Alternative Rock" Alternative; on a tie, the first
//      style;
//   4. else none.
#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace library {

class StyleMatcher {
 public:
  explicit StyleMatcher(const std::vector<std::string>& cp437Styles);
  // The 1-based style a genre (UTF-8) names or belongs to, 0 for none.
  int Match(std::string_view genre) const;
  // The text a name compares as.
  static std::u32string Fold(std::u32string_view text);

  // A word of a name, as names are compared word by word.
  struct Word {
    std::u32string text;
    bool abbreviated = false;  // written with a "." after it
  };

 private:
  // The style sharing the most telling words, 0 for none.
  int ByWords(const std::vector<Word>& words) const;
  // The styles (0-based) the first of a family's style names ("Metal|Hard
  // Rock|Rock") that fits any calls for; none when none fits.
  std::set<size_t> StylesCalled(std::string_view names) const;

  std::vector<std::pair<std::u32string, int>> names_;  // whole names, then parts
  std::vector<std::vector<Word>> words_;                // of style i + 1
  std::vector<std::u32string> compact_;                 // of style i + 1, letters and digits only
};

}  // namespace library
