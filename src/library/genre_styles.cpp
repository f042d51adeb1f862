#include "library/genre_styles.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/terminal.h"

namespace library {

namespace {

// The families of the common genre lists (ID3v1 with Winamp's additions, and
// the names shops and players use). A genre of a family belongs to the first
// style named by one of the family's style names, best first: the family
// itself, then its parent. Only genres that share no word with their
// family's style need listing ("Death Metal" shares "Metal").
struct GenreFamily {
  const char* styles;  // "|" apart
  const char* genres;  // "|" apart
};

constexpr GenreFamily kGenreFamilies[] = {
    {"Metal|Hard Rock|Rock", "Thrash|Grindcore|Doom|Sludge|Djent|Metalcore|Deathcore|Mathcore"},
    {"Alternative|Indie|Rock",
     "Grunge|Indie|Punk|Post-Punk|Hardcore|Emo|Shoegaze|New Wave|Gothic|Goth|Darkwave|Noise|Lo-Fi|Alt|AlternRock"},
    {"Rock", "Rockabilly|Rock'n'Roll|Krautrock|Psychedelic|Psychedelia|Progressive|Prog|Surf|Glam|Stoner"},
    {"Pop", "Britpop|Synthpop|Disco|Easy Listening|Ballad|Schlager|Chanson|Top 40|Bubblegum|Adult Contemporary|Oldies"},
    {"Electronic|Electronica|Electro|Techno|Dance|House",
     "Techno|House|Trance|Ambient|Electronica|Electro|Dance|Drum & Bass|Drum'n'Bass|DnB|Dubstep|Trip-Hop|Chill-out|"
     "Downtempo|Industrial|Eurodance|Euro-Techno|IDM|Breakbeat|Jungle|Hardstyle|Gabber|Big Beat|Club|Acid|Goa|"
     "Psytrance|Synthwave|EDM"},
    {"Jazz", "Bebop|Bop|Hard Bop|Post-Bop|Swing|Big Band|Fusion|Bossa Nova|Dixieland|Ragtime|Scat"},
    {"Classical",
     "Opera|Chamber Music|Symphony|Baroque|Choral|Chorus|Orchestral|Orchestra|Sonata|Concerto|Early Music|"
     "Renaissance|Medieval|Minimalism|Avantgarde|Avant-Garde|Oratorio|Cantata|Lieder"},
    {"Soul|R&B|Funk",
     "R&B|RnB|Rhythm and Blues|Rhythm & Blues|Contemporary R&B|Funk|Motown|Gospel|Doo Wop|Quiet Storm|New Jack Swing"},
    {"Rap|Hip-Hop", "Hip-Hop|Trap|Gangsta|Grime|Boom Bap|Crunk|Drill|Turntablism|G-Funk"},
    {"Country|Folk", "Bluegrass|Americana|Western|Western Swing|Honky Tonk|Cajun|Zydeco|Outlaw|Nashville"},
    {"Soundtrack|Score|Film", "Score|Film Score|Musical|Show Tunes|Cinematic|Movie|Film|Video Game|Anime|OST|Sound Track"},
    {"Reggae|World", "Reggae|Ska|Dub|Dancehall|Rocksteady"},
    {"Latin|World", "Latin|Salsa|Tango|Samba|Merengue|Cumbia|Bachata|Reggaeton|Mambo|Bolero"},
    {"Folk|World", "Folk|Celtic|World|Ethnic|Folklore|Traditional|Afrobeat|Flamenco|Klezmer|Polka"},
    {"Blues", "Blues|Delta"},
};

// Every share of a word's weight is a whole number: the weight, and its
// half, divide by any count of styles up to twelve.
constexpr long kWordWeight = 55440;

// Latin letters with marks (U+00C0 to U+017F) as their bare capitals.
constexpr char kLatinBase[] =
    "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTSAAAAAAACEEEEIIIIDNOOOOO/OUUUUYTY"
    "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIIIIIJJKKKLLLLLLLLLLNNNNNNNNNOOOOOOOORRRRRRSSSSSSSSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";
static_assert(sizeof kLatinBase - 1 == 0x180 - 0xC0);

// UTF-8 to code points; a byte that starts no character stands for itself.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(0xDC00 + b);  // a stand-in no real character equals
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::u32string FromCp437(std::string_view cp437) {
  std::u32string out;
  for (unsigned char c : cp437) out.push_back(platform::Cp437ToUnicode(c));
  return out;
}

// Letters and digits of a folded name; every other character parts words.
// Letters of other scripts count, punctuation and symbols do not.
bool IsWordChar(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
  return !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F) && !(c >= 0xDC00 && c <= 0xDFFF);
}

// The words of a folded name that tell something: two characters or more,
// and none of the little words every list shares.
std::vector<StyleMatcher::Word> WordsOf(const std::u32string& folded) {
  static const std::u32string kLittle[] = {U"AND", U"THE", U"OF"};
  std::vector<StyleMatcher::Word> words;
  for (size_t i = 0; i < folded.size();) {
    if (!IsWordChar(folded[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < folded.size() && IsWordChar(folded[end])) ++end;
    StyleMatcher::Word w;
    w.text = folded.substr(i, end - i);
    w.abbreviated = end < folded.size() && folded[end] == U'.';
    if (w.text.size() >= 2 && std::find(std::begin(kLittle), std::end(kLittle), w.text) == std::end(kLittle))
      words.push_back(std::move(w));
    i = end;
  }
  return words;
}

std::u32string Compact(const std::u32string& folded) {
  std::u32string out;
  for (char32_t c : folded)
    if (IsWordChar(c)) out.push_back(c);
  return out;
}

// Whether `shorter` is written as an abbreviation of `longer`: its first
// letter, then its others in the same order ("CLSSC" of "CLASSIC").
bool Abbreviates(const std::u32string& shorter, const std::u32string& longer) {
  if (shorter.size() >= longer.size() || shorter[0] != longer[0]) return false;
  size_t at = 1;
  for (size_t i = 1; i < shorter.size(); ++i) {
    at = longer.find(shorter[i], at);
    if (at == std::u32string::npos) return false;
    ++at;
  }
  return true;
}

std::vector<std::string_view> Split(std::string_view list) {
  std::vector<std::string_view> out;
  for (size_t start = 0;;) {
    const size_t bar = list.find('|', start);
    out.push_back(list.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return out;
    start = bar + 1;
  }
}

// The family a name or a word (its letters and digits, folded) is a genre
// of, or null.
const GenreFamily* FamilyOf(const std::u32string& compact) {
  static const std::vector<std::pair<std::u32string, const GenreFamily*>> kGenres = [] {
    std::vector<std::pair<std::u32string, const GenreFamily*>> genres;
    for (const GenreFamily& family : kGenreFamilies)
      for (std::string_view genre : Split(family.genres))
        genres.push_back({Compact(StyleMatcher::Fold(Decode(genre))), &family});
    return genres;
  }();
  if (compact.empty()) return nullptr;
  for (const auto& [genre, family] : kGenres)
    if (genre == compact) return family;
  return nullptr;
}

}  // namespace

std::u32string StyleMatcher::Fold(std::u32string_view text) {
  std::u32string out;
  for (char32_t c : text) {
    if (c >= 0x300 && c <= 0x36F) continue;  // combining marks
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    else if (c >= 0xC0 && c < 0x180 && c != 0xD7 && c != 0xF7) c = static_cast<char32_t>(kLatinBase[c - 0xC0]);
    out.push_back(c);
  }
  // Blanks around the name do not count.
  size_t a = 0, b = out.size();
  while (a < b && out[a] == ' ') ++a;
  while (b > a && out[b - 1] == ' ') --b;
  return out.substr(a, b - a);
}

StyleMatcher::StyleMatcher(const std::vector<std::string>& cp437Styles) {
  constexpr size_t kMaxStyles = 12;
  // Whole names first, so that a style of its own wins over a part of
  // another ("Rock" before "Pop/Rock").
  std::vector<std::pair<std::u32string, int>> parts;
  for (size_t i = 0; i < cp437Styles.size() && i < kMaxStyles; ++i) {
    const std::u32string name = FromCp437(cp437Styles[i]);
    const int index = static_cast<int>(i + 1);
    const std::u32string whole = Fold(name);
    words_.push_back(WordsOf(whole));
    compact_.push_back(Compact(whole));
    if (whole.empty()) continue;
    names_.push_back({whole, index});
    if (name.find(U'/') == std::u32string::npos) continue;
    for (size_t start = 0;;) {
      const size_t slash = name.find(U'/', start);
      const size_t len = slash == std::u32string::npos ? std::u32string::npos : slash - start;
      std::u32string part = Fold(name.substr(start, len));
      if (!part.empty()) parts.push_back({part, index});
      if (slash == std::u32string::npos) break;
      start = slash + 1;
    }
  }
  names_.insert(names_.end(), parts.begin(), parts.end());
}

std::set<size_t> StyleMatcher::StylesCalled(std::string_view names) const {
  for (std::string_view name : Split(names)) {
    const std::u32string folded = Fold(Decode(name));
    const std::u32string compact = Compact(folded);
    const std::vector<Word> want = WordsOf(folded);
    std::set<size_t> called;
    for (size_t s = 0; s < words_.size(); ++s) {
      // "R&B" by its letters; "Hard Rock" by every word of it.
      bool fits = compact_[s] == compact;
      if (!fits && !want.empty())
        fits = std::all_of(want.begin(), want.end(), [&](const Word& n) {
          return std::any_of(words_[s].begin(), words_[s].end(), [&](const Word& w) { return w.text == n.text; });
        });
      if (fits) called.insert(s);
    }
    if (!called.empty()) return called;
  }
  return {};
}

int StyleMatcher::ByWords(const std::vector<Word>& words) const {
  std::array<long, 13> score{};
  for (const Word& g : words) {
    // The styles this word names: by the word itself, else as an
    // abbreviation of it or by it, else through the family it is a genre of.
    std::set<size_t> named;
    for (size_t s = 0; s < words_.size(); ++s)
      for (const Word& w : words_[s])
        if (w.text == g.text) named.insert(s);
    if (named.empty())
      for (size_t s = 0; s < words_.size(); ++s)
        for (const Word& w : words_[s])
          if ((w.abbreviated && Abbreviates(w.text, g.text)) || (g.abbreviated && Abbreviates(g.text, w.text)))
            named.insert(s);
    // A word that names a style itself tells more than one that only
    // belongs to its family ("Jazz+Funk" is jazz).
    long weight = kWordWeight;
    if (named.empty())
      if (const GenreFamily* family = FamilyOf(g.text)) {
        named = StylesCalled(family->styles);
        weight = kWordWeight / 2;
      }
    for (size_t s : named) score[s] += weight / static_cast<long>(named.size());
  }
  size_t best = 0;
  for (size_t s = 1; s < words_.size(); ++s)
    if (score[s] > score[best]) best = s;
  return score[best] > 0 ? static_cast<int>(best + 1) : 0;
}

int StyleMatcher::Match(std::string_view genre) const {
  const std::u32string folded = Fold(Decode(genre));
  if (folded.empty()) return 0;
  for (const auto& [name, index] : names_)
    if (name == folded) return index;
  // A genre of a family by its whole name ("Hard Bop" is Jazz, for all its
  // "Hard"): the first style the family's name calls for.
  if (const GenreFamily* family = FamilyOf(Compact(folded))) {
    const std::set<size_t> called = StylesCalled(family->styles);
    if (!called.empty()) return static_cast<int>(*called.begin() + 1);
  }
  return ByWords(WordsOf(folded));
}

}  // namespace library
