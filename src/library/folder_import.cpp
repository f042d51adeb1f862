/*
 * Works in two stages. Reader, a visitor of the walk, reads each file's tags, has MakeTrackEntry
 * fit them to the catalog's fields and hands the entry to the sorter. CatalogBuilder then takes
 * the entries back in sorted order and writes an artist out once the next one begins. It depends
 * on that order, since it compares an entry only with the artist and release open at the moment.
 * Both stages fill one ImportResult, whose files less skipped gives the songs the second stage
 * expects.
 */
#include "library/folder_import.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "exchange/catalog_csv.h"
#include "library/folder_walk.h"
#include "platform/text.h"
#include "platform/utf8.h"

namespace library {

namespace {

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return std::string(s.substr(a, b - a));
}

// A text for a record field of N characters: in code page 437, cut to N,
// with a note for each change.
template <int N>
std::string Field(const std::string& utf8, const char* what, const std::function<void(const std::string&)>& note) {
  bool lost = false;
  // Converted before it is measured: code page 437 has one byte a character, so size() counts
  // characters and the cut cannot split one, as it could in UTF-8.
  std::string s = catalog::CsvTextToCp437(utf8, lost);
  if (lost) note(std::string(what) + ": characters code page 437 lacks became ?");
  if (static_cast<int>(s.size()) > N) {
    note(std::string(what) + " cut to " + std::to_string(N) + " characters");
    s.resize(N);
  }
  return s;
}

std::string Key(const std::string& cp437) { return platform::UpperCase(cp437); }

std::string WithoutExtension(std::string_view name) {
  size_t dot = name.find_last_of('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

// StyleMatcher numbers twelve styles at most as well; the two limits have to agree, since votes_
// counts by its numbers.
constexpr int kMaxStyles = 12;

}  // namespace

const char* NoteKindText(NoteKind kind) {
  switch (kind) {
    case NoteKind::kNote: return "note";
    case NoteKind::kSkipped: return "skipped";
    case NoteKind::kNotFollowed: return "not followed";
  }
  return "";
}

std::string Printable(std::string_view text) { return platform::EscapeUtf8Controls(text); }

// ---------------------------------------------------------------------------
// One file

TrackEntry MakeTrackEntry(const TrackTags& tags, const std::string& path, const std::string& folder,
                          std::string_view fileName, const StyleMatcher& styles,
                          const std::function<void(const std::string&)>& note) {
  TrackEntry e;
  e.path = path;
  std::string artist = Trim(tags.albumArtist);
  if (artist.empty() && tags.compilation) artist = "Various Artists";
  if (artist.empty()) artist = Trim(tags.artist);
  if (artist.empty()) artist = "Unknown Artist";
  std::string album = Trim(tags.album);
  if (album.empty()) {
    // Named after its folder, and only that folder's files belong to it.
    album = FolderName(folder);
    // Stays empty when the album is tagged, so an album spread over several folders is one
    // release, while a tagged "Live" and an untagged folder named "Live" stay two.
    e.folderKey = folder;
  }
  std::string title = Trim(tags.title);
  if (title.empty()) title = WithoutExtension(fileName);
  e.artist = Field<35>(artist, "Artist", note);
  e.album = Field<50>(album, "Release", note);
  e.title = Field<60>(title, "Title", note);
  std::string writer = Trim(tags.composer);
  e.writer = writer.empty() ? std::string(" ") : Field<35>(writer, "Writer", note);
  if (e.album.empty()) e.album = " ";
  if (e.title.empty()) e.title = " ";
  // Made from the converted and cut text: two tagged albums of one artist that are alike in their
  // first 50 characters share a key and become one release.
  e.artistKey = Key(e.artist);
  e.albumKey = Key(e.album);
  e.disc = static_cast<int32_t>(std::min<unsigned>(tags.disc, 32767));
  e.track = static_cast<int32_t>(std::min<unsigned>(tags.track, 32767));
  // A year out of range counts as none instead of being capped, because a release takes the
  // highest year of its songs and a capped one would win.
  e.year = tags.year <= 32767 ? static_cast<int32_t>(tags.year) : 0;
  // Half a second rounds up: 1499 ms gives 1, 1500 ms gives 2.
  long seconds = tags.lengthMs <= 0 ? 0 : (tags.lengthMs + 500) / 1000;
  // Minutes are 16 bits in the catalog.
  e.seconds = static_cast<int32_t>(std::min<long>(seconds, 32767L * 60 + 59));
  e.style = styles.Match(Trim(tags.genre));
  return e;
}

namespace {

// ---------------------------------------------------------------------------
// The catalog, from the entries in order

class CatalogBuilder {
 public:
  // Media are numbered from 1: with "LP", "DVD" and "CD-R" configured, media_ becomes 3. With no
  // "CD" among the names, or no names, it keeps its initial 1.
  CatalogBuilder(const ImportNames& names, CatalogOutput& out, ImportResult& result, ImportProgress& progress,
                 long total)
      : out_(out), r_(result), progress_(progress), total_(total) {
    for (size_t i = 0; i < names.media.size(); ++i) {
      std::string upper = platform::UpperCase(names.media[i]);
      if (upper.find("CD") != std::string::npos) {
        media_ = static_cast<int16_t>(i + 1);
        break;
      }
    }
    styleCount_ = static_cast<int>(std::min<size_t>(names.styles.size(), kMaxStyles));
  }
  ~CatalogBuilder() { catalog::FreeRelease(release_); }
  CatalogBuilder(const CatalogBuilder&) = delete;
  CatalogBuilder& operator=(const CatalogBuilder&) = delete;

  // Places one entry, first closing what it does not belong to: a new artist closes both release
  // and artist, a new album or folder the release alone. An artist's entries have to come
  // together, or the artist would be written twice. On false, r_.end already holds the reason.
  bool Take(const TrackEntry& e) {
    if (haveArtist_ && e.artistKey != artistKey_) {
      if (!EndRelease() || !EndArtist()) return false;
    } else if (release_ != nullptr && (e.albumKey != albumKey_ || e.folderKey != folderKey_)) {
      if (!EndRelease()) return false;
    }
    if (!haveArtist_) {
      haveArtist_ = true;
      artistKey_ = e.artistKey;
      artistName_ = e.artist;
      votes_.fill(0);
    }
    if (release_ == nullptr && !StartRelease(e)) return false;
    if (songs_ >= catalog::kMaxSongsPerRelease) {
      // The file holds a release's song count in 16 bits; a release this
      // large goes on as another of the same title.
      if (!EndRelease() || !StartRelease(e)) return false;
    }
    catalog::SongRec* song = catalog::NewSong();
    if (song == nullptr) return NoMemory();
    (lastSong_ != nullptr ? lastSong_->next : release_->firstSong) = song;
    lastSong_ = song;
    ++songs_;
    // The place in the release, not the tag's number: after a first disc of 10 songs, track 1 of
    // disc 2 becomes 11.
    song->track = std::to_string(songs_);
    if (songs_ > 99) Note(e.path, "Track cut to 2 characters");
    song->title = e.title;
    song->writer = e.writer;
    song->minutes = static_cast<int16_t>(e.seconds / 60);
    song->seconds = static_cast<int16_t>(e.seconds % 60);
    if (e.year > release_->year) release_->year = static_cast<int16_t>(e.year);
    if (e.style >= 1 && e.style <= styleCount_) ++votes_[static_cast<size_t>(e.style)];
    ++r_.songs;
    progress_.Writing(r_.songs, total_);
    return true;
  }

  // Has to follow the last Take: only a later entry closes a release or an artist, so the last of
  // each is still open here.
  bool Finish() {
    if (!haveArtist_) return true;
    return EndRelease() && EndArtist();
  }

 private:
  bool NoMemory() {
    r_.end = ImportEnd::kNoMemory;
    return false;
  }

  void Note(const std::string& path, const std::string& text) {
    ++r_.notes;
    progress_.Note({NoteKind::kNote, path, text});
  }

  bool StartRelease(const TrackEntry& e) {
    release_ = catalog::NewRelease();
    if (release_ == nullptr) return NoMemory();
    release_->title = e.album;
    release_->mediaIndex = media_;
    release_->qualityIndex = 5;  // N/A: the files do not tell how it was recorded
    albumKey_ = e.albumKey;
    folderKey_ = e.folderKey;
    lastSong_ = nullptr;
    songs_ = 0;
    return true;
  }

  // Turns the release into bytes and frees its records at once, so an artist's finished releases
  // are held as text alone. The bytes wait in held_ because EndArtist sorts them and puts the
  // artist's own text first.
  bool EndRelease() {
    if (release_ == nullptr) return true;
    // Judged by this record's own songs: 2 give type 3, 6 give type 2, 7 give type 1.
    release_->typeIndex = songs_ >= 7 ? 1 : songs_ >= 3 ? 2 : 3;
    Held h;
    h.year = release_->year;
    h.titleKey = platform::UpperCase(release_->title.str());
    h.bytes = catalog::ReleasesBytes(release_);
    catalog::FreeRelease(release_);
    held_.push_back(std::move(h));
    ++r_.releases;
    return true;
  }

  // Writes the artist from a record that has only name and style, then the held releases behind
  // it. EndRelease has to come first, or the open release would be missing from held_.
  bool EndArtist() {
    // The style most of the artist's songs name; the first one on a tie or
    // when none names one.
    int style = 1;
    for (int i = 1; i <= styleCount_; ++i)
      if (votes_[static_cast<size_t>(i)] > votes_[static_cast<size_t>(style)]) style = i;
    catalog::ArtistRec* artist = catalog::NewArtist();
    if (artist == nullptr) return NoMemory();
    artist->name = artistName_;
    artist->styleIndex = static_cast<int16_t>(style);
    // The line break parts artists, so the first goes without one; r_.artists still counts only
    // those before this one.
    std::string bytes = r_.artists > 0 ? "\r\n" : "";
    bytes += catalog::CatalogBytes(artist);
    catalog::FreeArtist(artist);
    // Releases by year (those without one last), then by title.
    std::stable_sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) {
      // 65536 lies above any 16-bit year, which puts undated releases last. The pieces of a
      // release split for its size tie here and keep their order because the sort is stable.
      int ya = a.year > 0 ? a.year : 65536, yb = b.year > 0 ? b.year : 65536;
      if (ya != yb) return ya < yb;
      return a.titleKey < b.titleKey;
    });
    bool ok = out_.Write(bytes);
    for (const Held& h : held_) ok = ok && out_.Write(h.bytes);
    held_.clear();
    haveArtist_ = false;
    ++r_.artists;
    if (!ok) r_.end = ImportEnd::kWriteFailed;
    return ok;
  }

  struct Held {
    int16_t year = 0;
    std::string titleKey, bytes;
  };

  CatalogOutput& out_;
  ImportResult& r_;
  ImportProgress& progress_;
  long total_;
  int16_t media_ = 1;
  int styleCount_ = 0;
  bool haveArtist_ = false;
  std::string artistKey_, artistName_, albumKey_, folderKey_;
  std::array<long, kMaxStyles + 1> votes_{};
  catalog::ReleaseRec* release_ = nullptr;
  catalog::SongRec* lastSong_ = nullptr;
  long songs_ = 0;
  std::vector<Held> held_;
};

// The walk's files, counted only.
class Counter : public WalkVisitor {
 public:
  void File(const std::string&, const std::string&, std::string_view) override { ++files; }
  long files = 0;
};

// The walk's files read and handed to the sort.
class Reader : public WalkVisitor {
 public:
  Reader(const ImportNames& names, TrackSorter& sorter, ImportResult& result, ImportProgress& progress, long total)
      : styles_(names.styles), sorter_(sorter), r_(result), progress_(progress), total_(total) {}

  void File(const std::string& path, const std::string& folder, std::string_view name) override {
    ++r_.files;
    TrackEntry e;
    // An unreadable file is only skipped, but a failed Add fails the whole import. File has no way
    // to stop the walk, so the failure is kept in failed_ for ImportFolder to ask about.
    if (Make(path, folder, name, e) && !sorter_.Add(std::move(e))) failed_ = true;
    progress_.FileRead(r_.files, total_);
  }
  void FileSkipped(const std::string& path, const std::string& why) override {
    ++r_.files;
    ++r_.skipped;
    Tell(NoteKind::kSkipped, path, why);
    progress_.FileRead(r_.files, total_);
  }
  void NotFollowed(const std::string& path, const std::string& why) override {
    Tell(NoteKind::kNotFollowed, path, why);
  }
  bool Failed() const { return failed_; }

 private:
  void Tell(NoteKind kind, const std::string& path, const std::string& text) {
    ++r_.notes;
    progress_.Note({kind, path, text});
  }

  // False for a file that could not be read, told as skipped.
  bool Make(const std::string& path, const std::string& folder, std::string_view name, TrackEntry& e) {
    TrackTags tags;
    TagReadResult read = ReadTrackFile(path, tags);
    if (read.outcome != TagRead::kRead) {
      ++r_.skipped;
      Tell(NoteKind::kSkipped, path, TagReadText(read, name));
      return false;
    }
    auto note = [&](const std::string& text) { Tell(NoteKind::kNote, path, text); };
    e = MakeTrackEntry(tags, path, folder, name, styles_, note);
    if (!tags.hasTags) {
      ++r_.untagged;
      note("no tags: a song of the release \"" + catalog::CsvTextFromCp437(e.album) + "\"");
    }
    const std::string genre = Trim(tags.genre);
    if (e.style == 0 && !genre.empty()) {
      // The size is tested first, so a full set takes in nothing more. The set compares the
      // trimmed tag as written: "Foo" and "foo" count as two genres.
      if (unmapped_.size() < kMaxUnmappedGenres && unmapped_.insert(genre).second) {
        ++r_.unmappedGenres;
        r_.unmappedExamples.push_back(Printable(genre));
      }
    }
    return true;
  }

  StyleMatcher styles_;
  TrackSorter& sorter_;
  ImportResult& r_;
  ImportProgress& progress_;
  long total_;
  std::set<std::string> unmapped_;
  bool failed_ = false;
};

}  // namespace

ImportResult ImportFolder(const std::string& folder, const ImportNames& names, CatalogOutput& out,
                          ImportProgress& progress, const ImportOptions& options) {
  ImportResult result;
  long total = 0;
  if (progress.WantsTotal()) {
    Counter counter;
    int error = 0;
    if (!WalkFolder(folder, counter, error)) {
      result.end = ImportEnd::kNoFolder;
      result.error = error;
      return result;
    }
    total = counter.files;
  }
  TrackSorter sorter(options.sort);
  Reader reader(names, sorter, result, progress, total);
  int error = 0;
  if (!WalkFolder(folder, reader, error)) {
    result.end = ImportEnd::kNoFolder;
    result.error = error;
    return result;
  }
  if (reader.Failed()) {
    result.end = ImportEnd::kSpoolFailed;
    result.error = sorter.Error();
    return result;
  }
  const long songs = result.files - result.skipped;
  // Returns before the builder exists, so an empty folder, or one whose files were all skipped,
  // writes no byte.
  if (songs <= 0) {
    result.end = ImportEnd::kNoAudio;
    return result;
  }
  CatalogBuilder builder(names, out, result, progress, songs);
  bool ok = sorter.Drain([&](TrackEntry& e) { return builder.Take(e); });
  if (ok) ok = builder.Finish();
  // Take and Finish set their own end when they fail, so an end still at kWritten means that the
  // sorter failed while giving the entries back.
  if (!ok && result.end == ImportEnd::kWritten) {
    result.end = ImportEnd::kSpoolFailed;
    result.error = sorter.Error();
  }
  return result;
}

}  // namespace library
