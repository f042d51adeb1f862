// The catalog file (.VYD) and its backup (.VYB): a direct line-by-line image
// of the lists. This is the headless core: bytes into records and records
// into bytes, what happened given back as a value, progress told through a
// callback. Asking for the name, the status texts and the boxes are the
// window side's (app/catalog_commands.h).
#pragma once
#include <string>

#include "catalog/records.h"
#include "platform/dos_file.h"

namespace catalog {

// ---------------------------------------------------------------------------
// Reading

enum class ReadEnd {
  kComplete,     // the file was read to its end
  kFormatError,  // a field could not be read: "Error in Input File Format."
  kNoMemory,     // a record could not be made: "Entire Database NOT Loaded."
  kReadError,    // the file could not be read (a disk read error): nothing it gave can be trusted
  kFileChanged,  // something wrote to the file while it was read: what was read may mix two versions
};

struct ReadResult {
  ReadEnd end = ReadEnd::kComplete;
  // The file line (1-based) that could not be read as the grammar asks; one
  // past the last line when the file ended too early; with kReadError the
  // line the failed read was to give. 0 otherwise.
  long line = 0;
  // With kNoMemory, the message of the record that could not be made.
  std::string memoryMessage;
  // What was read and kept.
  long artists = 0, releases = 0, songs = 0;
};

// What the reader tells its caller while it reads.
class ReadProgress {
 public:
  virtual ~ReadProgress() = default;
  // The name line of an artist has been read.
  virtual void ArtistStarted(const ArtistRec&) {}
  // One step is done (an artist's head or one release with its songs).
  virtual void StepDone() {}
  // A field could not be read; reading stops after this.
  virtual void FormatError(long /*line*/) {}
  // The artist and all its releases are read and will not change again.
  // Called once per artist, in list order; the caller may page it out.
  virtual void ArtistDone(ArtistRec&) {}
  // False for a pass that only looks at each artist once (an export): an
  // artist is then freed, releases and all, as soon as the next one begins,
  // so the read needs the memory of one artist whatever the file's size.
  virtual bool KeepsArtists() const { return true; }
  // True when nothing has to happen between one artist and the next (no
  // paging, every artist kept): a large file may then be read in parts on
  // several processors at once. Such a read tells the first artist's start
  // and LongStepStarting before it, and only once all is read the last
  // artist's start and one StepDone, so what is shown at the end is what
  // a read of one artist after another leaves.
  virtual bool MayReadAtOnce() const { return false; }
  // A read without calls in between is starting: what is shown now should
  // reach the person at once.
  virtual void LongStepStarting() {}
  // A block of the file is about to be read, on the caller's thread: called
  // now and then however long a line or a step is (also while a file is
  // read in parts), so the caller can answer meanwhile.
  virtual void BlockRead() {}
};

// Reads a catalog file from `in`. firstArtist must be none: it takes the
// first artist as soon as that exists, so everything read stays owned by the
// caller whatever happens. Style numbers above styleCount are lowered to it.
// An empty file is an empty catalog. A file that another program writes to
// while it is read ends as kFileChanged, whatever else happened, since what
// was read may be neither version; reading it again (TextReader::Restart)
// may give one.
ReadResult ReadCatalog(platform::dos::TextReader& in, int styleCount, ArtistRec*& firstArtist,
                       ReadProgress& progress);
// The same from the file's bytes at hand, read in up to `parts` parts at
// once where the progress allows it; lines are cut to maxLine as the reader
// of the file cuts them. Whatever the parts, the result, the records and
// the heap are those of a read of one line after another.
ReadResult ReadCatalogBytes(std::string_view bytes, size_t maxLine, int styleCount, int parts,
                            ArtistRec*& firstArtist, ReadProgress& progress);

// ---------------------------------------------------------------------------
// Writing

enum class WriteEnd {
  kWritten,     // the file holds the whole catalog
  kNotCreated,  // "File or Drive is Write Protected."
  kWriteFailed, // "Drive Full or Write Protected."; the old file is untouched (also when
                // an artist's releases could not be read back from the swap file)
};

struct WriteResult {
  WriteEnd end = WriteEnd::kWritten;
  int error = 0;     // the DOS error code of a failure
  long artists = 0;  // artists written before it
};

class WriteProgress {
 public:
  virtual ~WriteProgress() = default;
  // Before each artist (0-based index): the spinner turns.
  virtual void ArtistStarting(long /*index*/) {}
  // After each artist: done of total written.
  virtual void ArtistWritten(long /*done*/, long /*total*/) {}
};

// Writes the catalog safely to the file (the old file stays until the new
// one is complete). Each artist is visited through the paging layer. A
// release whose title is empty gets a single blank, in memory as well.
// A private file (a recovery copy, the program's own) is never written
// through a link or over another user's file and is readable by the user
// alone. With `keepLocked` the new file is held locked from before it takes
// its name on; with `newFileOnly` it never replaces a file that is there.
enum class FileOwner { kUser, kProgram };
WriteResult WriteCatalogFile(const std::string& dosPath, ArtistRec* firstArtist,
                             WriteProgress& progress, FileOwner owner = FileOwner::kUser,
                             platform::dos::FileLock* keepLocked = nullptr, bool newFileOnly = false);

// The bytes of the catalog's file, by the same grammar (tests, fuzzing,
// benchmarks).
std::string CatalogBytes(ArtistRec* firstArtist);

// ---------------------------------------------------------------------------
// One artist's releases alone, by the same grammar: the paging layer's swap
// records hold them so.

// The releases one after another; an empty title gets a single blank, in
// memory as well.
std::string ReleasesBytes(ReleaseRec* firstRelease);
// Releases one after another up to the end of `in`, appended to the list at
// `firstRelease` (none at the start). A title line that is empty reads as a
// single blank; a one-character track is kept as it is. Whatever was read
// before a failure stays in the list.
ReadResult ReadReleases(platform::dos::TextReader& in, ReleaseRec*& firstRelease);

// ---------------------------------------------------------------------------
// Backup

struct BackupResult {
  bool oldBackupNotRemoved = false;  // "Error saving Backup File." (write protected)
  bool notSaved = false;             // "Can't write to Backup File!"
};

// Keeps the catalog file's present contents as the backup, written whole and
// then put in the old backup's place: at every moment one backup or the other
// is there. The catalog file itself stays where it is until the new one
// replaces it. A read-only old backup is kept and reported by both flags.
BackupResult MakeBackup(const std::string& catalogPath, const std::string& backupPath);
// The same for a save about to replace the catalog file: the old file itself
// becomes the backup where it can (a second name, no bytes copied), since the
// save puts the new catalog in its place by a rename and never writes into it.
BackupResult MakeBackupBeforeSave(const std::string& catalogPath, const std::string& backupPath);
// After a save that failed: a backup that is still the catalog's own file
// under a second name becomes a copy of its own, so the two stay apart.
void SeparateBackup(const std::string& catalogPath, const std::string& backupPath);

}  // namespace catalog
