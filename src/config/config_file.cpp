#include "config/config_file.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "config/program_config.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace config {

namespace {

constexpr char kFreeComment[] = "Written by Vinylary! - edit with care, comment lines start with #";

// Maximum name lengths of the three user-definable release fields and the
// release field entries (0-based) whose labels they set.
constexpr int kUserFieldLength[3] = {8, 7, 14};
// In the built-in table these entries are "Producer:", "Company:" and "Catalog Number:", whose
// names are exactly 8, 7 and 14 characters, so a renamed label keeps to the room on the screen.
constexpr int kUserFieldEntry[3] = {3, 5, 6};
constexpr int kProducerSearchField = 3;

// True for an empty text as well, so a caller that must tell empty from blank has to test for
// empty first.
bool IsBlankText(std::string_view v) {
  return v.find_first_not_of(" \t") == std::string_view::npos;
}

// Value lines of the file: every line that is not a comment, an empty one
// included; past the end every value is an empty line.
class ValueReader {
 public:
  explicit ValueReader(platform::dos::TextReader& in) : in_(in) {}

  // Only a # in the first column marks a comment; a line with a blank before its # is returned as
  // a value.
  std::string_view Text() {
    std::string_view line;
    while (in_.ReadLine(line)) {
      if (line.empty() || line[0] != '#') return line;
    }
    return std::string_view();
  }

  int16_t Number() { return ParseConfigNumber(std::string(Text())); }
  // Exactly 1 switches a flag on; 0, 2, an unreadable number and a missing line all leave it off.
  bool Flag() { return Number() == 1; }

  // A line of blanks stands for the current directory, by its full path; an
  // empty line stays empty (names are built on it in the current folder).
  // A path ends at a NUL, as the system reads it: what follows would be cut
  // from every name built on it, and the folder itself taken for a file.
  std::string Directory() {
    std::string_view v = Text();
    v = v.substr(0, v.find('\0'));
    if (!v.empty() && IsBlankText(v)) return platform::dos::CurrentDirectory();
    return std::string(v);
  }

 private:
  platform::dos::TextReader& in_;
};

template <int N, size_t M>
void ReadList(ValueReader& in, int16_t& count, std::array<FixedString<N>, M>& names) {
  // Every line the file announces is consumed, so the values after the list
  // stay in step; only those that fit the table are kept.
  int announced = in.Number();
  for (int i = 0; i < announced; ++i) {
    std::string_view v = in.Text();
    if (i < static_cast<int>(M)) names[static_cast<size_t>(i)] = v;
  }
  // With room for 12, an announced 20 reads 20 lines, keeps the first 12 and stores 12. A negative
  // count reads no lines and stores 0. Table entries past the count keep what they held before.
  count = static_cast<int16_t>(std::clamp(announced, 0, static_cast<int>(M)));
}

// The name a label stands for: without its final ":" and the padding after it.
std::string NameOfLabel(const std::string& label) {
  std::string s = label;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // Just one colon goes, and blanks before it stay, so this undoes MakeFieldLabel: "Label:   "
  // becomes "Label" again.
  if (!s.empty() && s.back() == ':') s.pop_back();
  return s;
}

class ConfigWriter {
 public:
  void Comment(const std::string& text) { Value("# " + text); }
  // The "# " of the comment and the ">|" take four columns, so the bar ends up in column n: for 11
  // there are 7 dashes, and 2 + 7 + 2 = 11.
  void Ruler(int n) { Comment(std::string(static_cast<size_t>(std::max(n - 4, 0)), '-') + ">|"); }
  void Value(std::string_view text) {
    out_.append(text.data(), text.size());
    out_ += "\r\n";
  }
  void Number(int n) { Value(std::to_string(n)); }
  std::string& text() { return out_; }

 private:
  std::string out_;
};

const char* const kPaletteBlock[16] = {
    "  0 = Black                          0 = Black",
    "  1 = Blue                           1 = Blue",
    "  2 = Green                          2 = Green",
    "  3 = Cyan                           3 = Cyan",
    "  4 = Red                            4 = Red",
    "  5 = Magenta                        5 = Magenta",
    "  6 = Brown                          6 = Brown",
    "  7 = Light Gray                     7 = Light Gray",
    "  8 = Dark Gray",
    "  9 = Light Blue",
    " 10 = Light Green",
    " 11 = Light Cyan",
    " 12 = Light Red",
    " 13 = LIght Magenta",
    " 14 = Yellow",
    " 15 = White",
};

// A value added, dropped or moved here needs the same change in ReadConfig, or every later value
// is read into the wrong setting.
void WriteConfig(ConfigWriter& w, const ProgramConfig& c) {
  w.Comment("Vinylary! Version v1.00b Configuration File");
  w.Comment(kFreeComment);
  w.Comment("");

  // The clamped count is both written and used as the loop limit, so the number announced equals
  // the names that follow and the index stays inside the table.
  int styles = std::clamp<int>(c.styleCount, 0, kMaxStyles);
  w.Comment("Number of Artist Music Styles (Max: " + std::to_string(kMaxStyles) + "):");
  w.Number(styles);
  w.Comment("String Descriptions of Music Styles (Max String Length: " +
            std::to_string(kStyleNameLength) + "):");
  w.Comment("");
  w.Ruler(kStyleNameLength);
  for (int i = 0; i < styles; ++i) w.Value(c.styleNames[static_cast<size_t>(i)].view());

  int media = std::clamp<int>(c.mediaCount, 0, kMaxMedia);
  w.Comment("");
  w.Comment("Number of Release Media Types (Max: " + std::to_string(kMaxMedia) + "):");
  w.Number(media);
  w.Comment("String Descriptions of Media Types (Max String Length: " +
            std::to_string(kMediaNameLength) + "):");
  w.Comment("");
  w.Ruler(kMediaNameLength);
  for (int i = 0; i < media; ++i) w.Value(c.mediaNames[static_cast<size_t>(i)].view());

  for (int u = 0; u < 3; ++u) {
    w.Comment("");
    w.Comment("Release User-Definable Field " + std::to_string(u + 1) +
              " Name (Max String Length: " + std::to_string(kUserFieldLength[u]) + "):");
    w.Comment("");
    w.Ruler(kUserFieldLength[u]);
    w.Value(NameOfLabel(c.releaseFields[static_cast<size_t>(kUserFieldEntry[u])].label.str()));
  }

  w.Comment("");
  w.Comment("Default Mix Tape Directory Path");
  w.Value(c.mixTapeDir.view());
  w.Comment("Default CD Label Output Directory Path");
  w.Value(c.cdLabelDir.view());
  w.Comment("Default Music Database Directory Path");
  w.Value(c.databaseDir.view());
  w.Comment("Use Swap File? Flag.  1= use swap file, 0=don't.");
  w.Number(c.useSwapFile ? 1 : 0);
  w.Comment("Directory to use for temporary program swap files:");
  w.Value(c.swapDir.view());
  w.Comment("Backup Database Files? Flag.  1= Save backup file, 0=don't.");
  w.Number(c.backupCatalog ? 1 : 0);

  w.Comment("");
  w.Comment("Program COLORS CONFIGURATION Section.");
  w.Comment("Valid Foreground Color Choices:    Valid Background Color Choices");
  for (const char* line : kPaletteBlock) w.Comment(line);
  w.Comment("");
  w.Comment("Color Format:  Foreground Color, BackGround Color");
  w.Comment("");
  for (int r = 0; r < kColorRoles; ++r) {
    const ColorPair& p = c.colors[static_cast<size_t>(r)];
    w.Comment(RoleName(r));
    // This goes through Value because the text brings its own #; the reader skips it like any
    // other comment, and only the number below it counts.
    w.Value(std::string("#      Foreground Color: ") + PaletteName(p.foreground));
    w.Number(p.foreground);
    w.Value(std::string("#      Background Color: ") + PaletteName(p.background));
    w.Number(p.background);
  }
}

}  // namespace

// With n = 8, "Label" becomes "Label:   " and "Producer Name" becomes "Producer:", both 9
// characters. A negative n counts as 0 and gives just ":".
std::string MakeFieldLabel(const std::string& name, int n) {
  if (n < 0) n = 0;
  std::string label = name.substr(0, static_cast<size_t>(n)) + ":";
  label.resize(static_cast<size_t>(n) + 1, ' ');
  return label;
}

int16_t ParseConfigNumber(const std::string& line) {
  return static_cast<int16_t>(platform::NumberOr(line, platform::kConfigLine, 0));
}

int ReadConfig(platform::dos::TextReader& file, ProgramConfig& c, ConfigReadProgress& progress) {
  ValueReader in(file);
  // Only three labels come from the file; positions, widths and the other labels are restored from
  // the built-in table first.
  c.releaseFields = BuiltInReleaseFields();

  ReadList(in, c.styleCount, c.styleNames);
  ReadList(in, c.mediaCount, c.mediaNames);

  for (int u = 0; u < 3; ++u) {
    std::string label = MakeFieldLabel(std::string(in.Text()), kUserFieldLength[u]);
    c.releaseFields[static_cast<size_t>(kUserFieldEntry[u])].label = label;
    // The label is always 9 characters here, so the cut to 8 turns "Producer:" into "Producer" for
    // the matching search field.
    if (u == 0) c.searchFieldNames[kProducerSearchField] = label.substr(0, 8);
  }

  c.mixTapeDir = in.Directory();
  c.cdLabelDir = in.Directory();
  c.databaseDir = in.Directory();

  c.useSwapFile = in.Flag();
  if (c.useSwapFile)
    progress.Message("Swapping Memory to ", false);
  else
    progress.Message("Swapping Disabled.", true);
  // Read even when swapping is off, because the line is in the file either way and the backup flag
  // follows it.
  c.swapDir = in.Directory();
  if (c.useSwapFile) progress.Message(c.swapDir.str() + ".", true);

  c.backupCatalog = in.Flag();
  if (c.backupCatalog)
    progress.Message("Backup Files of Databases will be saved to *.VYB", true);
  else
    progress.Message("Not saving backup files of databases.", true);

  // Numbers are kept as read, even outside the palette. ComputeColorAttrs masks its own copy, so a
  // foreground of 17 is drawn as 17 & 15 = 1.
  for (ColorPair& p : c.colors) {
    p.foreground = in.Number();
    p.background = in.Number();
  }
  // ValueReader treats a failed read like the end of the file and goes on with empty values, so
  // only this code tells the two apart. By then c may be partly filled.
  return file.Error();
}

std::string ConfigText(const ProgramConfig& c) {
  ConfigWriter w;
  WriteConfig(w, c);
  // The string is moved out of the local writer, which is not used again.
  return std::move(w.text());
}

namespace {

// The reader's lines on the plain screen. A directory comes from the file, so
// its bytes are shown as glyphs: a CR in it must not move the cursor.
class ScreenProgress : public ConfigReadProgress {
 public:
  void Message(const std::string& text, bool endLine) override {
    platform::Screen& screen = platform::screen();
    screen.WriteGlyphs(text);
    if (endLine) screen.WriteLn();
  }
};

}  // namespace

void LoadConfig(const std::string& baseName) {
  platform::Screen& screen = platform::screen();
  // Defaults go in before reading because ReadConfig leaves some parts alone, such as the other
  // search field names and table entries past a count.
  SetDefaultConfig();

  platform::dos::TextReader file(platform::dos::TextReader::kDosLine);
  // Any failure to open counts, not just a missing file, and is no error to the user.
  if (file.Open(baseName + ".VYC") != platform::dos::kOk) {
    screen.WriteLn("Setting Default Configuration...");
    SetDefaultConfig();
    return;
  }
  const std::string shownName = platform::UpperCase(baseName) + ".VYC";
  screen.WriteGlyphs("Reading Vinylary! Configuration File " + shownName + "...");
  screen.WriteLn();

  ScreenProgress progress;
  const int error = ReadConfig(file, Config(), progress);
  file.Close();
  if (error != 0) {
    screen.WriteLn();
    screen.WriteGlyphs("ERROR Reading " + shownName + "!");
    screen.WriteLn();
    screen.WriteLn("Configuration File Corrupt.  Reverting to Default Configuration.");
    // ReadConfig worked directly on Config(), so everything is reset rather than leaving a mix of
    // file values and defaults.
    SetDefaultConfig();
  }
}

ConfigWriteResult WriteConfigFile(const std::string& baseName) {
  ConfigWriteResult result;
  // Set before anything can fail, so the caller can name the file in its message even when written
  // stays false.
  result.fileName = baseName.substr(0, 8) + ".VYC";
  platform::dos::TextWriter file;
  if (file.Create(result.fileName) != platform::dos::kOk) return result;
  file.Write(ConfigText(Config()));
  // A write that failed part-way leaves the old file in place; the user must
  // not be left believing the configuration was saved.
  result.written = file.Commit() == platform::dos::kOk;
  return result;
}

}  // namespace config
