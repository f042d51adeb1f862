#include "config/program_config.h"

#include <algorithm>

#include "platform/screen.h"

namespace config {

namespace {

const char* const kRoleNames[kColorRoles] = {
    "Artist Window Color",
    "Normal Text Color",
    "Active Field Color",
    "Inactive Field Color",
    "Normal Field Color",
    "Entered Field Information Color",
    "Command Display Information Color",
    "Release Window Color",
    "Highlighted Field Color",
    "Field Editing Color",
    "Statistics Window Color",
    "Error Window Color",
    "Mix Window Color",
    "Search Window Color",
    "Merge Window Color",
};

const char* const kPaletteNames[16] = {
    "Black",     "Blue",       "Green",       "Cyan",       "Red",       "Magenta",
    "Brown",     "Light Gray", "Dark Gray",   "Light Blue", "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Yellow",   "White",
};

constexpr ColorPair kDefaultColors[kColorRoles] = {
    {15, 1},  // Artist Window Color
    {14, 1},  // Normal Text Color
    {12, 1},  // Active Field Color
    {9, 1},   // Inactive Field Color
    {1, 3},   // Normal Field Color
    {11, 1},  // Entered Field Information Color
    {13, 1},  // Command Display Information Color
    {15, 1},  // Release Window Color
    {15, 3},  // Highlighted Field Color
    {15, 4},  // Field Editing Color
    {15, 1},  // Statistics Window Color
    {0, 4},   // Error Window Color
    {15, 1},  // Mix Window Color
    {15, 1},  // Search Window Color
    {15, 1},  // Merge Window Color
};

const char* const kDefaultStyles[kMaxStyles] = {
    "Pop/Rock", "Heavy Metal", "Hard Rock", "Clssc. Rock", "Rap",     "Soul",
    "Alternative", "Classical", "Soundtrack", "Country",   "Jazz",    "",
};
constexpr int kDefaultStyleCount = 11;

const char* const kDefaultMedia[kMaxMedia] = {"CD", "Cassette", "Record", "Video", "45"};

const char* const kSearchKeyNames[kSearchFields] = {
    "Artist Name", "Release Name", "Release Year", "Producer",
    "Song Name",   "Song Writer",  "Song Len. <",  "Song Len. >",
};

// A colour number from a file may be anything; the attribute only ever gets
// a palette colour and a background without the blink bit.
ColorPair SafePair(ColorPair p) {
  return {static_cast<int16_t>(p.foreground & 15), static_cast<int16_t>(p.background & 7)};
}

// What ComputeColorAttrs last computed; the defaults until it first runs, so
// nothing drawn early comes out black on black.
struct DerivedColors {
  std::array<ColorPair, kColorRoles> pairs;
  std::array<uint8_t, kColorRoles> attrs;
  DerivedColors() {
    for (int i = 0; i < kColorRoles; ++i) {
      pairs[i] = kDefaultColors[i];
      attrs[i] = platform::ColorAttr(pairs[i].foreground, pairs[i].background);
    }
  }
};

DerivedColors& Derived() {
  static DerivedColors derived;
  return derived;
}

bool SameField(const platform::ScreenField& a, const platform::ScreenField& b) {
  return a.column == b.column && a.row == b.row && a.width == b.width && a.label == b.label &&
         a.labelRow == b.labelRow && a.labelColumn == b.labelColumn;
}

void FillDefaults(ProgramConfig& c) {
  for (int i = 0; i < kColorRoles; ++i) c.colors[i] = kDefaultColors[i];
  for (int i = 0; i < kMaxStyles; ++i) c.styleNames[i] = kDefaultStyles[i];
  c.styleCount = kDefaultStyleCount;
  for (int i = 0; i < kMaxMedia; ++i) c.mediaNames[i] = kDefaultMedia[i];
  c.mediaCount = kMaxMedia;
  c.releaseFields = BuiltInReleaseFields();
  c.mixTapeDir = ".";
  c.cdLabelDir = ".";
  c.databaseDir = ".";
  c.swapDir = ".";
  for (int i = 0; i < kSearchFields; ++i) c.searchFieldNames[i] = kSearchKeyNames[i];
  c.useSwapFile = false;
  c.backupCatalog = true;
}

}  // namespace

const char* RoleName(int role) {
  if (role < 0 || role >= kColorRoles) return "";
  return kRoleNames[role];
}

const char* PaletteName(int color) {
  if (color < 0 || color > 15) return "Unknown";
  return kPaletteNames[color];
}

bool ProgramConfig::operator==(const ProgramConfig& o) const {
  if (styleCount != o.styleCount || styleNames != o.styleNames || mediaCount != o.mediaCount ||
      mediaNames != o.mediaNames || searchFieldNames != o.searchFieldNames ||
      mixTapeDir != o.mixTapeDir || cdLabelDir != o.cdLabelDir || databaseDir != o.databaseDir ||
      swapDir != o.swapDir || useSwapFile != o.useSwapFile || backupCatalog != o.backupCatalog ||
      colors != o.colors) {
    return false;
  }
  for (int i = 0; i < kReleaseFieldEntries; ++i) {
    if (!SameField(releaseFields[i], o.releaseFields[i])) return false;
  }
  return true;
}

ProgramConfig& Config() {
  // Starts out with the defaults so that code running before the file is read
  // (and tests of other parts) sees a usable configuration.
  static ProgramConfig config = [] {
    ProgramConfig c;
    FillDefaults(c);
    return c;
  }();
  return config;
}

const std::array<platform::ScreenField, kReleaseFieldEntries>& BuiltInReleaseFields() {
  // column, row, width, label, label row, label column
  static const std::array<platform::ScreenField, kReleaseFieldEntries> fields = {{
      {54, 4, 4, "Year:", 4, 49},
      {13, 6, 50, "Release:", 6, 4},
      {70, 6, 8, "Media:", 6, 64},
      {13, 7, 50, "Producer:", 7, 4},
      {70, 7, 2, "Type:", 7, 64},
      {13, 8, 15, "Company:", 8, 4},
      {53, 8, 10, "Catalog Number:", 8, 37},
      {73, 8, 3, "Quality:", 8, 64},
      {4, 11, 2, "Track", 10, 4},
      {10, 11, 60, "Song", 10, 10},
      {35, 10, 35, "Writer:", 10, 25},
      {72, 11, 2, "Length", 10, 72},
      {75, 11, 2, "Length", 10, 72},
  }};
  return fields;
}

void SetDefaultConfig() { FillDefaults(Config()); }

void ComputeColorAttrs() {
  DerivedColors& d = Derived();
  const ProgramConfig& c = Config();
  for (int i = 0; i < kColorRoles; ++i) {
    d.pairs[i] = SafePair(c.colors[i]);
    d.attrs[i] = platform::ColorAttr(d.pairs[i].foreground, d.pairs[i].background);
  }
}

uint8_t RoleAttr(int role) {
  if (role < 0 || role >= kColorRoles) return platform::ColorAttr(7, 0);
  return Derived().attrs[role];
}

ColorPair RoleColors(int role) {
  if (role < 0 || role >= kColorRoles) return {7, 0};
  return Derived().pairs[role];
}

uint8_t WhiteOnGreenAttr() { return platform::ColorAttr(15, 2); }
uint8_t WhiteOnBlackAttr() { return platform::ColorAttr(15, 0); }
uint8_t BlackOnGreenAttr() { return platform::ColorAttr(0, 2); }

std::string StyleName(int styleIndex) {
  const ProgramConfig& c = Config();
  int count = std::min<int>(c.styleCount, kMaxStyles);
  if (styleIndex < 1 || styleIndex > count) return "";
  return c.styleNames[styleIndex - 1].str();
}

std::string MediaName(int mediaIndex) {
  const ProgramConfig& c = Config();
  int count = std::min<int>(c.mediaCount, kMaxMedia);
  if (mediaIndex < 1 || mediaIndex > count) return "";
  return c.mediaNames[mediaIndex - 1].str();
}

}  // namespace config
