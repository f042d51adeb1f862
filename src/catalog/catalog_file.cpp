#include "catalog/catalog_file.h"

#include <string>

#include "app/app_state.h"
#include "artists/artist_window.h"
#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "config/program_config.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "ui/file_prompt.h"
#include "ui/message_box.h"
#include "ui/status_line.h"

namespace catalog {

namespace {

namespace dos = platform::dos;

std::string CatalogPath(const std::string& baseName, const char* extension) {
  return config::Config().databaseDir.str() + "\\" + baseName + extension;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One signed 16-bit decimal number from `line` at `pos`: leading blanks are
// skipped and the number must end at a blank or the end of the line, as the
// DOS number reading demands.
bool ParseNumber(const std::string& line, size_t& pos, int16_t& out) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  bool negative = false;
  if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) {
    negative = line[pos] == '-';
    ++pos;
  }
  size_t digitsStart = pos;
  long value = 0;
  while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
    if (value <= 32768) value = value * 10 + (line[pos] - '0');
    ++pos;
  }
  if (pos == digitsStart) return false;
  if (pos < line.size() && !IsBlank(line[pos])) return false;
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return false;
  out = static_cast<int16_t>(value);
  return true;
}

// The fields of the catalog file read one line at a time. The first failed
// read (a line past the end, a number that is not one) sticks, so a step can
// read on and ask once at its end whether all went well.
class FieldReader {
 public:
  explicit FieldReader(dos::TextReader& in) : in_(in) {}

  bool Failed() const { return failed_; }
  bool AtEnd() { return in_.AtEof(); }

  bool Line(std::string& line) {
    line.clear();
    if (failed_) return false;
    if (!in_.ReadLine(line) || in_.Error() != 0) {
      line.clear();
      failed_ = true;
    }
    return !failed_;
  }

  template <int N>
  void Text(FixedString<N>& field) {
    std::string line;
    if (Line(line)) field = line;
  }

  // Numbers of one line; the rest of the line after the last is skipped.
  template <typename... Ints>
  void Numbers(Ints&... fields) {
    std::string line;
    if (!Line(line)) return;
    size_t pos = 0;
    int16_t values[sizeof...(Ints)] = {};
    for (int16_t& v : values)
      if (!ParseNumber(line, pos, v)) {
        failed_ = true;
        return;
      }
    int i = 0;
    ((fields = values[i++]), ...);
  }

  // minutes, seconds, one separator character, the writer to the line end.
  void SongTime(SongRec& song) {
    std::string line;
    if (!Line(line)) return;
    size_t pos = 0;
    int16_t minutes = 0, seconds = 0;
    if (!ParseNumber(line, pos, minutes) || !ParseNumber(line, pos, seconds)) {
      failed_ = true;
      return;
    }
    song.minutes = minutes;
    song.seconds = seconds;
    if (pos < line.size()) ++pos;
    song.writer = std::string_view(line).substr(pos);
  }

 private:
  dos::TextReader& in_;
  bool failed_ = false;
};

// An artist's name and style lines; the style is lowered to the configured
// number of styles.
void ReadArtistHead(FieldReader& in, ArtistRec& artist) {
  in.Text(artist.name);
  if (in.Failed()) return;
  ui::ShowStatus("Reading " + artist.name.str() + "...");
  in.Numbers(artist.styleIndex);
  int16_t styleCount = config::Config().styleCount;
  if (artist.styleIndex > styleCount) artist.styleIndex = styleCount;
}

// A release after its title line: the release is already in the artist's
// list, so whatever is read before a failure stays. False when a song could
// not be allocated.
bool ReadReleaseBody(FieldReader& in, ReleaseRec& release) {
  in.Numbers(release.year);
  in.Numbers(release.typeIndex, release.mediaIndex, release.qualityIndex);
  in.Text(release.company);
  in.Text(release.catalogNumber);
  in.Text(release.producer);
  int16_t songCount = 0;
  in.Numbers(songCount);
  SongRec* last = nullptr;
  for (int i = 0; i < songCount && !in.Failed(); ++i) {
    SongRec* song = NewSong();
    if (!song) return false;
    (last ? last->next : release.firstSong) = song;
    last = song;
    in.Text(song->track);
    if (!in.Failed() && song->track.size() == 1) song->track = song->track.str() + " ";
    in.Text(song->title);
    in.SongTime(*song);
  }
  return true;
}

bool WriteRelease(dos::TextWriter& out, ReleaseRec& release) {
  if (release.title.empty()) release.title = " ";
  out.WriteLine(release.title);
  out.WriteLine(std::to_string(release.year));
  out.WriteLine(std::to_string(release.typeIndex) + " " + std::to_string(release.mediaIndex) + " " +
                std::to_string(release.qualityIndex));
  out.WriteLine(release.company);
  out.WriteLine(release.catalogNumber);
  out.WriteLine(release.producer);
  out.WriteLine(std::to_string(CountSongs(&release)));
  for (const SongRec* song = release.firstSong; song; song = song->next) {
    out.WriteLine(song->track);
    out.WriteLine(song->title);
    out.WriteLine(std::to_string(song->minutes) + " " + std::to_string(song->seconds) + " " +
                  song->writer.str());
  }
  return !out.Failed();
}

}  // namespace

void LoadCatalog(AppState& s) {
  std::string name = s.catalogFileName.str();
  ui::AskFileName(config::Config().databaseDir.str(), "Enter the name of the file to open.",
                  "Open Music Database File", ".VYD", "Loading File...", name);
  s.catalogFileName = name;
  std::string path = CatalogPath(name, ".VYD");

  dos::TextReader file;
  if (file.Open(path) != dos::kOk) {
    ui::ShowError("File Not Found!", "Returning to Current Database.");
    return;
  }
  platform::DateTime stamp;
  if (dos::FileTime(path, stamp)) s.lastUpdate = stamp;

  NewCatalog(s.firstArtist, s.artistColumn, s.artistRow, s.lastUpdate, s.artistForm);
  s.pageTopArtist = nullptr;
  s.artistPage = 1;
  s.currentArtist = nullptr;
  s.currentRelease = nullptr;
  s.currentSong = nullptr;

  FieldReader in(file);
  bool memoryFlag = false;
  bool formatFlag = false;
  auto reportFormat = [&] {
    ui::ShowError("Error in Input File Format.", "Entire Database NOT loaded.");
    formatFlag = true;
  };

  // An empty file is what saving an empty catalog writes: it stands for an
  // empty catalog, not for one blank artist and a format error.
  if (!in.AtEnd()) {
    ArtistRec* artist = NewArtist();
    if (!artist) {
      memoryFlag = true;
    } else {
      s.firstArtist = artist;
      s.currentArtist = artist;
      ReadArtistHead(in, *artist);
      if (in.Failed()) reportFormat();
    }
  }

  ReleaseRec* lastRelease = nullptr;
  while (s.currentArtist && !memoryFlag && !formatFlag && !in.AtEnd()) {
    std::string line;
    in.Line(line);
    if (in.Failed()) {
      // reported below
    } else if (line.empty()) {
      // An empty line where a release title could start: the next artist.
      PageOut(s.currentArtist, true);
      ArtistRec* artist = NewArtist();
      if (!artist) {
        memoryFlag = true;
      } else {
        s.currentArtist->next = artist;
        s.currentArtist = artist;
        lastRelease = nullptr;
        ReadArtistHead(in, *artist);
      }
    } else if (ReleaseRec* release = NewRelease(); !release) {
      memoryFlag = true;
    } else {
      (lastRelease ? lastRelease->next : s.currentArtist->firstRelease) = release;
      lastRelease = release;
      release->title = line;
      if (!ReadReleaseBody(in, *release)) memoryFlag = true;
    }
    ui::ShowFreeMemory();
    if (in.Failed()) reportFormat();
  }

  file.Close();
  PageOut(s.currentArtist, true);
  s.currentArtist = s.firstArtist;
  ui::ShowCatalogModified(false);
  if (memoryFlag) ui::ShowError("Entire Database NOT Loaded.", "");
}

void SaveCatalog(AppState& s) {
  // The name typed for a save is not kept: the next prompt offers the
  // catalog's own name again.
  std::string name = s.catalogFileName.str();
  ui::AskFileName(config::Config().databaseDir.str(), "Enter name of file to save and press enter.",
                  "Save Music Database File", ".VYD", "Saving File...", name);
  std::string path = CatalogPath(name, ".VYD");

  // The backup is a copy, so the old catalog stays whole under its own name
  // until the new one has been written completely and replaces it.
  if (config::Config().backupCatalog && dos::Exists(path)) {
    std::string backup = CatalogPath(name, ".VYB");
    ui::ShowStatus("Saving Backup to " + name + ".VYB...");
    if (dos::Exists(backup) && dos::Remove(backup) != dos::kOk)
      ui::ShowError("Error saving Backup File.", "Old Backup Write Protected.");
    if (dos::CopyFile(path, backup) != dos::kOk)
      ui::ShowError("Can't write to Backup File!", "Backup NOT Saved.");
  }

  dos::TextWriter out;
  if (out.Create(path) != dos::kOk) {
    ui::ShowError("File or Drive is Write Protected.", "Database NOT Saved.");
    return;
  }

  const long total = CountArtists(s.firstArtist);
  long done = 0;
  int spinner = 1;
  bool written = true;
  for (ArtistRec* artist = s.firstArtist; artist; artist = artist->next) {
    ui::ShowStatus(std::string("Saving File... ") + ui::SpinnerChar(spinner));
    spinner = ui::NextSpinner(spinner);
    out.WriteLine(artist->name);
    out.WriteLine(std::to_string(artist->styleIndex));
    bool pagedIn = BeginVisit(artist);
    for (ReleaseRec* release = artist->firstRelease; release && !out.Failed(); release = release->next)
      WriteRelease(out, *release);
    EndVisit(artist, pagedIn);
    if (out.Failed()) {
      written = false;
      break;
    }
    ++done;
    ui::ShowProgress(done, total);
    if (artist->next) out.WriteLine("");
  }

  // Only a complete file replaces the old one; a failed write or a failed
  // replace leaves the previous catalog file as it was.
  if (written && out.Commit() != dos::kOk) written = false;
  if (!written) {
    out.Abandon();
    ui::ShowError("Drive Full or Write Protected.", "Database NOT Saved.");
    return;
  }

  platform::DateTime today = platform::clock().Now();
  s.lastUpdate.year = today.year;
  s.lastUpdate.month = today.month;
  s.lastUpdate.day = today.day;
  if (s.windowMode == kArtistWindowMode) artists::ShowLastUpdate(s.lastUpdate);
  ui::ShowCatalogModified(false);
}

}  // namespace catalog
