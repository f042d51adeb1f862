// Alt-I on a release hit prints the CD insert of the catalog's own release,
// also when the hit holds only a copy of it (paging on); other hits print
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/keyboard.h"
#include "print/print_fixture.h"
#include "search/search_match.h"
#include "search/search_result.h"
#include "search_fixture.h"
#include "windows/search_mode.h"

namespace {

namespace key = platform::key;

// Both releases carry the same title and year, so only the first track of the second one tells
// which edition was printed. The working directory moves to a fresh temporary one because the test
// looks for the PDF under a bare relative name.
class SearchInsertTest : public searchtest::SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    s_.firstArtist = searchtest::BuildCatalog({
        {"Queen", 3,
         {{"Greatest Hits", 1981, " ", {{"Bohemian Rhapsody", "Mercury", 5, 55}}},
          {"Greatest Hits", 1981, " ",
           {{"We Will Rock You", "May", 2, 2}, {"Bohemian Rhapsody", "Mercury", 5, 55}}}}},
    });
    ShowArtistWindow();
    // Saved before the assertion below can end SetUp early, so TearDown has a directory to go back
    // to.
    old_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "vyinsert-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer it is given, so dir_ can take the name only
    // afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // The configuration outlives the test, so the value left by the last pass of the loop is put
    // back.
    config::Config().useSwapFile = false;
    // Leave the directory before deleting it.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    SearchTest::TearDown();
  }
  std::filesystem::path old_, dir_;
};

TEST_F(SearchInsertTest, AltIPrintsTheInsertOfTheHitsRelease) {
  for (bool paging : {false, true}) {
    SCOPED_TRACE(paging ? "paging" : "no paging");
    config::Config().useSwapFile = paging;
    search::ClearSearchResults(s_);
    s_.searchField = 2;
    search::SearchCatalog(s_.firstArtist, {2, "greatest", false}, paging, s_.searchResults, nullptr);
    ASSERT_EQ(search::CountResults(s_.searchResults), 2);
    // The second edition, a file name, the box that names the file, then Escape.
    keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kDown).Ext(key::kAltI);
    keys().Text(paging ? "PAGED" : "PLAIN").Enter().Enter().Escape();
    search::RunSearchMode(s_);
    EXPECT_EQ(keys().Pending(), 0u);
    const std::string pdf = paging ? "PAGED.PDF" : "PLAIN.PDF";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::string text;
    if (printtest::Run("pdftotext " + pdf + " - 2>/dev/null", text)) {
      EXPECT_NE(text.find("We Will Rock You"), std::string::npos) << text;
      EXPECT_NE(text.find("Bohemian Rhapsody"), std::string::npos) << text;
    }
  }
  // A song hit has no release to print: nothing is asked or written.
  search::ClearSearchResults(s_);
  s_.searchField = 5;
  search::SearchCatalog(s_.firstArtist, {5, "rock", false}, false, s_.searchResults, nullptr);
  ASSERT_EQ(search::CountResults(s_.searchResults), 1);
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kAltI).Escape();
  search::RunSearchMode(s_);
  EXPECT_EQ(keys().Pending(), 0u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.path().extension() == ".PDF";
  EXPECT_EQ(files, 2);
}

}  // namespace
