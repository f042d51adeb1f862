#include "catalog/catalog_file.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "catalog/swap_file.h"
#include "platform/machine.h"
#include "platform/number_text.h"
#include "platform/parallel.h"

namespace catalog {

namespace {

namespace dos = platform::dos;

// A number as the files nearly always hold it, read without the general
// reader: blanks, one to four digits, then a blank or the line end. Anything
// else (a sign, more digits, another character after it) is left to
// platform::ReadNumber, which reads it by the same rule.
bool QuickNumber(std::string_view line, size_t& pos, int16_t& value) {
  size_t first = pos;
  while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
  size_t i = first;
  int v = 0;
  while (i < line.size() && i - first < 5 && static_cast<unsigned>(line[i] - '0') < 10)
    v = v * 10 + (line[i++] - '0');
  if (i == first || i - first > 4) return false;
  if (i < line.size() && line[i] != ' ' && line[i] != '\t') return false;
  value = static_cast<int16_t>(v);
  pos = i;
  return true;
}

bool LineNumber(std::string_view line, size_t& pos, int16_t& value) {
  return QuickNumber(line, pos, value) || platform::ReadNumber(line, pos, platform::kLineField, value);
}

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
      if (!LineNumber(line, pos, v)) {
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
    if (!LineNumber(line, pos, minutes) || !LineNumber(line, pos, seconds)) {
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

// Records of the catalog itself, each counted against the heap as it is
// made; none after the memory report.
struct CatalogRecords {
  ArtistRec* NewArtist() { return catalog::NewArtist(); }
  ReleaseRec* NewRelease() { return catalog::NewRelease(); }
  SongRec* NewSong() { return catalog::NewSong(); }
};

// A release after its title line: the release is already in the artist's
// list, so whatever is read before a failure stays. False when a song could
// not be made.
template <class Records = CatalogRecords>
bool ReadReleaseBody(FieldReader& in, ReleaseRec& release, long& songs, bool padOneCharTrack = true,
                     Records&& records = Records()) {
  in.Numbers(release.year);
  in.Numbers(release.typeIndex, release.mediaIndex, release.qualityIndex);
  in.Text(release.company);
  in.Text(release.catalogNumber);
  in.Text(release.producer);
  int16_t songCount = 0;
  in.Numbers(songCount);
  SongRec* last = nullptr;
  for (int i = 0; i < songCount && !in.Failed(); ++i) {
    SongRec* song = records.NewSong();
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

// The text of the file, gathered per artist and written straight into one
// buffer: room is made by the most a record's lines can take, and each field
// is copied in whole (its full capacity, a copy of one fixed size) with the
// line end written over what follows its text.
class TextOut {
 public:
  static constexpr size_t kNumberChars = 24;  // any long
  // The most each record's lines take, line ends included.
  static constexpr size_t kArtistBytes = (35 + 2) + (kNumberChars + 2);
  static constexpr size_t kReleaseHeadBytes =
      (50 + 2) + (kNumberChars + 2) + 3 * (kNumberChars + 1) + 1 + (15 + 2) + (10 + 2) + (50 + 2);
  static constexpr size_t kCountBytes = kNumberChars + 2;
  static constexpr size_t kSongBytes = (2 + 2) + (60 + 2) + 2 * (kNumberChars + 1) + (35 + 2);

  // Room for `bytes` more at the end.
  void Reserve(size_t bytes) {
    if (buf_.size() - used_ < bytes) buf_.resize(std::max(buf_.size() * 2, used_ + bytes));
  }
  // Where the next byte goes; valid until the next Reserve.
  char* End() { return buf_.data() + used_; }
  // The bytes up to `end` (a pointer into the reserved room) are written.
  void Wrote(const char* end) { used_ = static_cast<size_t>(end - buf_.data()); }
  size_t Size() const { return used_; }
  char* At(size_t offset) { return buf_.data() + offset; }

  template <int N>
  static char* Line(char* p, const FixedString<N>& text) {
    std::memcpy(p, text.data(), static_cast<size_t>(N));
    p += text.size();
    *p++ = '\r';
    *p++ = '\n';
    return p;
  }
  static char* Number(char* p, long value) { return std::to_chars(p, p + kNumberChars, value).ptr; }
  static char* LineEnd(char* p) {
    *p++ = '\r';
    *p++ = '\n';
    return p;
  }

  void Append(std::string_view text) {
    Reserve(text.size());
    std::memcpy(End(), text.data(), text.size());
    used_ += text.size();
  }
  std::string_view View() const { return std::string_view(buf_.data(), used_); }
  void Clear() { used_ = 0; }
  std::string Take() {
    buf_.resize(used_);
    used_ = 0;
    return std::move(buf_);
  }

 private:
  std::string buf_;
  size_t used_ = 0;
};

void AppendRelease(TextOut& out, ReleaseRec& release) {
  if (release.title.empty()) release.title = " ";
  out.Reserve(TextOut::kReleaseHeadBytes + TextOut::kCountBytes);
  char* p = out.End();
  p = TextOut::Line(p, release.title);
  p = TextOut::LineEnd(TextOut::Number(p, release.year));
  p = TextOut::Number(p, release.typeIndex);
  *p++ = ' ';
  p = TextOut::Number(p, release.mediaIndex);
  *p++ = ' ';
  p = TextOut::LineEnd(TextOut::Number(p, release.qualityIndex));
  p = TextOut::Line(p, release.company);
  p = TextOut::Line(p, release.catalogNumber);
  p = TextOut::Line(p, release.producer);
  // The songs are counted while they are written, in the one walk over
  // them: they go after room for the count, which then closes up.
  const size_t countAt = static_cast<size_t>(p - out.At(0));
  out.Wrote(p + TextOut::kCountBytes);
  long songs = 0;
  for (const SongRec* song = release.firstSong; song; song = song->next, ++songs) {
    out.Reserve(TextOut::kSongBytes);
    p = TextOut::Line(out.End(), song->track);
    p = TextOut::Line(p, song->title);
    // minutes, seconds and the writer
    p = TextOut::Number(p, song->minutes);
    *p++ = ' ';
    p = TextOut::Number(p, song->seconds);
    *p++ = ' ';
    out.Wrote(TextOut::Line(p, song->writer));
  }
  char* count = out.At(countAt);
  char* countEnd = TextOut::LineEnd(TextOut::Number(count, songs));
  const size_t songsAt = countAt + TextOut::kCountBytes;
  const size_t songBytes = out.Size() - songsAt;
  std::memmove(countEnd, out.At(songsAt), songBytes);
  out.Wrote(countEnd + songBytes);
}

// One artist: name, style and its releases, visited through the paging layer
// so that paged-out releases are written too.
// False when the artist's releases could not all be read back from the swap
// file: what is written then would be a catalog with releases missing.
bool AppendArtist(TextOut& out, ArtistRec& artist) {
  out.Reserve(TextOut::kArtistBytes);
  char* p = TextOut::Line(out.End(), artist.name);
  out.Wrote(TextOut::LineEnd(TextOut::Number(p, artist.styleIndex)));
  bool whole = true;
  bool pagedIn = BeginVisit(&artist, whole);
  for (ReleaseRec* release = artist.firstRelease; release; release = release->next)
    AppendRelease(out, *release);
  EndVisit(&artist, pagedIn);
  return whole;
}

}  // namespace

namespace {

ReadResult ReadOneByOne(dos::TextReader& in, int styleCount, ArtistRec*& firstArtist,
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
    result.line = fields.FailedLine();
    // A line the disk would not give is no fault of the file's format.
    if (in.Error() != 0) {
      result.end = ReadEnd::kReadError;
      return;
    }
    result.end = ReadEnd::kFormatError;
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

// A file read in parts: each part starts at the name line of an artist
// that follows an empty line, where an artist very likely begins, and runs
// up to the first other part's start that it reaches as an artist's
// beginning, or to the file's end. The part from the file's start is read
// as the whole file would be read; a part that the one before reached so
// starts where the whole read would start an artist, so part by part the
// records are those of the whole read. A part that no part before reaches
// (its empty line was a field, not the end of an artist) is left out.
// Anything out of the ordinary (a line that cannot be read, a heap without
// room) sends the whole file to the read of one line after another, which
// shows and keeps what it always has.
struct Part {
  size_t start = 0;
  size_t limit = 0;  // where the next part is thought to start
  RecordBatch records;
  ArtistRec* first = nullptr;
  ArtistRec* last = nullptr;
  long artists = 0, releases = 0, songs = 0;
  size_t end = 0;          // where the part after it starts
  bool toTheEnd = false;   // ends at the end of the file
  bool read = false;       // every line as the grammar asks
};

// What the parts read: the file's bytes at hand, or the file itself, each
// part through a reader of its own. The readers on the caller's thread tell
// the progress of each block.
struct Source {
  std::string_view bytes;
  const dos::TextReader* file = nullptr;
  size_t size = 0;
  size_t maxLine = dos::TextReader::kNoLimit;
  ReadProgress* progress = nullptr;
  // Read up to `end` (the file's end when 0).
  void Open(dos::TextReader& part, size_t offset, size_t blockBytes, bool callersThread,
            size_t end = 0) const {
    if (file)
      part.OpenPartOf(*file, offset, blockBytes);
    else
      part.OpenBytes(bytes.substr(offset, end ? end - offset : std::string_view::npos));
    if (file && end) part.EndAt(end);
    if (callersThread && progress) part.OnEachBlock([p = progress] { p->BlockRead(); });
  }
};

// What the records of all parts may count against the heap between them:
// the room the heap has now, keeping its reserve. Records beyond that could
// never be handed over, so the parts stop there and the file goes to the
// read of one artist after another, which runs out of memory as it always
// has; the parts never hold more of the system's memory than the heap
// allows.
struct PartBudget {
  int64_t limit = 0;
  std::atomic<int64_t> taken{0};
  std::atomic<bool> over{false};
  // The records made since the last count; false once the parts are over.
  bool Count(int64_t& counted, int64_t now) {
    const int64_t more = now - counted;
    counted = now;
    if (taken.fetch_add(more, std::memory_order_relaxed) + more > limit) over.store(true, std::memory_order_relaxed);
    return !over.load(std::memory_order_relaxed);
  }
};

// A part reads its file in blocks of this: each in a buffer of its own.
constexpr size_t kPartBlock = 256 * 1024;
// How far after a cut a part's start is looked for: an artist begins far
// more often than this, and no cut costs a look through the whole file.
constexpr size_t kStartSearch = 1024 * 1024;

// Where the name line after the first empty line that starts at or after
// `from` begins, no further than kStartSearch on and never at or beyond
// `until`; 0 when there is none.
size_t ArtistStartAfter(const Source& source, size_t from, size_t until) {
  if (from == 0 || from > source.size) return 0;
  dos::TextReader in(source.maxLine);
  // From the line end before `from`: the first line is what is left of it.
  const size_t at = from - 1;
  const size_t end = std::min({source.size, until, from + kStartSearch});
  source.Open(in, at, 4096, true, end);
  std::string_view line;
  if (!in.ReadLine(line)) return 0;
  // An empty line that ends before the search does, by its line end.
  while (in.ReadLine(line))
    if (line.empty() && at + in.Offset() < end) return at + in.Offset();
  return 0;
}

void ReadPart(const Source& source, int styleCount, const std::vector<size_t>& starts, bool callersThread,
              PartBudget& budget, Part& part) {
  dos::TextReader in(source.maxLine);
  source.Open(in, part.start, kPartBlock, callersThread);
  FieldReader fields(in);
  ReadProgress quiet;
  RecordBatch& records = part.records;
  records.ReserveFor(part.limit - part.start, budget.limit);
  int64_t counted = 0;
  ArtistRec* artist = records.NewArtist();
  part.first = artist;
  ++part.artists;
  ReadArtistHead(fields, *artist, styleCount, quiet);
  ReleaseRec* lastRelease = nullptr;
  while (!fields.Failed() && budget.Count(counted, records.HeapBytes()) && !fields.AtEnd()) {
    std::string_view line;
    if (!fields.Line(line)) break;
    if (line.empty()) {
      const size_t at = part.start + in.Offset();
      if (std::binary_search(starts.begin(), starts.end(), at)) {
        part.end = at;
        break;
      }
      ArtistRec* next = records.NewArtist();
      artist->next = next;
      artist = next;
      ++part.artists;
      lastRelease = nullptr;
      ReadArtistHead(fields, *artist, styleCount, quiet);
    } else {
      ReleaseRec* release = records.NewRelease();
      (lastRelease ? lastRelease->next : artist->firstRelease) = release;
      lastRelease = release;
      ++part.releases;
      release->title = line;
      ReadReleaseBody(fields, *release, part.songs, true, records);
    }
  }
  part.last = artist;
  part.toTheEnd = part.end == 0;
  part.read = !fields.Failed() && in.Error() == 0 && budget.Count(counted, records.HeapBytes());
}

// The file read in parts: true with the catalog in firstArtist, or false
// with nothing made, nothing shown and the heap as it was (also where the
// progress asks for a read of one artist after another).
bool ReadInParts(const Source& source, int styleCount, int parts, ArtistRec*& firstArtist,
                 ReadProgress& progress, ReadResult& result) {
  if (firstArtist || !progress.MayReadAtOnce() || !progress.KeepsArtists()) return false;
  PartBudget budget;
  budget.limit = platform::heap().FreeBytes() - kRecordReserve;
  if (budget.limit <= 0) return false;
  std::vector<size_t> starts{0};
  const size_t stretch = source.size / static_cast<size_t>(parts);
  for (int i = 1; i < parts; ++i) {
    const size_t cut = stretch * static_cast<size_t>(i);
    const size_t at = ArtistStartAfter(source, cut, cut + stretch);
    if (at > starts.back() && at < source.size) starts.push_back(at);
  }
  if (starts.size() < 2) return false;

  // The first artist is shown while the parts are read, as a read one
  // artist after another would show it first.
  {
    dos::TextReader first(source.maxLine);
    source.Open(first, 0, 4096, true);
    FieldReader fields(first);
    if (fields.AtEnd()) return false;
    ArtistRec head;
    fields.Text(head.name);
    if (fields.Failed()) return false;
    progress.ArtistStarted(head);
    progress.LongStepStarting();
  }

  std::unique_ptr<Part[]> read(new Part[starts.size()]);
  for (size_t i = 0; i < starts.size(); ++i) {
    read[i].start = starts[i];
    read[i].limit = i + 1 < starts.size() ? starts[i + 1] : source.size;
  }
  try {
    // Part 0 runs on the caller's thread.
    platform::RunInParts(static_cast<int>(starts.size()), [&](int i) {
      ReadPart(source, styleCount, starts, i == 0, budget, read[static_cast<size_t>(i)]);
    });
  } catch (const std::bad_alloc&) {
    return false;
  }

  // The parts the file is made of, from the first on.
  std::vector<RecordBatch*> batches;
  std::vector<Part*> chain;
  for (size_t i = 0;;) {
    Part& part = read[i];
    if (!part.read) return false;
    chain.push_back(&part);
    batches.push_back(&part.records);
    if (part.toTheEnd) break;
    i = static_cast<size_t>(std::lower_bound(starts.begin(), starts.end(), part.end) - starts.begin());
  }
  if (!HandOver(batches.data(), batches.size())) return false;
  for (size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->last->next = chain[i + 1]->first;
  for (const Part* part : chain) {
    result.artists += part->artists;
    result.releases += part->releases;
    result.songs += part->songs;
  }
  firstArtist = chain.front()->first;
  progress.ArtistStarted(*chain.back()->last);
  progress.StepDone();
  return true;
}

// Below this a file is read in one go: threads would cost more than they save.
constexpr size_t kAtOnceBytes = 4 * 1024 * 1024;
constexpr size_t kPartBytes = 1024 * 1024;

}  // namespace

ReadResult ReadCatalog(dos::TextReader& in, int styleCount, ArtistRec*& firstArtist,
                       ReadProgress& progress) {
  Source source;
  source.file = &in;
  source.maxLine = in.MaxLine();
  source.progress = &progress;
  in.WatchForChanges();
  in.OnEachBlock([&progress] { progress.BlockRead(); });
  ReadResult result;
  // The parts read the file through readers of their own: `in` is still at
  // the start when they give up.
  if (!(in.UnreadFileSize(source.size) && source.size >= kAtOnceBytes &&
        ReadInParts(source, styleCount, platform::PartsFor(source.size, kPartBytes), firstArtist, progress,
                    result)))
    result = ReadOneByOne(in, styleCount, firstArtist, progress);
  in.OnEachBlock(nullptr);
  // A read that failed where a line could have begun looks like the end.
  if (in.Error() != 0 && result.end != ReadEnd::kReadError) {
    result.end = ReadEnd::kReadError;
    result.line = in.LineNumber() + 1;
  }
  if (result.end != ReadEnd::kReadError && in.ChangedWhileRead()) {
    result.end = ReadEnd::kFileChanged;
    result.line = 0;
  }
  return result;
}

ReadResult ReadCatalogBytes(std::string_view bytes, size_t maxLine, int styleCount, int parts,
                            ArtistRec*& firstArtist, ReadProgress& progress) {
  Source source;
  source.bytes = bytes;
  source.size = bytes.size();
  source.maxLine = maxLine;
  ReadResult result;
  if (ReadInParts(source, styleCount, std::min(parts, platform::kMaxParts), firstArtist, progress, result))
    return result;
  dos::TextReader in(maxLine);
  in.OpenBytes(bytes);
  return ReadOneByOne(in, styleCount, firstArtist, progress);
}

WriteResult WriteCatalogFile(const std::string& dosPath, ArtistRec* firstArtist,
                             WriteProgress& progress, FileOwner owner, dos::FileLock* keepLocked,
                             bool newFileOnly) {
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
    out.Clear();
    if (!AppendArtist(out, *artist)) {
      // A catalog that lost an artist's releases on the way must not
      // replace the whole one on disk.
      file.Abandon();
      result.end = WriteEnd::kWriteFailed;
      result.error = dos::kDiskReadError;
      return result;
    }
    if (artist->next) out.Append("\r\n");
    if (!file.Write(out.View())) break;
    ++result.artists;
    progress.ArtistWritten(result.artists, total);
  }
  // Only a complete file replaces the old one; a failed write or a failed
  // replace leaves the previous catalog file as it was.
  int rc = file.Failed() ? file.Error() : newFileOnly ? file.CommitNew(keepLocked) : file.Commit(keepLocked);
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
  return out.Take();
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
    if (artist->next) out.Append("\r\n");
  }
  return out.Take();
}

namespace {

BackupResult BackupFrom(int rc, const std::string& backupPath) {
  BackupResult result;
  if (rc != dos::kOk) {
    result.notSaved = true;
    result.oldBackupNotRemoved = rc == dos::kAccessDenied && dos::Exists(backupPath);
  }
  return result;
}

}  // namespace

BackupResult MakeBackupBeforeSave(const std::string& catalogPath, const std::string& backupPath) {
  return BackupFrom(dos::KeepFileAs(catalogPath, backupPath), backupPath);
}

void SeparateBackup(const std::string& catalogPath, const std::string& backupPath) {
  const dos::FileStamp catalogFile = dos::StampOf(catalogPath), backup = dos::StampOf(backupPath);
  if (catalogFile.exists && backup.exists && catalogFile.device == backup.device &&
      catalogFile.inode == backup.inode)
    (void)dos::CopyFile(catalogPath, backupPath);
}

BackupResult MakeBackup(const std::string& catalogPath, const std::string& backupPath) {
  // The backup is a copy, so the old catalog stays whole under its own name
  // until the new one has been written completely and replaces it. The copy
  // itself is written whole under a temporary name and renamed over the old
  // backup, so a kill at any moment leaves one backup or the other; an old
  // backup that may not be written over (read-only) stays as it is.
  return BackupFrom(dos::CopyFile(catalogPath, backupPath), backupPath);
}

}  // namespace catalog
