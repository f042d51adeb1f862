/*
 * Checks the defaults, comparison and lookup functions of one shared configuration record that
 * Config() hands out by reference. Tests change that record in place, then look at it directly or
 * through lookups such as StyleName, MediaName and RoleColors. Colours take a second step:
 * ComputeColorAttrs turns the stored pairs into the attributes that RoleAttr returns, so a test
 * that edits a colour has to call it before expecting a new attribute. Expected values are written
 * out as literal tables, so a change to a default has to be made here as well.
 */
#include "config/program_config.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/screen_field.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

using config::ColorPair;
using config::Config;
using config::ProgramConfig;

// Resets the shared record on both sides of a test, because the tests write to it directly. The
// defaults must be restored before the attributes are computed, since the attributes are derived
// from the stored colours.
class ProgramConfigTest : public vytest::ScreenTest {
 protected:
  void SetUp() override {
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
  }
  void TearDown() override {
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
  }
};

TEST_F(ProgramConfigTest, DefaultStylesMediaSwitchesAndDirectories) {
  const ProgramConfig& c = Config();
  const char* styles[] = {"Pop/Rock", "Heavy Metal", "Hard Rock",  "Clssc. Rock",
                          "Rap",      "Soul",        "Alternative", "Classical",
                          "Soundtrack", "Country",   "Jazz",       ""};
  EXPECT_EQ(c.styleCount, 11);
  // Runs over the slots, not just the 11 in use, so the unused last one is checked to be empty as
  // well.
  for (int i = 0; i < config::kMaxStyles; ++i) EXPECT_EQ(c.styleNames[i], styles[i]) << i;

  const char* media[] = {"CD", "Cassette", "Record", "Video", "45"};
  EXPECT_EQ(c.mediaCount, 5);
  for (int i = 0; i < config::kMaxMedia; ++i) EXPECT_EQ(c.mediaNames[i], media[i]) << i;

  const char* keys[] = {"Artist Name", "Release Name", "Release Year", "Producer",
                        "Song Name",   "Song Writer",  "Song Len. <",  "Song Len. >"};
  for (int i = 0; i < config::kSearchFields; ++i) EXPECT_EQ(c.searchFieldNames[i], keys[i]) << i;

  EXPECT_FALSE(c.useSwapFile);
  EXPECT_TRUE(c.backupCatalog);
  EXPECT_EQ(c.mixTapeDir, ".");
  EXPECT_EQ(c.cdLabelDir, ".");
  EXPECT_EQ(c.databaseDir, ".");
  EXPECT_EQ(c.swapDir, ".");
}

TEST_F(ProgramConfigTest, SetDefaultConfigUndoesEveryChange) {
  // This has to be a copy: a reference would follow the edits below and the final comparison would
  // compare the record with itself.
  const ProgramConfig defaults = Config();
  ProgramConfig& c = Config();
  c.styleCount = 2;
  // Slot 11 lies just past the 11 default styles, so resetting only the slots in use would leave
  // this text behind.
  c.styleNames[11] = "Extra";
  c.mediaCount = 1;
  c.mediaNames[4] = "DAT";
  c.releaseFields[3].label = "Engineer:";
  c.releaseFields[0].column = 1;
  c.searchFieldNames[3] = "Engineer";
  c.swapDir = "C:\\TMP";
  c.useSwapFile = true;
  c.backupCatalog = false;
  c.colors[14] = {2, 2};
  config::SetDefaultConfig();
  EXPECT_TRUE(Config() == defaults);
  // Spot checks that don't depend on operator==, which could hide a leftover if it skipped a
  // field.
  EXPECT_EQ(Config().styleNames[11], "");
  EXPECT_EQ(Config().mediaNames[4], "45");
}

struct FieldCase {
  const char* label;
  int labelRow, labelColumn, row, column, width;
};

TEST_F(ProgramConfigTest, ReleaseFieldsAreTheReleaseWindowEntries) {
  // The two Length entries share one label position, row 10 column 72, but their inputs sit at
  // columns 72 and 75 of row 11.
  const FieldCase expected[] = {
      {"Year:", 4, 49, 4, 54, 4},          {"Release:", 6, 4, 6, 13, 50},
      {"Media:", 6, 64, 6, 70, 8},         {"Producer:", 7, 4, 7, 13, 50},
      {"Type:", 7, 64, 7, 70, 2},          {"Company:", 8, 4, 8, 13, 15},
      {"Catalog Number:", 8, 37, 8, 53, 10}, {"Quality:", 8, 64, 8, 73, 3},
      {"Track", 10, 4, 11, 4, 2},          {"Song", 10, 10, 11, 10, 60},
      {"Writer:", 10, 25, 10, 35, 35},     {"Length", 10, 72, 11, 72, 2},
      {"Length", 10, 72, 11, 75, 2},
  };
  using Table = std::array<platform::ScreenField, config::kReleaseFieldEntries>;
  const Table& configured = Config().releaseFields;
  // The built-in table and the configured copy are held to the same expectations, which shows that
  // the defaults start out as the built-in layout.
  for (const Table* table : {&config::BuiltInReleaseFields(), &configured}) {
    for (int i = 0; i < config::kReleaseFieldEntries; ++i) {
      const platform::ScreenField& f = (*table)[i];
      const FieldCase& e = expected[i];
      SCOPED_TRACE("entry " + std::to_string(i + 1));
      EXPECT_EQ(f.label, e.label);
      EXPECT_EQ(f.labelRow, e.labelRow);
      EXPECT_EQ(f.labelColumn, e.labelColumn);
      EXPECT_EQ(f.row, e.row);
      EXPECT_EQ(f.column, e.column);
      EXPECT_EQ(f.width, e.width);
    }
  }
}

struct RoleCase {
  int role;
  const char* name;
  int fg, bg;
};

TEST_F(ProgramConfigTest, DefaultColoursAndTheirAttributes) {
  const RoleCase roles[] = {
      {config::kArtistWindowColor, "Artist Window Color", 15, 1},
      {config::kNormalTextColor, "Normal Text Color", 14, 1},
      {config::kActiveFieldColor, "Active Field Color", 12, 1},
      {config::kInactiveFieldColor, "Inactive Field Color", 9, 1},
      {config::kNormalFieldColor, "Normal Field Color", 1, 3},
      {config::kEnteredFieldInformationColor, "Entered Field Information Color", 11, 1},
      {config::kCommandDisplayInformationColor, "Command Display Information Color", 13, 1},
      {config::kReleaseWindowColor, "Release Window Color", 15, 1},
      {config::kHighlightedFieldColor, "Highlighted Field Color", 15, 3},
      {config::kFieldEditingColor, "Field Editing Color", 15, 4},
      {config::kStatisticsWindowColor, "Statistics Window Color", 15, 1},
      {config::kErrorWindowColor, "Error Window Color", 0, 4},
      {config::kMixWindowColor, "Mix Window Color", 15, 1},
      {config::kSearchWindowColor, "Search Window Color", 15, 1},
      {config::kMergeWindowColor, "Merge Window Color", 15, 1},
  };
  // Stops the test on a mismatch, because the loop below indexes roles up to kColorRoles and would
  // read past a shorter table.
  ASSERT_EQ(std::size(roles), static_cast<size_t>(config::kColorRoles));
  for (int i = 0; i < config::kColorRoles; ++i) {
    const RoleCase& r = roles[i];
    SCOPED_TRACE(r.name);
    // The table must be listed in role order, since the same index also picks the entry in
    // Config().colors.
    EXPECT_EQ(r.role, i);
    EXPECT_STREQ(config::RoleName(r.role), r.name);
    EXPECT_EQ(Config().colors[i], (ColorPair{static_cast<int16_t>(r.fg), static_cast<int16_t>(r.bg)}));
    EXPECT_EQ(config::RoleColors(r.role),
              (ColorPair{static_cast<int16_t>(r.fg), static_cast<int16_t>(r.bg)}));
    // The background goes in the high four bits and the foreground in the low four: 1 on 3 gives 3
    // * 16 + 1 = 49.
    EXPECT_EQ(config::RoleAttr(r.role), r.bg * 16 + r.fg);
  }
  EXPECT_EQ(config::WhiteOnGreenAttr(), 2 * 16 + 15);
  EXPECT_EQ(config::WhiteOnBlackAttr(), 15);
  EXPECT_EQ(config::BlackOnGreenAttr(), 2 * 16);
}

TEST_F(ProgramConfigTest, AttributesChangeOnlyWhenComputed) {
  Config().colors[config::kNormalTextColor] = {4, 7};
  // Still the default 14 on 1, which is 30, although the stored pair is already 4 on 7; the next
  // call makes it 116.
  EXPECT_EQ(config::RoleAttr(config::kNormalTextColor), 1 * 16 + 14);
  config::ComputeColorAttrs();
  EXPECT_EQ(config::RoleAttr(config::kNormalTextColor), 7 * 16 + 4);
  EXPECT_EQ(config::RoleColors(config::kNormalTextColor), (ColorPair{4, 7}));
}

struct BadColorCase {
  int16_t fg, bg;
  int16_t safeFg, safeBg;
};

TEST_F(ProgramConfigTest, ColourNumbersFromAFileStayInsideThePalette) {
  // Blink, bright backgrounds and negative numbers would otherwise leak into
  // the attribute byte or index past the palette.
  const BadColorCase cases[] = {
      {16, 0, 0, 0}, {31, 1, 15, 1}, {15, 8, 15, 0}, {-1, -1, 15, 7}, {1000, 15, 8, 7},
  };
  for (const auto& k : cases) {
    Config().colors[config::kErrorWindowColor] = {k.fg, k.bg};
    config::ComputeColorAttrs();
    SCOPED_TRACE(std::to_string(k.fg) + "," + std::to_string(k.bg));
    EXPECT_EQ(config::RoleColors(config::kErrorWindowColor), (ColorPair{k.safeFg, k.safeBg}));
    EXPECT_EQ(config::RoleAttr(config::kErrorWindowColor), k.safeBg * 16 + k.safeFg);
    // With the background at most 7, the largest attribute is 7 * 16 + 15 = 127, so the top bit
    // stays clear.
    EXPECT_EQ(config::RoleAttr(config::kErrorWindowColor) & 0x80, 0);
  }
}

TEST_F(ProgramConfigTest, NamesAreSafeForAnyIndex) {
  // Style and media numbers count from 1, so number 1 is slot 0 and number 0 has no name.
  EXPECT_EQ(config::StyleName(1), "Pop/Rock");
  EXPECT_EQ(config::StyleName(11), "Jazz");
  EXPECT_EQ(config::MediaName(1), "CD");
  EXPECT_EQ(config::MediaName(5), "45");
  for (int bad : {0, -1, 12, 13, 32767, -32768}) EXPECT_EQ(config::StyleName(bad), "") << bad;
  for (int bad : {0, -1, 6, 100}) EXPECT_EQ(config::MediaName(bad), "") << bad;

  // Only the entries in use have names.
  Config().styleCount = 3;
  Config().mediaCount = 0;
  EXPECT_EQ(config::StyleName(3), "Hard Rock");
  EXPECT_EQ(config::StyleName(4), "");
  EXPECT_EQ(config::MediaName(1), "");

  const char* palette[] = {"Black",      "Blue",       "Green",      "Cyan",
                           "Red",        "Magenta",    "Brown",      "Light Gray",
                           "Dark Gray",  "Light Blue", "Light Green", "Light Cyan",
                           "Light Red",  "Light Magenta", "Yellow",  "White"};
  for (int i = 0; i < 16; ++i) EXPECT_STREQ(config::PaletteName(i), palette[i]);
  for (int bad : {-1, 16, 255, -32768}) {
    // EXPECT_STRNE treats a null pointer as different from "", so null has to be ruled out first.
    ASSERT_NE(config::PaletteName(bad), nullptr);
    EXPECT_STRNE(config::PaletteName(bad), "") << bad;
  }
  EXPECT_STREQ(config::RoleName(-1), "");
  EXPECT_STREQ(config::RoleName(config::kColorRoles), "");
  // A role outside the table gets light gray on black, 0 * 16 + 7.
  EXPECT_EQ(config::RoleAttr(config::kColorRoles), 7);
  EXPECT_EQ(config::RoleAttr(-1), 7);
}

TEST_F(ProgramConfigTest, EqualityLooksAtEveryField) {
  using Change = void (*)(ProgramConfig&);
  // One edit per entry, so a failure points at the field that the comparison missed. Some edits
  // touch unused slots, such as styleNames[11], which must count too. A new field in ProgramConfig
  // needs an entry here.
  const Change changes[] = {
      [](ProgramConfig& c) { c.styleCount = 10; },
      [](ProgramConfig& c) { c.styleNames[11] = "X"; },
      [](ProgramConfig& c) { c.mediaCount = 4; },
      [](ProgramConfig& c) { c.mediaNames[0] = "DVD"; },
      [](ProgramConfig& c) { c.releaseFields[6].label = "Cat. No.:"; },
      [](ProgramConfig& c) { c.releaseFields[0].column = 55; },
      [](ProgramConfig& c) { c.releaseFields[12].row = 12; },
      [](ProgramConfig& c) { c.releaseFields[2].width = 7; },
      [](ProgramConfig& c) { c.releaseFields[8].labelRow = 9; },
      [](ProgramConfig& c) { c.releaseFields[9].labelColumn = 11; },
      [](ProgramConfig& c) { c.searchFieldNames[3] = "Engineer"; },
      [](ProgramConfig& c) { c.mixTapeDir = "TAPES"; },
      [](ProgramConfig& c) { c.cdLabelDir = "LABELS"; },
      [](ProgramConfig& c) { c.databaseDir = "DB"; },
      [](ProgramConfig& c) { c.swapDir = "TMP"; },
      [](ProgramConfig& c) { c.useSwapFile = true; },
      [](ProgramConfig& c) { c.backupCatalog = false; },
      [](ProgramConfig& c) { c.colors[14].background = 2; },
      [](ProgramConfig& c) { c.colors[0].foreground = 14; },
  };
  const ProgramConfig base = Config();
  // Guards against a comparison that is false for everything, which would pass the loop below.
  EXPECT_TRUE(base == Config());
  int n = 0;
  for (Change change : changes) {
    // Starts from a fresh copy each time; otherwise an earlier difference would mask a field that
    // is not compared.
    ProgramConfig other = base;
    change(other);
    EXPECT_FALSE(other == base) << "change " << n;
    EXPECT_FALSE(base == other) << "change " << n;
    ++n;
  }
}

}  // namespace
