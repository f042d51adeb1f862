// The head of the search window: editing the key, stepping the field, and
// running a search with its questions, boxes and progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/records.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "search/search_result.h"
#include "search_fixture.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/search_fields.h"
#include "windows/search_mode.h"

namespace {

namespace key = platform::key;
using searchtest::ArtistPlan;
using searchtest::DescribeAll;

std::vector<ArtistPlan> Fixture() {
  return {
      {"The Beatles", 1,
       {{"Abbey Road", 1969, " ", {{"Come Together", "Lennon", 4, 20}, {"Something", "Harrison", 3, 3}}},
        {"Let It Be", 1970, " ", {{"Get Back", "Lennon", 3, 0}}}}},
      {"BEATLEMANIA", 2, {{"Live", 2019, " ", {{"Help", "x", 2, 59}}}}},
      {"beat happening", 3, {{"Jamboree", 1988, " ", {}}, {"Dreamy", 1991, " ", {}}}},
  };
}

class SearchCriteriaTest : public searchtest::SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    s_.firstArtist = searchtest::BuildCatalog(Fixture());
    ShowArtistWindow();
  }
  // Search mode on the keys given, left with Escape at the end.
  void Run(const std::function<void(platform::ScriptedKeyboard&)>& script,
           const std::function<void()>& look = nullptr) {
    script(keys());
    keys().Escape();
    bool looked = false;
    keys().onRead = [&] {
      if (!looked && keys().Pending() == 1) {
        looked = true;
        if (look) look();
      }
    };
    search::RunSearchMode(s_);
    keys().onRead = nullptr;
    EXPECT_TRUE(looked);
  }
};

TEST_F(SearchCriteriaTest, TypingOnKeyPutsTheCharacterInFrontOfTheKey) {
  s_.searchKey = "abc";
  bool sawEditor = false;
  keys().onRead = [&] {
    // While the editor runs: its status text, its colours in the Key field and
    // the cursor after the typed character.
    if (!sawEditor && TextAt(25, 12, 52).find("Enter the new string to search for & hit enter.") !=
                          std::string::npos) {
      sawEditor = true;
      EXPECT_EQ(TextAt(5, 33, 4), "Xabc");
      EXPECT_EQ(AttrAt(5, 33), Role(config::kFieldEditingColor));
      EXPECT_EQ(AttrAt(5, 54), Role(config::kFieldEditingColor));
      EXPECT_EQ(screen().CursorCol(), 34);
      EXPECT_EQ(screen().CursorRow(), 5);
    }
  };
  keys().Char('X').Enter().Escape();
  search::RunSearchMode(s_);
  EXPECT_TRUE(sawEditor);
  EXPECT_EQ(s_.searchKey, "Xabc");

  // A full key loses its last character to the typed one; Enter edits from
  // the first position.
  s_.searchKey = std::string(22, 'k');
  keys().onRead = nullptr;
  Run([](platform::ScriptedKeyboard& k) { k.Char('Z').Enter().Enter().Char('Y').Enter(); }, [&] {
    EXPECT_EQ(TextAt(5, 33, 22), "YZ" + std::string(20, 'k'));
    EXPECT_EQ(AttrAt(5, 33), Role(config::kHighlightedFieldColor));
  });
  EXPECT_EQ(s_.searchKey, "YZ" + std::string(20, 'k'));

  // Typing elsewhere than on Key does nothing.
  Run([](platform::ScriptedKeyboard& k) { k.Ext(key::kDown).Char('Q'); });
  EXPECT_EQ(s_.searchKey, "YZ" + std::string(20, 'k'));
}

TEST_F(SearchCriteriaTest, AnEmptyKeyIsRefusedAndTheOldHitsStay) {
  s_.searchKey = "beat";
  Run([](platform::ScriptedKeyboard& k) { k.Ext(key::kAltS).Enter(); });
  ASSERT_EQ(search::CountResults(s_.searchResults), 3);
  for (const char* empty : {"", " "}) {
    SCOPED_TRACE(std::string("[") + empty + "]");
    s_.searchKey = empty;
    keys().notes.clear();
    Run([](platform::ScriptedKeyboard& k) { k.Ext(key::kAltS).Enter(); });
    EXPECT_TRUE(keys().Saw("error: Enter a Search Key! / Search Terminated."));
    EXPECT_FALSE(keys().Saw("ask: Case Sensitive?"));
    EXPECT_EQ(search::CountResults(s_.searchResults), 3);
  }
}

TEST_F(SearchCriteriaTest, CaseSensitivityIsAskedAndTheKeyShowsAsCompared) {
  s_.searchKey = "beat";
  // No (the default): the key compared and shown in capitals; searchKey keeps its case.
  Run([](platform::ScriptedKeyboard& k) { k.Ext(key::kAltS).Enter(); }, [&] {
    EXPECT_EQ(TextAt(5, 33, 5), "BEAT ");
    EXPECT_TRUE(AttrAt(5, 28) == Role(config::kActiveFieldColor));
    EXPECT_EQ(TextAt(8, 9, 11), "The Beatles");
  });
  EXPECT_TRUE(keys().Saw("ask: Case Sensitive?"));
  EXPECT_EQ(s_.searchKey, "beat");
  EXPECT_EQ(DescribeAll(s_.searchResults),
            (std::vector<std::string>{"The Beatles", "BEATLEMANIA", "beat happening"}));

  // Yes: compared as typed.
  Run([](platform::ScriptedKeyboard& k) { k.Ext(key::kAltS).Ext(key::kLeft).Enter(); },
      [&] { EXPECT_EQ(TextAt(5, 33, 5), "beat "); });
  EXPECT_EQ(DescribeAll(s_.searchResults), (std::vector<std::string>{"beat happening"}));

  // A search that finds nothing leaves no hits, and the next visit shows the
  // key as typed again.
  s_.searchKey = "zzz";
  Run([](platform::ScriptedKeyboard& k) { k.Ext(key::kAltS).Enter(); });
  EXPECT_EQ(s_.searchResults, nullptr);
  Run([](platform::ScriptedKeyboard&) {}, [&] {
    EXPECT_EQ(TextAt(5, 33, 4), "zzz ");
    EXPECT_EQ(TextAt(8, 9, 20), std::string(20, ' '));
  });
}

TEST_F(SearchCriteriaTest, ALengthKeyThatIsNoNumberShowsTheBoxAndFindsNothing) {
  s_.searchKey = "3";
  s_.searchField = 7;
  Run([](platform::ScriptedKeyboard& k) { k.Ext(key::kAltS).Enter(); });
  ASSERT_EQ(search::CountResults(s_.searchResults), 2);  // Get Back 3:00, Help 2:59

  s_.searchKey = "3m";
  keys().notes.clear();
  Run([](platform::ScriptedKeyboard& k) { k.Ext(key::kAltS).Enter().Enter(); }, [&] {
    // The pass still ran over every artist.
    EXPECT_EQ(TextAt(2, 1, 9), "100% Done");
  });
  EXPECT_TRUE(keys().Saw(
      "info: You must enter NUMBERS ONLY / to indicate the length in minutes / upon which to base the search."));
  EXPECT_EQ(s_.searchResults, nullptr);
}

TEST_F(SearchCriteriaTest, ThePassShowsItsStatusWithTheSpinnerAndItsProgress) {
  struct Case {
    int field;
    const char* status;  // the last one of the pass
  };
  // Three artists; five releases: the spinner's third and fifth steps.
  const Case cases[] = {
      {1, "Searching Artists... \\"},
      {2, "Searching Releases... /"},
      {4, "Searching Releases... /"},
      {5, "Searching Songs... /"},
      {8, "Searching Songs... /"},
  };
  ui::OpenWindow(4, 3, 19, 76, 0x1F, 0x1F, ui::kFrameDouble, ui::kNoShadow, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    s_.searchField = static_cast<int16_t>(c.field);
    s_.searchKey = "1";
    // Twice: every search starts the spinner afresh.
    for (int run = 0; run < 2; ++run) {
      keys().Enter();
      ui::ShowProgress(0, 1);
      search::RunSearch(s_);
      EXPECT_EQ(searchtest::Trim(TextAt(25, 12, 52)), c.status);
      EXPECT_EQ(TextAt(2, 1, 9), "100% Done");
    }
  }
}

// On a terminal the texts of the pass are paced, and it still ends with the
// status and progress rows it ends with on a headless machine.
TEST_F(SearchCriteriaTest, OnATerminalThePassEndsWithTheSameStatusAndProgress) {
  struct QuietDisplay : platform::Display {
    void Flush() override {}
    void Suspend() override {}
    void Resume() override {}
  } display;
  ui::OpenWindow(4, 3, 19, 76, 0x1F, 0x1F, ui::kFrameDouble, ui::kNoShadow, 0);
  for (int field : {1, 2, 5, 8}) {
    SCOPED_TRACE(field);
    s_.searchField = static_cast<int16_t>(field);
    s_.searchKey = "1";
    std::string rows[2];
    for (bool terminal : {false, true}) {
      platform::machine().SetDisplay(terminal ? &display : nullptr);
      keys().Enter();
      ui::ShowStatus("");
      ui::ShowProgress(0, 1);
      search::RunSearch(s_);
      platform::machine().SetDisplay(nullptr);
      const std::string both = TextAt(25, 1, 80) + TextAt(2, 1, 80);
      if (!terminal)
        rows[0] = both;
      else
        rows[1] = both;
    }
    EXPECT_EQ(rows[1], rows[0]);
    EXPECT_NE(rows[0].find("Searching"), std::string::npos);
  }
}

// A heap too small for every hit: the search stops with the memory box and
// keeps what it found.
class SearchMemoryTest : public SearchCriteriaTest {
 protected:
  int64_t HeapBytes() const override { return 32 * 1024; }
};

TEST_F(SearchMemoryTest, NoRoomForAHitShowsTheBoxAndKeepsTheHitsFound) {
  platform::Heap& heap = platform::heap();
  s_.searchKey = "e";
  s_.searchField = 5;
  // While the question is open, take what leaves room for exactly one hit
  // above the reserve once its box has given its memory back.
  const int64_t usedBefore = heap.Used();
  bool squeezed = false;
  keys().onRead = [&] {
    if (squeezed || TextAt(13, 35, 5) != " Yes ") return;
    squeezed = true;
    int64_t box = heap.Used() - usedBefore;
    ASSERT_TRUE(heap.Take(heap.FreeBytes() + box - (catalog::kRecordReserve + search::kSearchResultSize)));
  };
  keys().Enter().Enter();
  search::RunSearch(s_);
  EXPECT_TRUE(keys().Saw("error: Not Enough Memory! /"));
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(DescribeAll(s_.searchResults),
            (std::vector<std::string>{"The Beatles/Abbey Road/Come Together",
                                      "The Beatles/Abbey Road/Something"}));
}

}  // namespace
