// A music file's genre against the configured styles: by name, by the words
// it shares with a style (abbreviations too), by its family in the common
// genre lists.
#include "library/genre_styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/program_config.h"

namespace {

std::vector<std::string> DefaultStyles() {
  config::SetDefaultConfig();
  const config::ProgramConfig& c = config::Config();
  std::vector<std::string> styles;
  for (int i = 0; i < c.styleCount; ++i) styles.push_back(c.styleNames[i].str());
  return styles;
}

// The default styles: 1 Pop/Rock, 2 Heavy Metal, 3 Hard Rock, 4 Clssc. Rock,
// 5 Rap, 6 Soul, 7 Alternative, 8 Classical, 9 Soundtrack, 10 Country, 11 Jazz.

// Genres name styles by name, case and accents aside; a style "Pop/Rock" is
// named by each part too, but a style of a part's own name comes first.
TEST(StyleMatcherTest, GenresNameStylesCaseAndAccentsAside) {
  library::StyleMatcher defaults(DefaultStyles());
  struct {
    const char* genre;
    int style;
  } cases[] = {
      {"Pop/Rock", 1},     {"rock", 1},      {"POP", 1},         {"heavy metal", 2},  {"Clssc. Rock", 4},
      {" Soul ", 6},       {"J\xC3\xA1zz", 11}, {"Ja\xCC\x81zz", 11}, {"Trip-Hop", 0},   {"", 0},
      {"Jazz Fusion", 11}, {"\xFF", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(defaults.Match(c.genre), c.style) << c.genre;
  library::StyleMatcher own({"Pop/Rock", "Rock", "\x90lectro"});  // É in code page 437
  EXPECT_EQ(own.Match("rock"), 2);
  EXPECT_EQ(own.Match("pop"), 1);
  EXPECT_EQ(own.Match("electro"), 3);
  EXPECT_EQ(own.Match("\xC3\xA9lectro"), 3);
}

// The genres of a music folder that all fell to Pop/Rock: each takes the
// style it shares its most telling word with (one few styles share), or the
// style its abbreviation stands for; a word every rock style shares decides
// only between them, the first on a tie.
TEST(StyleMatcherTest, AGenreTakesTheStyleOfItsMostTellingWord) {
  library::StyleMatcher defaults(DefaultStyles());
  struct {
    const char* genre;
    int style;
  } cases[] = {
      {"Metal", 2},         {"Death Metal", 2},      {"Acid Jazz", 11},       {"Jazz+Funk", 11},
      {"Modern Classical", 8}, {"Classic Rock", 4},  {"Alternative Rock", 7}, {"Soft Rock", 1},
      {"Progressive Rock", 1}, {"Hard", 3},          {"Country Rock", 10},    {"Gangsta Rap", 5},
      {"Neo-Soul", 6},      {"Movie Soundtrack", 9}, {"Alt. Rock", 7},        {"Classic", 4},
      {"Pop Rock", 1},      {"Rock and Roll", 1},    {"The Sound of Silence", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(defaults.Match(c.genre), c.style) << c.genre;

  // An abbreviation two styles share counts for both alike.
  library::StyleMatcher clssc({"Clssc. Jazz", "Clssc. Rock"});
  EXPECT_EQ(clssc.Match("Classic Rock"), 2);
  EXPECT_EQ(clssc.Match("Classic Jazz"), 1);
  EXPECT_EQ(clssc.Match("Classic"), 1);
}

// A genre that shares no word with a style is found by its family in the
// common genre lists: the style the family's name calls for, else its
// parent's; what belongs to no configured style stays without one.
TEST(StyleMatcherTest, AGenreWithoutASharedWordTakesItsFamilysStyle) {
  library::StyleMatcher defaults(DefaultStyles());
  struct {
    const char* genre;
    int style;
  } cases[] = {
      {"Thrash", 2},      {"Melodic Thrash", 2}, {"Grindcore", 2}, {"Bebop", 11},   {"Hard Bop", 11},
      {"Big Band", 11},   {"Swing", 11},         {"Opera", 8},     {"Chamber Music", 8}, {"Baroque", 8},
      {"Hip-Hop", 5},     {"hip hop", 5},        {"R&B", 6},       {"Rhythm and Blues", 6}, {"Funk", 6},
      {"Grunge", 7},      {"Punk", 7},           {"Indie Rock", 7}, {"Acid Punk", 7}, {"New Wave", 7},
      {"Rockabilly", 1},  {"Rock'n'Roll", 1},    {"Bluegrass", 10}, {"Western Swing", 10},
      {"Film Score", 9},  {"Show Tunes", 9},     {"Psychedelic Soul", 6},
      // No configured style is electronic, reggae or folk music.
      {"Techno", 0},      {"Chill-out", 0},      {"Ska", 0},       {"Folk", 0},     {"Polka", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(defaults.Match(c.genre), c.style) << c.genre;

  // Styles of one's own: the family's own name first, its parent's after.
  library::StyleMatcher own({"Rock", "Electronic", "R&B", "Hip-Hop", "Hard Rock"});
  struct {
    const char* genre;
    int style;
  } owned[] = {
      {"Thrash", 5},  // no Metal: Hard Rock, the family's parent
      {"Techno", 2},  {"Deep House", 2}, {"Funk", 3}, {"Gospel", 3}, {"Gangsta", 4}, {"Grunge", 1},
  };
  for (const auto& c : owned) EXPECT_EQ(own.Match(c.genre), c.style) << c.genre;
}

}  // namespace
