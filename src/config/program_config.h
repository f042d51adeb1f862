// Everything the user can adjust without changing the program: styles, media,
// the renameable release labels, directories, switches and colours. Filled
// with defaults, then from the configuration file, and fixed after start-up.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/fixed_string.h"
#include "platform/screen_field.h"

namespace config {

constexpr int kMaxStyles = 12;
constexpr int kStyleNameLength = 11;
constexpr int kMaxMedia = 5;
constexpr int kMediaNameLength = 8;
constexpr int kReleaseFieldEntries = 13;
constexpr int kSearchFields = 8;
constexpr int kSearchFieldNameLength = 12;
constexpr int kColorRoles = 15;

struct ColorPair {
  int16_t foreground = 0;  // 0-15
  int16_t background = 0;  // 0-7
  bool operator==(const ColorPair&) const = default;
};

// The screen roles, in the order of `colors` and of the configuration file.
enum ColorRole : int {
  kArtistWindowColor = 0,
  kNormalTextColor,
  kActiveFieldColor,
  kInactiveFieldColor,
  kNormalFieldColor,
  kEnteredFieldInformationColor,
  kCommandDisplayInformationColor,
  kReleaseWindowColor,
  kHighlightedFieldColor,
  kFieldEditingColor,
  kStatisticsWindowColor,
  kErrorWindowColor,
  kMixWindowColor,
  kSearchWindowColor,
  kMergeWindowColor,
};

// "Artist Window Color", ... : the role's key in the configuration file.
const char* RoleName(int role);
// "Black" ... "White" for 0-15; a safe text for any other number.
const char* PaletteName(int color);

struct ProgramConfig {
  int16_t styleCount = 0;
  std::array<FixedString<kStyleNameLength>, kMaxStyles> styleNames;
  int16_t mediaCount = 0;
  std::array<FixedString<kMediaNameLength>, kMaxMedia> mediaNames;
  std::array<platform::ScreenField, kReleaseFieldEntries> releaseFields;
  std::array<FixedString<kSearchFieldNameLength>, kSearchFields> searchFieldNames;
  FixedString<255> mixTapeDir;
  FixedString<255> cdLabelDir;
  FixedString<255> databaseDir;
  FixedString<255> swapDir;
  bool useSwapFile = false;
  bool backupCatalog = true;
  std::array<ColorPair, kColorRoles> colors;

  bool operator==(const ProgramConfig&) const;
};

// The program-wide configuration.
ProgramConfig& Config();

// The release window's built-in field entries (labels of entries 4, 6 and 7
// are the user-definable fields 1 to 3).
const std::array<platform::ScreenField, kReleaseFieldEntries>& BuiltInReleaseFields();

void SetDefaultConfig();
// The attributes of all roles, computed once after the configuration is read.
void ComputeColorAttrs();

// Attribute and colour pair of a role (as computed by ComputeColorAttrs).
uint8_t RoleAttr(int role);
ColorPair RoleColors(int role);

// The three fixed attributes that are not configurable.
uint8_t WhiteOnGreenAttr();  // 15, 2
uint8_t WhiteOnBlackAttr();  // 15, 0
uint8_t BlackOnGreenAttr();  // 0, 2

// Names for index fields, safe for any index: a number outside the table gives
// an empty text.
std::string StyleName(int styleIndex);
std::string MediaName(int mediaIndex);

}  // namespace config
