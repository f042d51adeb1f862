/*
 * Turns the text of a mix tape file into a linked tape and back. Bytes are split into lines, and a
 * RecordReader walks them once, taking two titles, a line with the side length and both song
 * counts, then four lines for each song. Records are read into the same tape until only blank
 * lines are left. A failure frees that tape and leaves the caller a status and a line number.
 * Writing puts out the same layout as one record.
 */
#include "mixtape/mix_file.h"

#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "platform/dos_file.h"
#include "platform/number_text.h"

namespace mixtape {

namespace {

namespace dos = platform::dos;

constexpr char kEndOfFile = 26;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One signed 16-bit decimal number at `pos`: blanks before it are skipped and
// it must end at a blank or the end of the line.
bool ParseNumber(const std::string& line, size_t& pos, int16_t& out) {
  return platform::ReadNumber(line, pos, platform::kLineField, out);
}

// FreeMixSong deletes the song and nulls the pointer it is given, so the next song is saved first.
void FreeSongs(MixSong*& first) {
  while (first) {
    MixSong* next = first->next;
    FreeMixSong(first);
    first = next;
  }
}

// Reads records from the lines; the first failure sticks and is kept with the
// line it happened on.
class RecordReader {
 public:
  explicit RecordReader(const std::vector<std::string>& lines) : lines_(lines) {}

  MixReadStatus status() const { return status_; }
  bool Failed() const { return status_ != MixReadStatus::kOk; }
  int FailedLine() const { return failedLine_; }

  // Only empty or blank lines are left: they are no further record.
  bool AtEnd() const {
    for (size_t i = next_; i < lines_.size(); ++i)
      for (char c : lines_[i])
        if (!IsBlank(c)) return false;
    return true;
  }

  // One record into the tape: the titles and side length overwrite, a side
  // with songs in the record replaces the side's songs.
  void Record(MixTape& tape) {
    // After a missing line each later Line call returns false, so checking the number line is
    // enough. The titles may be overwritten by then; ReadMixTape drops the whole tape on a
    // failure.
    std::string line;
    if (Line(line)) tape.side1Title = line;
    if (Line(line)) tape.side2Title = line;
    int16_t minutes = 0, count1 = 0, count2 = 0;
    if (!Numbers(minutes, count1, count2)) return;
    tape.sideMinutes = minutes;
    // Both lists stay in locals until the record is complete. A failed Songs call still returns
    // the songs made so far, which must be freed here because the tape does not own them yet.
    MixSong* side1 = Songs(count1);
    MixSong* side2 = Failed() ? nullptr : Songs(count2);
    if (Failed()) {
      FreeSongs(side1);
      FreeSongs(side2);
      return;
    }
    // A count of 0 keeps the songs of an earlier record: a second record with "60 0 2" replaces
    // side 2 only.
    if (count1 > 0) {
      FreeSongs(tape.side1Songs);
      tape.side1Songs = side1;
    }
    if (count2 > 0) {
      FreeSongs(tape.side2Songs);
      tape.side2Songs = side2;
    }
  }

 private:
  bool Line(std::string& line) {
    if (Failed()) return false;
    if (next_ >= lines_.size()) {
      Fail(MixReadStatus::kBadFile, next_ + 1);
      return false;
    }
    line = lines_[next_++];
    return true;
  }

  template <typename... Ints>
  bool Numbers(Ints&... fields) {
    std::string line;
    if (!Line(line)) return false;
    size_t pos = 0;
    if ((ParseNumber(line, pos, fields) && ...)) return true;
    // Line has already moved next_ past this line, so next_ is its 1-based number.
    Fail(MixReadStatus::kBadFile, next_);
    return false;
  }

  // `count` songs linked in the order read; none for a count of 0 or below.
  MixSong* Songs(int count) {
    // `link` points at the place for the next song, first the head, then the last song's next. A
    // song is linked before its fields are read, so a failure leaves it reachable for freeing.
    MixSong* first = nullptr;
    MixSong** link = &first;
    for (int i = 0; i < count && !Failed(); ++i) {
      MixSong* song = NewMixSong();
      if (!song) {
        Fail(MixReadStatus::kNoMemory, next_ + 1);
        break;
      }
      *link = song;
      link = &song->next;
      std::string line;
      if (Line(line)) song->songTitle = line;
      if (Line(line)) song->artistName = line;
      if (Line(line)) song->releaseTitle = line;
      Numbers(song->minutes, song->seconds);
    }
    return first;
  }

  void Fail(MixReadStatus status, size_t line) {
    if (Failed()) return;
    status_ = status;
    failedLine_ = static_cast<int>(line);
  }

  // A reference: the lines must outlive the reader.
  const std::vector<std::string>& lines_;
  size_t next_ = 0;
  MixReadStatus status_ = MixReadStatus::kOk;
  int failedLine_ = 0;
};

}  // namespace

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool any = false;
  for (char c : bytes) {
    if (c == kEndOfFile) break;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      // A moved-from string has no promised content, so it is cleared before reuse.
      line.clear();
      any = false;
      continue;
    }
    line.push_back(c);
    any = true;
  }
  // Text before a character 26 or the end is still a line; after a closing LF nothing is pending,
  // so "a\r\n" gives one line, not two.
  if (any) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

MixReadResult ReadMixTape(const std::vector<std::string>& lines) {
  MixReadResult result;
  MixTape* tape = NewMixTape();
  if (!tape) {
    result.status = MixReadStatus::kNoMemory;
    result.line = 1;
    return result;
  }
  RecordReader in(lines);
  do {
    in.Record(*tape);
    if (!in.Failed()) ++result.records;
  } while (!in.Failed() && !in.AtEnd());

  if (in.Failed()) {
    FreeMixTape(tape);
    result.status = in.status();
    result.line = in.FailedLine();
    return result;
  }
  result.tape = tape;
  return result;
}

MixReadResult ReadMixTapeBytes(std::string_view bytes) { return ReadMixTape(SplitTextLines(bytes)); }

std::string MixTapeBytes(const MixTape& tape) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line(tape.side1Title);
  line(tape.side2Title);
  // The counts tell the reader how many songs to take: "45 2 1" must be followed by 12 song lines.
  line(std::to_string(tape.sideMinutes) + " " + std::to_string(CountMixSongs(tape, 1)) + " " +
       std::to_string(CountMixSongs(tape, 2)));
  for (int side = 1; side <= 2; ++side)
    for (const MixSong* s = SideSongs(tape, side); s; s = s->next) {
      line(s->songTitle);
      line(s->artistName);
      line(s->releaseTitle);
      line(std::to_string(s->minutes) + " " + std::to_string(s->seconds));
    }
  return out;
}

}  // namespace mixtape
