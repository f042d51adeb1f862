/*
 * Builds small folders of silent, tagged audio files for tests to import. MakeMusicFolder and
 * MakeGenreFolder first check for the command-line encoders, then pass each path to
 * MakeSilentFile, which picks a writer by extension: shell commands for most kinds, hand-built
 * bytes for .m4a and .wma. TagFile reopens a finished file, so it must run after the file is made.
 * Failures travel back as false, with the reason in `why`, and whatever was written before the
 * failure stays on disk.
 */
#include "support/music_fixtures.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace vytest {

namespace fs = std::filesystem;

namespace {

// Single quotes keep the shell from reading anything inside them, except a quote itself. That one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// True only when the shell reports exit status 0. Output is discarded, so a failing tool leaves no
// message.
bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

bool Have(const char* tool) { return Run(std::string("command -v ") + tool); }

// ---- MP4: ftyp, moov with one sound track (mdhd gives the length), mdat.
void Be32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>(v >> (8 * i)));
}
void Be16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v >> 8));
  s.push_back(static_cast<char>(v));
}
// `type` must have four characters. The size written in front counts its own 8 bytes of header: a
// 16-byte body gives 24.
std::string Box(const char* type, const std::string& body) {
  std::string s;
  Be32(s, static_cast<uint32_t>(8 + body.size()));
  s.append(type, 4);
  return s + body;
}
std::string Mp4Bytes(uint32_t ms) {
  const uint32_t rate = 8000;
  // The explicit length 20 keeps the zero bytes inside the literal; without it the string would
  // end at the first one.
  std::string ftyp = Box("ftyp", std::string("M4A \0\0\0\0M4A mp42isom", 20));
  std::string mvhd;
  // Version and flags, two dates, the time scale (1000 units a second, so the duration is plain
  // milliseconds), the duration, and the playing rate 1.0 in 16.16 fixed point.
  for (uint32_t v : {0u, 0u, 0u, 1000u, ms, 0x10000u}) Be32(mvhd, v);
  Be16(mvhd, 0x100);
  mvhd += std::string(10, '\0');
  // The identity matrix: its last entry is 2.30 fixed point, so 1.0 is 0x40000000 there and
  // 0x10000 elsewhere.
  for (uint32_t v : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u}) Be32(mvhd, v);
  mvhd += std::string(24, '\0');
  Be32(mvhd, 2);
  std::string mdhd;
  // The length in samples. Whole seconds and the rest are multiplied apart because ms * 8000 would
  // overflow 32 bits beyond about 536 seconds. 2500 ms gives 2 * 8000 + 500 * 8000 / 1000 = 20000.
  for (uint32_t v : {0u, 0u, 0u, rate, ms / 1000 * rate + ms % 1000 * rate / 1000}) Be32(mdhd, v);
  Be16(mdhd, 0x55C4);
  Be16(mdhd, 0);
  std::string hdlr;
  Be32(hdlr, 0);
  Be32(hdlr, 0);
  hdlr += "soun" + std::string(13, '\0');
  std::string mp4a = std::string(6, '\0');
  Be16(mp4a, 1);
  mp4a += std::string(8, '\0');
  for (uint16_t v : {1, 16, 0, 0}) Be16(mp4a, v);
  // The sample rate is 16.16 fixed point, so a rate must stay below 65536 to fit.
  Be32(mp4a, rate << 16);
  std::string stsd;
  Be32(stsd, 0);
  Be32(stsd, 1);
  stsd += Box("mp4a", mp4a);
  std::string mdia = Box("mdhd", mdhd) + Box("hdlr", hdlr) + Box("minf", Box("stbl", Box("stsd", stsd)));
  std::string moov = Box("moov", Box("mvhd", mvhd) + Box("trak", Box("mdia", mdia)));
  // The sample data is 16 zero bytes whatever `ms` is; the length exists only in the headers.
  return ftyp + moov + Box("mdat", std::string(16, '\0'));
}

// ---- ASF: the header object with file properties (the length), one audio
// stream and an empty header extension.
void Le16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v));
  s.push_back(static_cast<char>(v >> 8));
}
void Le32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
void Le64(std::string& s, uint64_t v) {
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
// The first three fields are stored low byte first, the last two high byte first. Only the low 48
// bits of `e` are used, which makes 16 bytes in all.
std::string Guid(uint32_t a, uint16_t b, uint16_t c, uint16_t d, uint64_t e) {
  std::string s;
  Le32(s, a);
  Le16(s, b);
  Le16(s, c);
  s.push_back(static_cast<char>(d >> 8));
  s.push_back(static_cast<char>(d));
  for (int i = 5; i >= 0; --i) s.push_back(static_cast<char>(e >> (8 * i)));
  return s;
}
std::string Object(const std::string& guid, const std::string& body) {
  std::string s = guid;
  // The size covers the 16-byte GUID and this 8-byte field as well as the body.
  Le64(s, 24 + body.size());
  return s + body;
}
std::string AsfBytes(uint32_t ms) {
  std::string file = std::string(16, '\0');
  // Both durations count units of 100 nanoseconds, 10000 to the millisecond: 185400 ms gives
  // 1854000000. The last value, the preroll, is 0, so a reader has nothing to subtract from the
  // play duration.
  for (uint64_t v : {0ull, 0ull, 0ull, ms * 10000ull, ms * 10000ull, 0ull}) Le64(file, v);
  for (uint32_t v : {2u, 0u, 0u, 64000u}) Le32(file, v);
  std::string format;
  Le16(format, 0x161);
  Le16(format, 1);
  Le32(format, 8000);
  Le32(format, 2000);
  Le16(format, 1);
  Le16(format, 16);
  Le16(format, 0);
  std::string stream = Guid(0xF8699E40, 0x5B4D, 0x11CF, 0xA8FD, 0x00805F5C442Bull) +
                       Guid(0x20FB5700, 0x5B55, 0x11CF, 0xA8FD, 0x00805F5C442Bull);
  Le64(stream, 0);
  // Must equal the bytes of `format` appended below, 18 here; the zero after it says no error
  // correction data follows.
  Le32(stream, static_cast<uint32_t>(format.size()));
  Le32(stream, 0);
  Le16(stream, 1);
  Le32(stream, 0);
  stream += format;
  std::string extension = Guid(0xABD3D211, 0xA9BA, 0x11CF, 0x8EE6, 0x00C00C205365ull);
  Le16(extension, 6);
  Le32(extension, 0);
  std::string objects = Object(Guid(0x8CABDCA1, 0xA947, 0x11CF, 0x8EE4, 0x00C00C205365ull), file) +
                        Object(Guid(0xB7DC0791, 0xA9B7, 0x11CF, 0x8EE6, 0x00C00C205365ull), stream) +
                        Object(Guid(0x5FBF03B5, 0xA92E, 0x11CF, 0x8EE3, 0x00C00C205365ull), extension);
  std::string header = Guid(0x75B22630, 0x668E, 0x11CF, 0xA6D9, 0x00AA0062CE6Cull);
  // 30 is the header's own part: 16 for the GUID, 8 for this size, 4 for the object count and 2
  // for the single bytes.
  Le64(header, 30 + objects.size());
  // The number of objects joined in `objects`; adding one there means raising this too.
  Le32(header, 3);
  header.push_back(1);
  header.push_back(2);
  return header + objects;
}

// Replaces an existing file. The parent folder must exist: a path that cannot be opened puts the
// stream in a failed state, and the result is false.
bool WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

// TagLib reads a std::string as Latin-1 unless told otherwise, which would turn each accented
// letter into two characters.
TagLib::String U(const std::string& utf8) { return TagLib::String(utf8, TagLib::String::UTF8); }

}  // namespace

// Tries all the tools rather than stopping at the first gap, so without lame and opusenc `missing`
// reads "lame, opusenc".
bool HaveAudioTools(std::string& missing) {
  missing.clear();
  for (const char* tool : {"sox", "lame", "oggenc", "opusenc"})
    if (!Have(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
  return missing.empty();
}

// The extension is matched in lower case only; any other ends in false. `seconds` must not be
// negative, since the MP4 and ASF branches convert it to an unsigned number.
bool MakeSilentFile(const fs::path& path, double seconds) {
  const std::string ext = path.extension().string();
  const std::string length = std::to_string(seconds);
  const std::string p = Quote(path.string());
  // Adding 0.5 rounds to the nearest millisecond, so a product that lands just under a whole
  // number is not cut to the one below.
  if (ext == ".m4a") return WriteBytes(path, Mp4Bytes(static_cast<uint32_t>(seconds * 1000 + 0.5)));
  if (ext == ".wma") return WriteBytes(path, AsfBytes(static_cast<uint32_t>(seconds * 1000 + 0.5)));
  if (ext == ".wav" || ext == ".aiff" || ext == ".flac")
    return Run("sox -D -n -r 8000 -c 1 -b 16 " + p + " trim 0 " + length);
  // lame, oggenc and opusenc encode a WAV made first. sox adds no dither
  // (-D: true silence) and an Ogg stream gets a fixed serial number, so the
  // same bytes come out every time: on some contents TagLib 1.13 reads an
  // Ogg file's length short, and a test must not meet one by chance.
  const std::string wav = Quote(path.string() + ".tmp.wav");
  // Opus works at 48000 Hz, so its source is made at that rate; the others stay small at 8000.
  bool ok = Run("sox -D -n -r " + std::string(ext == ".opus" ? "48000" : "8000") + " -c 1 -b 16 " + wav + " trim 0 " +
                length);
  if (ok && ext == ".mp3") ok = Run("lame --silent -b 8 " + wav + " " + p);
  else if (ok && ext == ".ogg") ok = Run("oggenc -Q --serial 1 -o " + p + " " + wav);
  else if (ok && ext == ".opus") ok = Run("opusenc --quiet --serial 1 " + wav + " " + p);
  else ok = false;
  // Runs after a failure too, and its own result is ignored. A WAV left behind would be one more
  // music file in the folder under test.
  Run("rm -f " + wav);
  return ok;
}

bool TagFile(const fs::path& path, const FixtureTags& t) {
  TagLib::FileRef ref(path.c_str());
  if (ref.isNull()) return false;
  TagLib::Tag* tag = ref.tag();
  tag->setTitle(U(t.title));
  tag->setArtist(U(t.artist));
  tag->setAlbum(U(t.album));
  tag->setGenre(U(t.genre));
  // TagLib takes a year of 0 as no year and clears the field.
  tag->setYear(t.year);
  tag->setTrack(t.track);
  // setProperties replaces the whole set, so the map starts from what the setters above stored; an
  // empty map would wipe title, artist and the rest.
  TagLib::PropertyMap map = ref.file()->properties();
  auto set = [&](const char* key, const std::string& value) {
    if (!value.empty()) map.replace(key, TagLib::StringList(U(value)));
  };
  set("ALBUMARTIST", t.albumArtist);
  set("COMPOSER", t.composer);
  set("DISCNUMBER", t.disc);
  if (t.compilation) set("COMPILATION", "1");
  ref.file()->setProperties(map);
  return ref.save();
}

bool MakeMusicFolder(const fs::path& dir, std::string& why) {
  if (!HaveAudioTools(why)) {
    why = "missing " + why;
    return false;
  }
  // `path` is UTF-8 and relative to `dir`. `tags` is filled by position in the order FixtureTags
  // declares its fields, so reordering those strings would shift values without a compile error.
  struct File {
    const char* path;
    double seconds;
    bool tagged;
    FixtureTags tags;
  };
  const std::string longTitle =
      "A Title Far Too Long For The Sixty Characters A Song Title Has In The Catalog";
  const std::vector<File> files = {
      // Accented names, one album in three kinds of file; genres in any case.
      {"Björk/Début/01 Human Behaviour.flac", 2, true,
       {"Human Behaviour", "Björk", "", "Début", "Björk", "Alternative", "", 1993, 1}},
      {"Björk/Début/02 Crying.mp3", 3, true, {"Crying", "Björk", "", "Début", "Björk", "alternative", "", 1993, 2}},
      {"Björk/Début/03 Venus as a Boy.ogg", 4, true,
       {"Venus as a Boy", "Björk", "", "Début", "", "ALTERNATIVE", "", 1993, 3}},
      // A compilation: an artist per track under the album artist; a genre
      // with an accent, one no style names, a character code page 437 lacks
      // and a length of minutes.
      {"Compilations/Café del Mar/1 Sous le soleil.opus", 2, true,
       {"Sous le soleil", "Sébastien Tellier", "Various Artists", "Café del Mar", "Tellier", "Chill-out", "", 1998, 1,
        true}},
      {"Compilations/Café del Mar/2 Sunset.m4a", 5, true,
       {"Sunset", "Zoë", "Various Artists", "Café del Mar", "", "Jázz", "", 2001, 2, true}},
      {"Compilations/Café del Mar/3 Cinq euros.wma", 185.4, true,
       {"Cinq €", "Marc Dupont", "Various Artists", "Café del Mar", "Dupont", "Chill-out", "", 1999, 3, true}},
      // Two discs in folders of their own, one release; no year.
      {"The Doubles/Twice/CD1/a.flac", 1, true, {"First of One", "The Doubles", "", "Twice", "", "Heavy Metal", "1/2", 0, 1}},
      {"The Doubles/Twice/CD1/b.wav", 2, true, {"Second of One", "The Doubles", "", "Twice", "", "Heavy Metal", "1/2", 0, 2}},
      {"The Doubles/Twice/CD2/a.aiff", 3, true, {"First of Two", "The Doubles", "", "Twice", "", "heavy metal", "2/2", 0, 1}},
      {"The Doubles/Twice/CD2/b.mp3", 4, true, {longTitle, "The Doubles", "", "Twice", "", "Heavy Metal", "2/2", 0, 2}},
      // Without tags: the folder is the release, the file name the title.
      {"Field Recordings/10 wind.wav", 3, false, {}},
      {"Field Recordings/2 rain.wav", 1, false, {}},
  };
  std::error_code ec;
  for (const File& f : files) {
    const fs::path p = dir / fs::u8path(f.path);
    // The error code only keeps this from throwing; a folder that could not be made shows up as a
    // failed write just below.
    fs::create_directories(p.parent_path(), ec);
    if (!MakeSilentFile(p, f.seconds)) {
      why = std::string("could not write ") + f.path;
      return false;
    }
    if (f.tagged && !TagFile(p, f.tags)) {
      why = std::string("could not tag ") + f.path;
      return false;
    }
  }
  // A damaged file, a hidden one and one that is no music.
  fs::create_directories(dir / "Broken", ec);
  std::string junk;
  // A fixed pattern, the same on every run: 0, 138, 25, 163 and so on, repeating after 251 bytes.
  // No value exceeds 250, so the 0xFF that starts an MPEG frame does not occur.
  for (int i = 0; i < 3000; ++i) junk.push_back(static_cast<char>((i * 7919) % 251));
  // The FLAC marker is right, but the bytes after it announce a first block of about 9 million
  // bytes in a file of 3004.
  if (!WriteBytes(dir / "Broken" / "broken.flac", "fLaC" + junk) || !WriteBytes(dir / "Broken" / ".hidden.mp3", junk) ||
      !WriteBytes(dir / "Broken" / "notes.txt", "not music\n")) {
    why = "could not write Broken";
    return false;
  }
  return true;
}

// Entry i belongs to "Artist i+1", so the order matters as much as the names. The header's extern
// declaration gives this const array external linkage.
const char* const kFolderGenres[9] = {"Metal",        "Death Metal",      "Acid Jazz",
                                      "Jazz+Funk",    "Modern Classical", "Classic Rock",
                                      "Alternative Rock", "Bebop",        "Trip-Hop"};

bool MakeGenreFolder(const fs::path& dir, std::string& why) {
  if (!HaveAudioTools(why)) {
    why = "missing " + why;
    return false;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The bound is the size of kFolderGenres. With i = 2 the file is "Artist 3.flac", holding "Song
  // 3" from "Album 3" in Acid Jazz.
  for (int i = 0; i < 9; ++i) {
    const std::string artist = "Artist " + std::to_string(i + 1);
    const fs::path p = dir / (artist + ".flac");
    FixtureTags tags;
    tags.title = "Song " + std::to_string(i + 1);
    tags.artist = artist;
    tags.album = "Album " + std::to_string(i + 1);
    tags.genre = kFolderGenres[i];
    tags.year = 2000;
    tags.track = 1;
    if (!MakeSilentFile(p, 1) || !TagFile(p, tags)) {
      why = "could not make " + p.string();
      return false;
    }
  }
  return true;
}

}  // namespace vytest
