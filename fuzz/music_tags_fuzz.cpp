// The tag reading path on damaged files: the first byte picks the kind of
// file (its extension, as a file on disk is told), the rest is the file.
// Whatever TagLib makes of it, nothing crashes or leaks, and what comes out
// becomes a song of the catalog within its fields: code page 437, no line
// end inside a text, the writer's line read back as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "library/folder_import.h"
#include "library/track_tags.h"
#include "platform/dos_file.h"
#include "platform/machine.h"

namespace {

const char* const kNames[] = {"f.mp3", "f.flac", "f.ogg", "f.opus", "f.m4a", "f.wma", "f.wav", "f.aiff",
                              "f.ape", "f.wv",   "f.mpc", "f.spx",  "f.tta", "f.oga", "f.mp2", "f.aac"};

void Check(bool ok) {
  if (!ok) std::abort();
}

bool NoLineEnd(const std::string& s) { return s.find('\n') == std::string::npos && s.find('\x1A') == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static platform::HeadlessMachine* machine = new platform::HeadlessMachine();
  (void)machine;
  const std::string name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  library::TrackTags tags;
  library::TagReadResult read = library::ReadTrackBytes(bytes, name, tags);
  if (read.outcome != library::TagRead::kRead) {
    Check(!library::TagReadText(read, name).empty());
    return 0;
  }
  Check(tags.lengthMs >= 0);
  static const library::StyleMatcher styles({"Pop/Rock", "Heavy Metal", "Hard Rock", "Clssc. Rock", "Rap", "Soul",
                                             "Alternative", "Classical", "Soundtrack", "Country", "Jazz"});
  library::TrackEntry e = library::MakeTrackEntry(tags, "/m/d/" + name, "/m/d", name, styles, [](const std::string& n) {
    Check(!n.empty());
  });
  Check(e.artist.size() <= 35 && e.album.size() <= 50 && e.title.size() <= 60 && e.writer.size() <= 35);
  Check(!e.artist.empty() && !e.album.empty() && !e.title.empty() && !e.writer.empty());
  Check(NoLineEnd(e.artist) && NoLineEnd(e.album) && NoLineEnd(e.title) && NoLineEnd(e.writer));
  Check(e.style >= 0 && e.style <= 11 && e.year >= 0 && e.year <= 32767 && e.seconds >= 0);
  Check(e.seconds / 60 <= 32767);

  // As a song of a release, written and read back.
  catalog::ReleaseRec* release = catalog::NewRelease();
  release->title = e.album;
  catalog::SongRec* song = catalog::NewSong();
  release->firstSong = song;
  song->title = e.title;
  song->writer = e.writer;
  song->minutes = static_cast<int16_t>(e.seconds / 60);
  song->seconds = static_cast<int16_t>(e.seconds % 60);
  const std::string out = catalog::ReleasesBytes(release);
  platform::dos::TextReader in;
  in.OpenBytes(out);
  catalog::ReleaseRec* back = nullptr;
  catalog::ReadResult r = catalog::ReadReleases(in, back);
  Check(r.end == catalog::ReadEnd::kComplete && r.releases == 1 && r.songs == 1);
  Check(back->firstSong->writer.str() == song->writer.str());
  catalog::FreeRelease(back);
  catalog::FreeRelease(release);
  return 0;
}
