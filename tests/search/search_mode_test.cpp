/*
 * Drives the search window with scripted keys and checks what stands on the screen and what is
 * left in the search state. A test builds a catalog, usually fills the hit list directly through
 * Find, and then calls Visit, which runs the window and inspects it just before the closing Escape
 * is read. Which row or head field is current is judged by its colour, since the tests have no
 * other view of it. Every visit opens with Key current, but the hits and the chosen field stay in
 * s_ from one visit to the next, so the order of visits within a test can matter.
 */
#include "windows/search_mode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/menu_dispatcher.h"
#include "catalog/records.h"
#include "platform/keyboard.h"
#include "search/search_match.h"
#include "search/search_result.h"
#include "search_fixture.h"
#include "ui/menu.h"
#include "ui/window_kit.h"

namespace {

namespace key = platform::key;
using catalog::ArtistRec;
using platform::ScriptedKeyboard;
using searchtest::ArtistPlan;

// Screen row of the first hit. The list has twelve rows, 8 to 19, and CurrentRow counts them from
// 0.
constexpr int kListTop = 8;

// The number after each artist's name is the style: 1 and 2 appear as "Pop/Rock" and "Heavy Metal"
// in the column test.
std::vector<ArtistPlan> Fixture() {
  return {
      {"The Beatles", 1,
       {{"Abbey Road", 1969, "George Martin",
         {{"Come Together", "Lennon", 4, 20},
          {"Something", "Harrison", 3, 3},
          {"Octopus's Garden", "Starr", 2, 51}}},
        {"Let It Be", 1970, "Phil Spector",
         {{"Get Back", "Lennon/McCartney", 3, 0}, {"Let It Be", "McCartney", 4, 3}}}}},
      {"BEATLEMANIA", 2, {{"Live", 2019, " ", {{"Help", "x", 2, 59}, {"Yesterday", "x", 3, 1}}}}},
      {"Queen", 3,
       {{"Greatest Hits", 1981, " ", {{"Bohemian Rhapsody", "Mercury", 5, 55}}},
        {"Greatest Hits", 1981, " ", {{"We Will Rock You", "May", 2, 2}, {"Bohemian Rhapsody", "Mercury", 5, 55}}}}},
  };
}

// n artists "Hit 01" ... with one release each: n hits for field 1 key "hit".
std::vector<ArtistPlan> Hits(int n) {
  // Numbers below 10 get a leading zero, so every name up to "Hit 99" is six characters wide and
  // can be compared at a fixed width.
  std::vector<ArtistPlan> out;
  for (int i = 1; i <= n; ++i) {
    std::string num = (i < 10 ? "0" : "") + std::to_string(i);
    out.push_back({"Hit " + num, 1, {{"Release " + num, 1990, " ", {}}}});
  }
  return out;
}

// Holds the steps shared by the window tests: build a catalog, fill the hit list, run a visit and
// read the highlight off the screen.
class SearchModeTest : public searchtest::SearchTest {
 protected:
  // The artist window is drawn first, so there is something beneath the search window to come back
  // when it closes.
  void Catalog(const std::vector<ArtistPlan>& artists) {
    s_.firstArtist = searchtest::BuildCatalog(artists);
    ShowArtistWindow();
  }

  // Hits as a search of that field and key makes them, without the window.
  void Find(int field, const std::string& k) {
    // Needs the catalog in place. Old hits go first, and the field and key are also stored in s_,
    // because SearchCatalog receives them only as arguments while the window shows them from the
    // state.
    search::ClearSearchResults(s_);
    s_.searchField = static_cast<int16_t>(field);
    s_.searchKey = k;
    search::SearchCatalog(s_.firstArtist, {field, k, false}, false, s_.searchResults, nullptr);
  }

  // Runs search mode on the keys of `script` and an Escape; `look` sees the
  // screen just before the Escape is read.
  void Visit(const std::function<void(ScriptedKeyboard&)>& script,
             const std::function<void()>& look) {
    // The keys are all queued before the window runs; a null script leaves only the Escape, so
    // `look` sees the window as it opens.
    if (script) script(keys());
    keys().Escape();
    bool looked = false;
    keys().onRead = [&] {
      // One pending key means that the script is used up and only the Escape is left, so its
      // effects are on the screen by now. The flag keeps `look` from running twice if the hook is
      // called again at the same count.
      if (!looked && keys().Pending() == 1) {
        looked = true;
        if (look) look();
      }
    };
    search::RunSearchMode(s_);
    // The hook refers to locals of this call, so it must be removed before they go out of scope.
    keys().onRead = nullptr;
    // Without this check a window that closed early would skip `look`, and the test would pass
    // without having compared anything.
    EXPECT_TRUE(looked) << "the visit ended before its Escape";
    EXPECT_EQ(keys().Pending(), 0u);
  }

  static void Press(ScriptedKeyboard& k, int scan, int times = 1) {
    for (int i = 0; i < times; ++i) k.Ext(scan);
  }

  // The number shown on the highlighted list row, or "" when no row is.
  std::string CurrentNumber() const {
    // The highlighted row is the one whose number has the active colour at column 5. The three
    // cells read there are trimmed, so " 5." comes back as "5.".
    for (int r = kListTop; r < kListTop + 12; ++r)
      if (AttrAt(r, 5) == Role(config::kActiveFieldColor)) return searchtest::Trim(TextAt(r, 5, 3));
    return "";
  }
  int CurrentRow() const {
    for (int r = kListTop; r < kListTop + 12; ++r)
      if (AttrAt(r, 5) == Role(config::kActiveFieldColor)) return r - kListTop;
    // -1 means that no list row is highlighted, as when Key or Field is current.
    return -1;
  }
  // Columns 28 and 58 are where the labels "Key:" and "Field:" begin; the current one is drawn in
  // the active colour.
  bool KeyCurrent() const { return AttrAt(5, 28) == Role(config::kActiveFieldColor); }
  bool FieldCurrent() const { return AttrAt(5, 58) == Role(config::kActiveFieldColor); }
};

// --- The window --------------------------------------------------------------

TEST_F(SearchModeTest, TheWindowHeadColumnsAndHints) {
  Catalog(Fixture());
  Find(5, "e");
  Visit(nullptr, [&] {
    const uint8_t window = Role(config::kSearchWindowColor);
    // The opposite corners place the frame at rows 4 to 22 and columns 3 to 78.
    EXPECT_EQ(TextAt(4, 3, 1), "\xC9");
    EXPECT_EQ(TextAt(22, 78, 1), "\xBC");
    EXPECT_EQ(TextAt(6, 3, 1), "\xC7");
    EXPECT_EQ(TextAt(6, 78, 1), "\xB6");
    // Two dividers split the head into title, key and field, and each joins the frame above and
    // the line below.
    for (int col : {26, 56}) {
      EXPECT_EQ(TextAt(4, col, 1), "\xD1");
      EXPECT_EQ(TextAt(5, col, 1), "\xB3");
      EXPECT_EQ(TextAt(6, col, 1), "\xC1");
      EXPECT_EQ(AttrAt(5, col), window);
    }
    EXPECT_EQ(TextAt(5, 7, 16), " Search Results ");
    EXPECT_EQ(AttrAt(5, 7), Role(config::kNormalTextColor));
    EXPECT_EQ(AttrAt(5, 5), Role(config::kNormalFieldColor));
    EXPECT_EQ(AttrAt(5, 24), Role(config::kNormalFieldColor));

    // Key current with the key highlighted; Field shows the field's name.
    EXPECT_EQ(TextAt(5, 28, 4), "Key:");
    EXPECT_TRUE(KeyCurrent());
    // The key's box is 22 cells wide, columns 33 to 54. Only the key's own text is highlighted,
    // which is why the last cell keeps the normal field colour.
    EXPECT_EQ(TextAt(5, 33, 22), "e" + std::string(21, ' '));
    EXPECT_EQ(AttrAt(5, 33), Role(config::kHighlightedFieldColor));
    EXPECT_EQ(AttrAt(5, 54), Role(config::kNormalFieldColor));
    EXPECT_EQ(TextAt(5, 58, 6), "Field:");
    EXPECT_EQ(AttrAt(5, 58), Role(config::kNormalTextColor));
    EXPECT_EQ(TextAt(5, 65, 12), "Song Name   ");
    EXPECT_EQ(AttrAt(5, 65), Role(config::kNormalFieldColor));

    EXPECT_EQ(TextAt(21, 5, 2), "\x18\x19");
    EXPECT_EQ(TextAt(21, 7, 14), "-Select Result");
    EXPECT_EQ(TextAt(21, 23, 5), "Enter");
    EXPECT_EQ(TextAt(21, 28, 14), "-Database Info");
    EXPECT_EQ(TextAt(21, 44, 9), "ALT-T/1/2");
    EXPECT_EQ(TextAt(21, 53, 11), ":Add to Mix");
    EXPECT_EQ(TextAt(21, 66, 3), "ESC");
    EXPECT_EQ(TextAt(21, 69, 5), "-Exit");
    // In the hints the key name and its explanation have different colours.
    EXPECT_EQ(AttrAt(21, 23), Role(config::kCommandDisplayInformationColor));
    EXPECT_EQ(AttrAt(21, 28), Role(config::kInactiveFieldColor));

    // Twelve numbered rows; the hits on the first, none highlighted yet.
    EXPECT_EQ(TextAt(8, 5, 3), " 1.");
    EXPECT_EQ(TextAt(19, 5, 3), "12.");
    EXPECT_EQ(AttrAt(19, 5), window);
    EXPECT_EQ(CurrentNumber(), "");
    EXPECT_EQ(TextAt(8, 9, 17), "The Beatles      ");
    EXPECT_EQ(AttrAt(8, 9), Role(config::kEnteredFieldInformationColor));
    // Ten titles contain an "e", so the hits fill rows 8 to 17. The rows below are still numbered
    // but otherwise blank, and with everything in view no scroll mark appears in column 76.
    EXPECT_EQ(TextAt(18, 9, 68), std::string(68, ' '));  // hit 10 is the last
    EXPECT_EQ(TextAt(17, 76, 1), " ");
    EXPECT_EQ(TextAt(8, 76, 1), " ");
  });
  // The artist window under it comes back.
  EXPECT_EQ(TextAt(4, 11, 23), "Artist Selection Window");
  // The count covers windows still open on top, so zero shows that the search window removed
  // itself.
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(SearchModeTest, HeadingsAndColumnsFollowTheFieldOfTheHits) {
  struct Cell {
    int col;
    std::string text;
  };
  // Cells that are not listed are not checked. An empty row2 therefore says nothing about the
  // second row: "be" finds a second release there too.
  struct Case {
    int field;
    const char* key;
    std::vector<Cell> headings;
    std::vector<Cell> row1;
    std::vector<Cell> row2;
  };
  // The columns start at 9, 28, 47 and 71, but their content depends on the field: column 28 holds
  // the release, except for a writer search, where it holds the song. Trailing blanks, as in "2 ",
  // also check that nothing is left over behind a short value.
  const Case cases[] = {
      {1, "beat", {{9, "Artist"}, {47, "Style"}, {71, "Rels."}},
       {{9, "The Beatles"}, {47, "Pop/Rock"}, {71, "2 "}},
       {{9, "BEATLEMANIA"}, {47, "Heavy Metal"}, {71, "1 "}}},
      {2, "be", {{9, "Artist"}, {28, "Release:"}}, {{9, "The Beatles"}, {28, "Abbey Road"}}, {}},
      {3, "19", {{9, "Artist"}, {28, "Release:"}, {71, "Year:"}},
       {{28, "Abbey Road"}, {71, "1969  "}}, {{71, "1970"}}},
      {4, "spector", {{9, "Artist"}, {28, "Release:"}, {47, "Label:   "}},
       {{28, "Let It Be"}, {47, "Phil Spector"}}, {}},
      {5, "it", {{9, "Artist"}, {28, "Release:"}, {47, "Song"}},
       {{28, "Let It Be"}, {47, "Let It Be"}}, {}},
      {6, "lennon", {{9, "Artist"}, {28, "Song"}, {47, "Writer:"}},
       {{28, "Come Together"}, {47, "Lennon"}}, {{28, "Get Back"}, {47, "Lennon/McCartney"}}},
      {7, "3", {{9, "Artist"}, {28, "Release:"}, {47, "Song"}, {71, "Length"}},
       {{28, "Abbey Road"}, {47, "Octopus's Garden"}, {71, " 2:51"}}, {{71, " 3:00"}}},
      {8, "3", {{9, "Artist"}, {28, "Release:"}, {47, "Song"}, {71, "Length"}},
       {{47, "Come Together"}, {71, " 4:20"}}, {{47, "Something"}, {71, " 3:03"}}},
  };
  Catalog(Fixture());
  // The user-definable field 1 shows under its configured name.
  config::Config().releaseFields[3].label = "Label:   ";
  // One catalog serves all cases; Find replaces the hits, and each visit then draws its headings
  // anew.
  for (const Case& c : cases) {
    SCOPED_TRACE("field " + std::to_string(c.field));
    Find(c.field, c.key);
    Visit(nullptr, [&] {
      for (const Cell& h : c.headings) {
        EXPECT_EQ(TextAt(7, h.col, static_cast<int>(h.text.size())), h.text) << h.col;
        EXPECT_EQ(AttrAt(7, h.col), Role(config::kNormalTextColor));
      }
      for (const Cell& x : c.row1) EXPECT_EQ(TextAt(8, x.col, static_cast<int>(x.text.size())), x.text);
      for (const Cell& x : c.row2) EXPECT_EQ(TextAt(9, x.col, static_cast<int>(x.text.size())), x.text);
    });
  }
}

TEST_F(SearchModeTest, ATextLongerThanItsColumnEndsInTheCutMark) {
  // One character more than the 34-wide artist column holds. The mark takes the last cell, so 33
  // characters remain in columns 9 to 41 and the mark stands in column 42.
  const std::string name = "The Incredibly Long Named Band Of X";  // 35 characters
  Catalog({{name, 1, {}}});
  Find(1, "band");
  // The first Down goes from Key to Field and the second to hit 1.
  Visit([](ScriptedKeyboard& k) { Press(k, key::kDown, 2); }, [&] {
    // Highlighted: the text in the active colour, the mark red on blue.
    EXPECT_EQ(TextAt(8, 9, 34), name.substr(0, 33) + "\x10");
    EXPECT_EQ(AttrAt(8, 9), Role(config::kActiveFieldColor));
    EXPECT_EQ(AttrAt(8, 42), ui::ColorAttr(4, 1));
  });
  Visit(nullptr, [&] {
    EXPECT_EQ(TextAt(8, 9, 34), name.substr(0, 33) + "\x10");
    EXPECT_EQ(AttrAt(8, 41), Role(config::kEnteredFieldInformationColor));
    EXPECT_EQ(AttrAt(8, 42), Role(config::kInactiveFieldColor));
  });
  // In a 17-wide column the same name shows 16 characters and the mark.
  catalog::ReleaseRec* r = catalog::NewRelease();
  // The release is hung onto the artist by hand, because the catalog above was built without any
  // and a title search needs one.
  r->title = "Songs";
  s_.firstArtist->firstRelease = r;
  Find(2, "songs");
  // The 17 cells end at column 25, and two blanks separate them from the release column at 28.
  Visit(nullptr, [&] { EXPECT_EQ(TextAt(8, 9, 19), name.substr(0, 16) + "\x10  "); });
}

// --- Moving ------------------------------------------------------------------

TEST_F(SearchModeTest, MovesWithFiveHits) {
  // Five hits fit on one page, so moving among them never scrolls the list.
  Catalog(Hits(5));
  Find(1, "hit");
  // Up on Key reaches the last hit on its own row; Down after it wraps to Key.
  Visit([](ScriptedKeyboard& k) { Press(k, key::kUp); }, [&] {
    EXPECT_EQ(CurrentNumber(), "5.");
    EXPECT_EQ(CurrentRow(), 4);
    EXPECT_FALSE(KeyCurrent());
  });
  Visit([](ScriptedKeyboard& k) { Press(k, key::kUp); Press(k, key::kDown); }, [&] {
    // Going down from the last hit leaves the list, so Key is current again and no row stays
    // highlighted.
    EXPECT_TRUE(KeyCurrent());
    EXPECT_EQ(CurrentNumber(), "");
  });
  // Key, Field, then the first hit; Up from it goes back to Field.
  Visit([](ScriptedKeyboard& k) { Press(k, key::kDown, 2); }, [&] {
    EXPECT_EQ(CurrentNumber(), "1.");
    EXPECT_FALSE(FieldCurrent());
  });
  Visit([](ScriptedKeyboard& k) { Press(k, key::kDown, 2); Press(k, key::kUp); }, [&] {
    EXPECT_TRUE(FieldCurrent());
    EXPECT_EQ(AttrAt(5, 65), Role(config::kHighlightedFieldColor));
    EXPECT_EQ(CurrentNumber(), "");
  });
  // PgDn and PgUp do nothing with 12 hits or fewer.
  std::vector<platform::Cell> before;
  // Four Downs pass Field and hits 1 and 2 and stop on hit 3. This screen is kept as the reference
  // for the next visit.
  Visit([](ScriptedKeyboard& k) { Press(k, key::kDown, 4); },
        [&] { before = Cells(); });
  Visit([](ScriptedKeyboard& k) {
          Press(k, key::kDown, 4);
          Press(k, key::kPgDn);
          Press(k, key::kPgUp);
        },
        [&] {
          EXPECT_EQ(CurrentNumber(), "3.");
          // Comparing every cell catches a redraw or a stray mark that the current number alone
          // would not show.
          EXPECT_TRUE(Cells() == before);
        });
}

TEST_F(SearchModeTest, MovesWithThirteenHits) {
  // One hit more than the list has rows, the smallest case in which it has to scroll.
  Catalog(Hits(13));
  Find(1, "hit");
  // Down from row 11 (hit 12) scrolls: hits 2-13, hit 13 on row 11.
  Visit([](ScriptedKeyboard& k) { Press(k, key::kDown, 2 + 12); }, [&] {
    // Two Downs reach hit 1 and twelve more reach hit 13. With hit 13 on the last row, the first
    // row shows hit 13 - 11 = 2.
    EXPECT_EQ(CurrentNumber(), "13.");
    EXPECT_EQ(CurrentRow(), 11);
    EXPECT_EQ(TextAt(8, 5, 3), " 2.");
    EXPECT_EQ(TextAt(8, 9, 6), "Hit 02");
    // The upper mark tells that hit 1 is out of view above; the lower one is gone because the last
    // hit is showing.
    EXPECT_EQ(TextAt(8, 76, 1), "\x1E");
    EXPECT_EQ(AttrAt(8, 76), Role(config::kInactiveFieldColor));
    EXPECT_EQ(TextAt(19, 76, 1), " ");
  });
  // From the first list the bottom mark tells of hit 13.
  Visit(nullptr, [&] {
    EXPECT_EQ(TextAt(19, 76, 1), "\x1F");
    EXPECT_EQ(TextAt(8, 76, 1), " ");
  });
  // Down after the last hit: Key, and the list from hit 1 again.
  Visit([](ScriptedKeyboard& k) { Press(k, key::kDown, 2 + 13); }, [&] {
    // One Down more than it takes to reach hit 13.
    EXPECT_TRUE(KeyCurrent());
    EXPECT_EQ(TextAt(8, 5, 3), " 1.");
    EXPECT_EQ(TextAt(19, 76, 1), "\x1F");
  });
  // Up on Key: the last hit on row 11 of a list from hit 2; Up from row 0
  // redraws the list from the new hit.
  Visit([](ScriptedKeyboard& k) { Press(k, key::kUp); }, [&] {
    EXPECT_EQ(CurrentNumber(), "13.");
    EXPECT_EQ(CurrentRow(), 11);
    EXPECT_EQ(TextAt(8, 5, 3), " 2.");
  });
  Visit([](ScriptedKeyboard& k) { Press(k, key::kUp, 13); }, [&] {
    // The first Up jumps from Key to hit 13 on row 11, and eleven more climb to hit 2 on row 0.
    // The thirteenth has no row left above it, so the list moves back by one hit.
    EXPECT_EQ(CurrentNumber(), "1.");
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(TextAt(9, 9, 6), "Hit 02");
    EXPECT_EQ(TextAt(8, 76, 1), " ");
  });
  // PgDn from Key: hit 13 is past the end, so count - 11.
  Visit([](ScriptedKeyboard& k) { Press(k, key::kPgDn); }, [&] {
    EXPECT_EQ(CurrentNumber(), "13.");
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_FALSE(KeyCurrent());
  });
}

TEST_F(SearchModeTest, PagesWithThirtyHits) {
  Catalog(Hits(30));
  Find(1, "hit");
  // `current` is compared after trimming, but `firstShown` is the raw three cells, hence " 7."
  // beside "7.".
  struct Case {
    const char* name;
    std::function<void(ScriptedKeyboard&)> keys;
    const char* current;
    const char* firstShown;
  };
  // A page is twelve hits: from Key PgDn goes to 13, then to 25. The next step would be 37, beyond
  // 30, so the list stops at 30 - 11 = 19, the last start that fills all twelve rows. PgUp takes
  // twelve off, 19 to 7, and stops at 1 when that would go below, as from hit 5. On Key it changes
  // nothing, so no row is highlighted.
  const Case cases[] = {
      {"PgDn from Key", [](ScriptedKeyboard& k) { Press(k, key::kPgDn); }, "13.", "13."},
      {"PgDn to 25", [](ScriptedKeyboard& k) { Press(k, key::kPgDn, 2); }, "25.", "25."},
      // From hit 25 the next page would pass the end: hit 19 on row 0, 19-30 shown.
      {"PgDn past the end", [](ScriptedKeyboard& k) { Press(k, key::kPgDn, 3); }, "19.", "19."},
      {"PgUp from 19", [](ScriptedKeyboard& k) { Press(k, key::kPgDn, 3); Press(k, key::kPgUp); }, "7.", " 7."},
      {"PgUp from 5", [](ScriptedKeyboard& k) { Press(k, key::kDown, 6); Press(k, key::kPgUp); }, "1.", " 1."},
      {"PgUp on Key", [](ScriptedKeyboard& k) { Press(k, key::kPgUp); }, "", " 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Visit(c.keys, [&] {
      EXPECT_EQ(CurrentNumber(), c.current);
      EXPECT_EQ(TextAt(8, 5, 3), c.firstShown);
    });
  }
  Visit([](ScriptedKeyboard& k) { Press(k, key::kPgDn, 3); }, [&] {
    // The highlight moves to the top row along with the shortened page, and hit 19 + 11 = 30
    // stands on the last row.
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(TextAt(19, 9, 6), "Hit 30");
    EXPECT_EQ(TextAt(8, 76, 1), "\x1E");
    EXPECT_EQ(TextAt(19, 76, 1), " ");
  });
}

// No search is made here, so the hit list is empty and the only stops are Key and Field.
TEST_F(SearchModeTest, WithoutHitsUpAndDownOnlyStepThroughTheHead) {
  Catalog(Fixture());
  std::vector<platform::Cell> opened;
  // The untouched window is the reference for the visit that has to end where it began.
  Visit(nullptr, [&] { opened = Cells(); });
  // With no last hit to jump to, Up on Key goes to Field.
  Visit([](ScriptedKeyboard& k) { Press(k, key::kUp); }, [&] { EXPECT_TRUE(FieldCurrent()); });
  Visit([](ScriptedKeyboard& k) { Press(k, key::kUp); Press(k, key::kDown); },
        [&] { EXPECT_TRUE(KeyCurrent()); });
  // Enter on the Field does nothing; Left and Right step the field there only.
  Visit([](ScriptedKeyboard& k) {
          // Left is pressed while Key is current, where it must not step the field. The way back
          // up then ends on Key, so the whole screen has to match the opening one.
          Press(k, key::kLeft);
          Press(k, key::kDown);
          k.Enter();
          Press(k, key::kUp);
        },
        [&] { EXPECT_TRUE(Cells() == opened); });
  EXPECT_EQ(s_.searchField, 1);
  Visit([](ScriptedKeyboard& k) { Press(k, key::kDown); Press(k, key::kLeft); }, [&] {
    // Left from field 1 wraps around to 8, the last one.
    EXPECT_EQ(TextAt(5, 65, 12), "Song Len. > ");
    EXPECT_EQ(AttrAt(5, 65), Role(config::kHighlightedFieldColor));
  });
  // The choice is kept in s_ after the window closes. The next visit starts from 8, and its Right
  // wraps back to 1, so the two visits must stay in this order.
  EXPECT_EQ(s_.searchField, 8);
  Visit([](ScriptedKeyboard& k) { Press(k, key::kDown); Press(k, key::kRight); },
        [&] { EXPECT_EQ(TextAt(5, 65, 12), "Artist Name "); });
  EXPECT_EQ(s_.searchField, 1);
}

}  // namespace
