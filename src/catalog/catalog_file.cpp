#include "catalog/catalog_file.h"

#include <charconv>
#include <string_view>

#include "catalog/swap_file.h"
#include "platform/number_text.h"

namespace catalog {

namespace {

namespace dos = platform::dos;

// The fields of the catalog file read one line at a time. The first failed
// read (a line past the end, a number that is not one) sticks, with the line
// it happened on, so a step can read on and ask once at its end whether all
// went well.
class FieldReader {
 public:
  explicit FieldReader(dos::TextReader& in) : in_(in) {}

  bool Failed() const { return failedLine_ != 0; }
  long FailedLine() const { return failedLine_; }
  bool AtEnd() { return in_.AtEof(); }

  // The view holds until the next read.
  bool Line(std::string_view& line) {
    line = std::string_view();
    if (Failed()) return false;
    if (!in_.ReadLine(line) || in_.Error() != 0) {
      line = std::string_view();
      failedLine_ = in_.LineNumber() + 1;
    }
    return !Failed();
  }

  template <int N>
  void Text(FixedString<N>& field) {
    std::string_view line;
    if (Line(line)) field = line;
  }

  // Numbers of one line; the rest of the line after the last is skipped.
  template <typename... Ints>
  void Numbers(Ints&... fields) {
    std::string_view line;
    if (!Line(line)) return;
    size_t pos = 0;
    int16_t values[sizeof...(Ints)] = {};
    for (int16_t& v : values)
      if (!platform::ReadNumber(line, pos, platform::kLineField, v)) {
        failedLine_ = in_.LineNumber();
        return;
      }
    int i = 0;
    ((fields = values[i++]), ...);
  }

  // minutes, seconds, one separator character, the writer to the line end.
  void SongTime(SongRec& song) {
    std::string_view line;
    if (!Line(line)) return;
    size_t pos = 0;
    int16_t minutes = 0, seconds = 0;
    if (!platform::ReadNumber(line, pos, platform::kLineField, minutes) ||
        !platform::ReadNumber(line, pos, platform::kLineField, seconds)) {
      failedLine_ = in_.LineNumber();
      return;
    }
    song.minutes = minutes;
    song.seconds = seconds;
    if (pos < line.size()) ++pos;
    song.writer = line.substr(pos);
  }

 private:
  dos::TextReader& in_;
  long failedLine_ = 0;
};

// An artist's name and style lines; the style is lowered to the configured
// number of styles.
void ReadArtistHead(FieldReader& in, ArtistRec& artist, int styleCount, ReadProgress& progress) {
  in.Text(artist.name);
  if (in.Failed()) return;
  progress.ArtistStarted(artist);
  in.Numbers(artist.styleIndex);
  if (artist.styleIndex > styleCount) artist.styleIndex = static_cast<int16_t>(styleCount);
}

// A release after its title line: the release is already in the artist's
// list, so whatever is read before a failure stays. False when a song could
// not be made.
bool ReadReleaseBody(FieldReader& in, ReleaseRec& release, long& songs, bool padOneCharTrack = true) {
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
    ++songs;
    in.Text(song->track);
    if (padOneCharTrack && !in.Failed() && song->track.size() == 1) {
      const char track[2] = {song->track[0], ' '};
      song->track = std::string_view(track, 2);
    }
    in.Text(song->title);
    in.SongTime(*song);
  }
  return true;
}

// The text of the file, gathered per artist.
class TextOut {
 public:
  void Line(std::string_view text) {
    out_.append(text.data(), text.size());
    out_ += "\r\n";
  }
  template <int N>
  void Line(const FixedString<N>& text) {
    Line(text.view());
  }
  // Numbers separated by single blanks, with nothing before the first.
  template <typename... Ints>
  void Numbers(Ints... values) {
    bool first = true;
    ((Number(values, first)), ...);
    out_ += "\r\n";
  }
  // minutes, seconds and the writer.
  void SongTime(const SongRec& song) {
    bool first = true;
    Number(song.minutes, first);
    Number(song.seconds, first);
    out_ += ' ';
    Line(song.writer);
  }
  std::string& bytes() { return out_; }

 private:
  void Number(long value, bool& first) {
    if (!first) out_ += ' ';
    first = false;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, r.ptr);
  }
  std::string out_;
};

void AppendRelease(TextOut& out, ReleaseRec& release) {
  if (release.title.empty()) release.title = " ";
  out.Line(release.title);
  out.Numbers(release.year);
  out.Numbers(release.typeIndex, release.mediaIndex, release.qualityIndex);
  out.Line(release.company);
  out.Line(release.catalogNumber);
  out.Line(release.producer);
  out.Numbers(static_cast<long>(CountSongs(&release)));
  for (const SongRec* song = release.firstSong; song; song = song->next) {
    out.Line(song->track);
    out.Line(song->title);
    out.SongTime(*song);
  }
}

// One artist: name, style and its releases, visited through the paging layer
// so that paged-out releases are written too.
// False when the artist's releases could not all be read back from the swap
// file: what is written then would be a catalog with releases missing.
bool AppendArtist(TextOut& out, ArtistRec& artist) {
  out.Line(artist.name);
  out.Numbers(artist.styleIndex);
  bool whole = true;
  bool pagedIn = BeginVisit(&artist, whole);
  for (ReleaseRec* release = artist.firstRelease; release; release = release->next)
    AppendRelease(out, *release);
  EndVisit(&artist, pagedIn);
  return whole;
}

}  // namespace

ReadResult ReadCatalog(dos::TextReader& in, int styleCount, ArtistRec*& firstArtist,
                       ReadProgress& progress) {
  ReadResult result;
  FieldReader fields(in);
  // An empty file is what saving an empty catalog writes: it stands for an
  // empty catalog, not for one blank artist and a format error.
  if (fields.AtEnd()) return result;

  auto noMemory = [&](const char* message) {
    result.end = ReadEnd::kNoMemory;
    result.memoryMessage = message;
  };
  auto checkFormat = [&] {
    if (!fields.Failed() || result.end != ReadEnd::kComplete) return;
    result.end = ReadEnd::kFormatError;
    result.line = fields.FailedLine();
    progress.FormatError(result.line);
  };

  ArtistRec* artist = NewArtist();
  if (!artist) {
    noMemory(kArtistMemoryMessage);
    return result;
  }
  firstArtist = artist;
  ++result.artists;
  ReadArtistHead(fields, *artist, styleCount, progress);
  checkFormat();

  ReleaseRec* lastRelease = nullptr;
  while (result.end == ReadEnd::kComplete && !fields.AtEnd()) {
    std::string_view line;
    fields.Line(line);
    if (fields.Failed()) {
      // reported below
    } else if (line.empty()) {
      // An empty line where a release title could start: the next artist.
      progress.ArtistDone(*artist);
      ArtistRec* next = NewArtist();
      if (!next) {
        noMemory(kArtistMemoryMessage);
        // The artist before is done already.
        artist = nullptr;
      } else {
        if (progress.KeepsArtists()) {
          artist->next = next;
        } else {
          // Only the artist being read is held.
          firstArtist = next;
          FreeArtist(artist);
        }
        artist = next;
        ++result.artists;
        lastRelease = nullptr;
        ReadArtistHead(fields, *artist, styleCount, progress);
      }
    } else if (ReleaseRec* release = NewRelease(); !release) {
      noMemory(kRecordMemoryMessage);
    } else {
      (lastRelease ? lastRelease->next : artist->firstRelease) = release;
      lastRelease = release;
      ++result.releases;
      release->title = line;
      if (!ReadReleaseBody(fields, *release, result.songs)) noMemory(kRecordMemoryMessage);
    }
    progress.StepDone();
    checkFormat();
  }
  if (artist) progress.ArtistDone(*artist);
  return result;
}

WriteResult WriteCatalogFile(const std::string& dosPath, ArtistRec* firstArtist,
                             WriteProgress& progress, FileOwner owner) {
  WriteResult result;
  dos::TextWriter file;
  if (int rc = owner == FileOwner::kProgram ? file.CreatePrivate(dosPath) : file.Create(dosPath)) {
    result.end = WriteEnd::kNotCreated;
    result.error = rc;
    return result;
  }
  const long total = CountArtists(firstArtist);
  TextOut out;
  for (ArtistRec* artist = firstArtist; artist; artist = artist->next) {
    progress.ArtistStarting(result.artists);
    out.bytes().clear();
    if (!AppendArtist(out, *artist)) {
      // A catalog that lost an artist's releases on the way must not
      // replace the whole one on disk.
      file.Abandon();
      result.end = WriteEnd::kWriteFailed;
      result.error = dos::kDiskReadError;
      return result;
    }
    if (artist->next) out.bytes() += "\r\n";
    if (!file.Write(out.bytes())) break;
    ++result.artists;
    progress.ArtistWritten(result.artists, total);
  }
  // Only a complete file replaces the old one; a failed write or a failed
  // replace leaves the previous catalog file as it was.
  int rc = file.Failed() ? file.Error() : file.Commit();
  if (rc != 0) {
    file.Abandon();
    result.end = WriteEnd::kWriteFailed;
    result.error = rc;
  }
  return result;
}

std::string ReleasesBytes(ReleaseRec* firstRelease) {
  TextOut out;
  for (ReleaseRec* release = firstRelease; release; release = release->next) AppendRelease(out, *release);
  return std::move(out.bytes());
}

ReadResult ReadReleases(dos::TextReader& in, ReleaseRec*& firstRelease) {
  ReadResult result;
  FieldReader fields(in);
  ReleaseRec* last = firstRelease;
  while (last && last->next) last = last->next;
  while (result.end == ReadEnd::kComplete && !fields.AtEnd()) {
    std::string_view line;
    if (!fields.Line(line)) break;
    ReleaseRec* release = NewRelease();
    if (!release) {
      result.end = ReadEnd::kNoMemory;
      result.memoryMessage = kRecordMemoryMessage;
      break;
    }
    (last ? last->next : firstRelease) = release;
    last = release;
    ++result.releases;
    release->title = line.empty() ? std::string_view(" ") : line;
    if (!ReadReleaseBody(fields, *release, result.songs, false)) {
      result.end = ReadEnd::kNoMemory;
      result.memoryMessage = kRecordMemoryMessage;
    }
  }
  if (result.end == ReadEnd::kComplete && fields.Failed()) {
    result.end = ReadEnd::kFormatError;
    result.line = fields.FailedLine();
  }
  return result;
}

std::string CatalogBytes(ArtistRec* firstArtist) {
  TextOut out;
  for (ArtistRec* artist = firstArtist; artist; artist = artist->next) {
    AppendArtist(out, *artist);
    if (artist->next) out.bytes() += "\r\n";
  }
  return std::move(out.bytes());
}

BackupResult MakeBackup(const std::string& catalogPath, const std::string& backupPath) {
  // The backup is a copy, so the old catalog stays whole under its own name
  // until the new one has been written completely and replaces it. The copy
  // itself is written whole under a temporary name and renamed over the old
  // backup, so a kill at any moment leaves one backup or the other; an old
  // backup that may not be written over (read-only) stays as it is.
  BackupResult result;
  int rc = dos::CopyFile(catalogPath, backupPath);
  if (rc != dos::kOk) {
    result.notSaved = true;
    result.oldBackupNotRemoved = rc == dos::kAccessDenied && dos::Exists(backupPath);
  }
  return result;
}

}  // namespace catalog
