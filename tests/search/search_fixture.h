// Shared pieces of the search tests: a small catalog built from a table, a
// keyboard that notes the boxes and status texts shown while it is read, and
// a fixture with the state search mode needs.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/records.h"
#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "platform/machine.h"
#include "search/search_result.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"
#include "windows/search_fields.h"
#include "windows/search_mode.h"

namespace searchtest {

struct SongPlan {
  std::string title;
  std::string writer;
  int minutes;
  int seconds;
};
struct ReleasePlan {
  std::string title;
  int year;
  std::string producer;
  std::vector<SongPlan> songs;
};
struct ArtistPlan {
  std::string name;
  int style;
  std::vector<ReleasePlan> releases;
};

inline catalog::ArtistRec* BuildCatalog(const std::vector<ArtistPlan>& artists) {
  catalog::ArtistRec* first = nullptr;
  catalog::ArtistRec** a = &first;
  for (const ArtistPlan& as : artists) {
    *a = catalog::NewArtist();
    (*a)->name = as.name;
    (*a)->styleIndex = static_cast<int16_t>(as.style);
    catalog::ReleaseRec** r = &(*a)->firstRelease;
    for (const ReleasePlan& rs : as.releases) {
      *r = catalog::NewRelease();
      (*r)->title = rs.title;
      (*r)->year = static_cast<int16_t>(rs.year);
      (*r)->producer = rs.producer;
      catalog::SongRec** g = &(*r)->firstSong;
      int track = 1;
      for (const SongPlan& ss : rs.songs) {
        *g = catalog::NewSong();
        (*g)->track = std::to_string(track++);
        (*g)->title = ss.title;
        (*g)->writer = ss.writer;
        (*g)->minutes = static_cast<int16_t>(ss.minutes);
        (*g)->seconds = static_cast<int16_t>(ss.seconds);
        g = &(*g)->next;
      }
      r = &(*r)->next;
    }
    (*a)->swappedReleaseCount = static_cast<int16_t>(catalog::CountReleases(*a));
    a = &(*a)->next;
  }
  return first;
}

// A hit as "artist/release/song", the parts it holds.
inline std::string Describe(const search::SearchResult& hit) {
  std::string out = hit.artist ? hit.artist->name.str() : "?";
  if (hit.release) out += "/" + hit.release->title.str();
  if (hit.song) out += "/" + hit.song->title.str();
  return out;
}

inline std::vector<std::string> DescribeAll(const search::SearchResult* first) {
  std::vector<std::string> out;
  for (const search::SearchResult* r = first; r; r = r->next) out.push_back(Describe(*r));
  return out;
}

inline std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Scripted keys that note, at every read, the box on screen ("error: a / b",
// "info: a / b / c", "ask: question") and the status text ("status: ...").
// A note equal to the one before is not repeated; onRead runs first.
class WatchingKeyboard : public platform::ScriptedKeyboard {
 public:
  int ReadKey() override {
    if (onRead) onRead();
    platform::Screen& scr = platform::screen();
    if (scr.TextAt(9, 36, 13) == "Error Message")
      Note("error: " + Trim(scr.TextAt(12, 22, 40)) + " / " + Trim(scr.TextAt(13, 22, 40)));
    else if (scr.TextAt(9, 36, 11) == "Information")
      Note("info: " + Trim(scr.TextAt(12, 22, 40)) + " / " + Trim(scr.TextAt(13, 22, 40)) + " / " +
           Trim(scr.TextAt(14, 22, 40)));
    else if (scr.TextAt(13, 35, 5) == " Yes " && scr.TextAt(13, 42, 4) == " No ")
      Note("ask: " + Trim(scr.TextAt(11, 29, 23)));
    else if (std::string st = Trim(scr.TextAt(25, 12, 52)); !st.empty())
      Note("status: " + st);
    return ScriptedKeyboard::ReadKey();
  }
  void Note(const std::string& text) {
    std::string n = Trim(text);
    if (notes.empty() || notes.back() != n) notes.push_back(n);
  }
  bool Saw(const std::string& n) const {
    for (const auto& x : notes)
      if (x == n) return true;
    return false;
  }
  std::vector<std::string> notes;
  std::function<void()> onRead;
};

class SearchTest : public vytest::ScreenTest {
 protected:
  void SetUp() override {
    auto keys = std::make_unique<WatchingKeyboard>();
    keys_ = keys.get();
    platform::InstallMachine(std::make_unique<platform::Machine>(
        std::move(keys), std::make_unique<platform::RecordingSpeaker>(),
        std::make_unique<platform::FixedClock>(), HeapBytes()));
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    ui::InitWindows();
    search::BuildSearchForm(s_.searchForm);
    artists::BuildArtistFields(s_.artistForm);
    s_.lastUpdate = {1995, 12, 21, 0, 0, 0};
    s_.mixTape = mixtape::NewMixTape();
  }
  void TearDown() override {
    search::SetReleaseWindowRunner(nullptr);
    search::ClearSearchResults(s_);
    catalog::FreeCatalog(s_.firstArtist);
    mixtape::FreeMixTape(s_.mixTape);
    ui::FreeFieldTable(s_.searchForm);
    ui::FreeFieldTable(s_.artistForm);
  }
  virtual int64_t HeapBytes() const { return platform::Heap::kDefaultCapacity; }

  WatchingKeyboard& keys() { return *keys_; }
  uint8_t Role(int role) const { return config::RoleAttr(role); }

  // The artist window drawn with the first artist current, as the main loop
  // shows it when search mode is chosen.
  void ShowArtistWindow() {
    s_.currentArtist = s_.pageTopArtist = s_.firstArtist;
    s_.artistColumn = s_.artistRow = s_.artistPage = 1;
    artists::RedrawArtistWindow(s_);
  }

  AppState s_;
  WatchingKeyboard* keys_ = nullptr;
};

}  // namespace searchtest
