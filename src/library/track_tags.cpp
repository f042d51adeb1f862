#include "library/track_tags.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/pseudo_file.h"

namespace library {

namespace {

// TagLib's debug messages would go to standard error, which is the screen
// while the program runs: they are dropped.
class Quiet : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String&) override {}
};

void SilenceTagLib() {
  static Quiet quiet;
  static const bool installed = [] {
    TagLib::setDebugListener(&quiet);
    return true;
  }();
  (void)installed;
}

std::string LowerExtension(std::string_view name) {
  size_t slash = name.find_last_of('/');
  size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(name.substr(dot + 1));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

// The audio kinds read: those of the collection (MP3, FLAC, Ogg Vorbis,
// Opus, MP4/M4A, WMA, WAV, AIFF) and TagLib's other audio files. Tracker
// modules, video containers and ASF in general are left out: they are no
// songs of a release.
const std::set<std::string>& AudioExtensions() {
  static const std::set<std::string> known = [] {
    static const char* const wanted[] = {"mp3", "mp2",  "m4a", "m4b", "m4p", "mp4", "3g2", "aac",
                                         "flac", "oga", "ogg", "opus", "spx", "wma", "wav", "aif",
                                         "aiff", "aifc", "afc", "ape", "wv",  "mpc", "tta"};
    std::set<std::string> taglib;
    for (const TagLib::String& e : TagLib::FileRef::defaultFileExtensions()) taglib.insert(e.to8Bit());
    std::set<std::string> s;
    for (const char* w : wanted)
      if (taglib.count(w)) s.insert(w);
    return s;
  }();
  return known;
}

std::string Utf8(const TagLib::String& s) { return s.to8Bit(true); }

std::string FirstValue(const TagLib::PropertyMap& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->second.isEmpty()) return {};
  return Utf8(it->second.front());
}

TagReadResult Read(TagLib::IOStream& stream, TrackTags& tags) {
  tags = TrackTags();
  TagLib::FileRef ref(&stream, true, TagLib::AudioProperties::Average);
  if (ref.isNull() || !ref.file()->isValid()) return {TagRead::kDamaged, 0};
  const TagLib::AudioProperties* audio = ref.audioProperties();
  if (audio == nullptr || audio->sampleRate() <= 0 || audio->lengthInMilliseconds() < 0)
    return {TagRead::kNoAudio, 0};
  tags.lengthMs = audio->lengthInMilliseconds();
  if (const TagLib::Tag* tag = ref.tag()) {
    tags.title = Utf8(tag->title());
    tags.artist = Utf8(tag->artist());
    tags.album = Utf8(tag->album());
    tags.genre = Utf8(tag->genre());
    tags.year = tag->year();
    tags.track = tag->track();
    tags.hasTags = !tag->isEmpty();
  }
  const TagLib::PropertyMap map = ref.file()->properties();
  tags.albumArtist = FirstValue(map, "ALBUMARTIST");
  tags.composer = FirstValue(map, "COMPOSER");
  tags.disc = LeadingNumber(FirstValue(map, "DISCNUMBER"));
  const std::string compilation = FirstValue(map, "COMPILATION");
  tags.compilation = !compilation.empty() && compilation != "0";
  if (!tags.albumArtist.empty() || !tags.composer.empty()) tags.hasTags = true;
  return {TagRead::kRead, 0};
}

// An open file under its name, so that TagLib finds its kind by the
// extension first; the stream owns the descriptor. No more than
// kMostBytesRead of it is read: past that it reads as ended.
class NamedFile : public TagLib::FileStream {
 public:
  NamedFile(int fd, const std::string& name) : TagLib::FileStream(fd, true), name_(name) {}
  TagLib::FileName name() const override { return name_.c_str(); }
  TagLib::ByteVector readBlock(unsigned long length) override {
    const long long left = kMostBytesRead - read_;
    if (static_cast<long long>(length) > left) {
      tooMuch_ = true;
      length = left > 0 ? static_cast<unsigned long>(left) : 0;
    }
    if (length == 0) return TagLib::ByteVector();
    TagLib::ByteVector block = TagLib::FileStream::readBlock(length);
    read_ += block.size();
    return block;
  }
  bool TooMuch() const { return tooMuch_; }

 private:
  std::string name_;
  long long read_ = 0;
  bool tooMuch_ = false;
};

// Bytes as a stream under a file name, so that the kind is found by its
// extension as for a file on disk.
class NamedBytes : public TagLib::ByteVectorStream {
 public:
  NamedBytes(const TagLib::ByteVector& bytes, const std::string& name)
      : TagLib::ByteVectorStream(bytes), name_(name) {}
  TagLib::FileName name() const override { return name_.c_str(); }

 private:
  std::string name_;
};

}  // namespace

unsigned LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  unsigned long v = 0;
  size_t start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 9) v = v * 10 + (text[i++] - '0');
  return static_cast<unsigned>(v);
}

bool IsAudioFileName(std::string_view name) {
  std::string ext = LowerExtension(name);
  return !ext.empty() && AudioExtensions().count(ext) > 0;
}

TagReadResult ReadTrackFile(const std::string& hostPath, TrackTags& tags) {
  SilenceTagLib();
  tags = TrackTags();
  // Only an ordinary file is read, and opening never waits (a FIFO planted
  // under a music file's name).
  int fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {TagRead::kCannotOpen, errno};
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    int e = errno;
    close(fd);
    return {TagRead::kCannotOpen, e};
  }
  if (!S_ISREG(st.st_mode) || platform::OnPseudoFileSystem(fd)) {
    close(fd);
    return {TagRead::kCannotOpen, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
  }
  NamedFile stream(fd, hostPath);
  if (!stream.isOpen()) {
    close(fd);
    return {TagRead::kCannotOpen, errno != 0 ? errno : EIO};
  }
  TagReadResult result = Read(stream, tags);
  // What TagLib made of a file cut short is not the file's.
  if (stream.TooMuch()) {
    tags = TrackTags();
    return {TagRead::kTooMuch, 0};
  }
  return result;
}

TagReadResult ReadTrackBytes(std::string_view bytes, const std::string& name, TrackTags& tags) {
  SilenceTagLib();
  NamedBytes stream(TagLib::ByteVector(bytes.data(), static_cast<unsigned>(bytes.size())), name);
  return Read(stream, tags);
}

std::string TagReadText(const TagReadResult& result, std::string_view name) {
  std::string kind = LowerExtension(name);
  for (char& c : kind)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  switch (result.outcome) {
    case TagRead::kRead: return "read";
    case TagRead::kCannotOpen: return std::string("cannot read it: ") + std::strerror(result.error);
    case TagRead::kDamaged: return "damaged: not a readable " + kind + " file";
    case TagRead::kNoAudio: return "damaged: no audio found in it";
    case TagRead::kTooMuch: return "damaged: not readable within " + std::to_string(kMostBytesRead >> 20) + " MiB";
  }
  return {};
}

}  // namespace library
