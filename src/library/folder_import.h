// A new catalog read from a folder of music files: each audio file's tags
// (through TagLib) become a song, the songs of one album a release, the
// releases of one album artist an artist. Headless: the folder in, the
// catalog's bytes out, notes and progress told through a callback and the
// outcome given back as a value.
//
// Mapping:
//   artist   the album artist, else the artist ("Various Artists" for a
//            compilation that names no album artist, "Unknown Artist" when
//            neither is there);
//   release  the album (the discs of one album are one release), else the
//            folder's name; year the latest year its songs' tags give;
//            media the first configured media whose name holds "CD", else
//            the first; type LP for 7 songs or more, EP for 3-6, SP for 1-2;
//            quality N/A;
//   song     in disc and track order (files without a number after the
//            numbered ones, by name); track its place in the release; the
//            title (else the file's name), writer the composer, minutes and
//            seconds the audio's length rounded to the second;
//   style    of an artist: the configured style most of its songs' genres
//            name or belong to (genre_styles.h), else the first style.
// Texts go to code page 437 as the CSV import takes them and are cut to
// their fields, each with a note. Files without tags are grouped by folder.
// Artists come in name order (a-z folded), an artist's releases by year.
//
// What it holds, whatever the folder's size: the sort's run (see
// track_sort.h), the walk's folders on the way down (folder_walk.h), one
// release's records, and one artist's catalog text: its style line stands
// before its releases and is known only once all its songs are seen.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "library/genre_styles.h"
#include "library/track_sort.h"
#include "library/track_tags.h"

namespace library {

// The configured names the catalog uses, in code page 437.
struct ImportNames {
  std::vector<std::string> styles;  // style i is styles[i - 1]
  std::vector<std::string> media;
};

enum class NoteKind {
  kNote,         // taken, with a change told (a cut, a character lost, no tags)
  kSkipped,      // a file that could not be read: not in the catalog
  kNotFollowed,  // a folder or a link left out (unreadable, a loop)
};

struct ImportNote {
  NoteKind kind = NoteKind::kNote;
  std::string path;  // as the walk reached it
  std::string text;  // UTF-8, for a person
};

// "note", "skipped", "not followed".
const char* NoteKindText(NoteKind kind);
// A path or a tag's text made safe to show: control bytes (C0, DEL and C1)
// escaped, so that a name cannot steer the terminal it is shown on.
std::string Printable(std::string_view text);

class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  // Whether the files are to be counted first, for a percentage.
  virtual bool WantsTotal() const { return false; }
  // Each audio file once its tags are read (or it was skipped): done of
  // total (0 when not counted).
  virtual void FileRead(long /*done*/, long /*total*/) {}
  virtual void Note(const ImportNote& /*note*/) {}
  // While the catalog is written: songs placed of all.
  virtual void Writing(long /*done*/, long /*total*/) {}
};

// Where the catalog's bytes go.
class CatalogOutput {
 public:
  virtual ~CatalogOutput() = default;
  virtual bool Write(std::string_view bytes) = 0;
};

enum class ImportEnd {
  kWritten,      // the whole catalog went to the output
  kNoFolder,     // the folder could not be read (error: errno)
  kNoAudio,      // no audio file in it could be read: nothing written
  kNoMemory,     // a record could not be made
  kSpoolFailed,  // the sort's temporary file failed (error: errno)
  kWriteFailed,  // the output took no more
};

struct ImportResult {
  ImportEnd end = ImportEnd::kWritten;
  int error = 0;
  long files = 0;     // audio files met
  long skipped = 0;   // of them not read
  long untagged = 0;  // read, without tags
  long notes = 0;     // notes told, of every kind
  long artists = 0, releases = 0, songs = 0;
  // Genres that named no configured style: how many different ones, and
  // each of them as first met (UTF-8), up to kMaxUnmappedGenres.
  long unmappedGenres = 0;
  std::vector<std::string> unmappedExamples;
};

// Genres are few whatever the folder's size; past this many different ones
// they are counted and listed no more.
constexpr size_t kMaxUnmappedGenres = 4096;

struct ImportOptions {
  SortOptions sort;
};

ImportResult ImportFolder(const std::string& folder, const ImportNames& names, CatalogOutput& out,
                          ImportProgress& progress, const ImportOptions& options = {});

// One file's tags as the catalog will hold them; notes go to `note`.
TrackEntry MakeTrackEntry(const TrackTags& tags, const std::string& path, const std::string& folder,
                          std::string_view fileName, const StyleMatcher& styles,
                          const std::function<void(const std::string&)>& note);

}  // namespace library
