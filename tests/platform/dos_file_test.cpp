#include "platform/dos_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/signals.h"
#include "support/screen_test.h"

namespace fs = std::filesystem;
namespace dos = platform::dos;

namespace {

class DosFileTest : public vytest::TempDirTest {
 protected:
  // A test can stop at a failed ASSERT before it lifts its own write budget. Resetting it here
  // keeps the writers of later tests from failing with 101.
  void TearDown() override {
    dos::InjectWriteFailureAfter(-1);
    vytest::TempDirTest::TearDown();
  }

  // Names in a directory exactly as stored, sorted.
  static std::vector<std::string> Names(const fs::path& dir = ".") {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // A directory is read in no fixed order, so sorting is what makes exact comparison possible.
    // The order is by byte: a leading dot comes before letters and upper case before lower, so
    // "B.TXT" stands before "a.txt" in the expected lists.
    std::sort(out.begin(), out.end());
    return out;
  }

  // Reads with the default reader, which sets no line limit, and also checks the state after the
  // last line: the failing ReadLine must empty its argument, and AtEof with an error of 0 tells a
  // true end from a read that broke off. It uses EXPECT throughout because ASSERT can't be used in
  // a function that returns a value.
  static std::vector<std::string> ReadAll(const std::string& dosPath) {
    dos::TextReader r;
    EXPECT_EQ(r.Open(dosPath), 0) << dosPath;
    std::vector<std::string> lines;
    std::string line;
    while (r.ReadLine(line)) lines.push_back(line);
    EXPECT_TRUE(line.empty());
    EXPECT_TRUE(r.AtEof());
    EXPECT_EQ(r.Error(), 0);
    return lines;
  }

  // The results of the single writes are not looked at, because a writer that has failed stays
  // failed and Commit returns its error. The caller therefore gets one code for the whole save:
  // Create's error, or else Commit's.
  static int WriteLines(const std::string& dosPath, const std::vector<std::string>& lines) {
    dos::TextWriter w;
    int rc = w.Create(dosPath);
    if (rc != 0) return rc;
    for (const auto& l : lines) w.WriteLine(l);
    return w.Commit();
  }

  // Follows symbolic links, as stat does. The mask drops the file type but keeps set-user-ID,
  // set-group-ID and the sticky bit beside the nine permission bits, so tests can see whether
  // those survive a save.
  static mode_t ModeOf(const fs::path& p) {
    struct stat st;
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  }
};

using Lines = std::vector<std::string>;

TEST(DosErrorTest, TextsAndErrnoMapping) {
  EXPECT_EQ(dos::ErrorText(2), "file not found");
  EXPECT_EQ(dos::ErrorText(3), "path not found");
  EXPECT_EQ(dos::ErrorText(4), "too many open files");
  EXPECT_EQ(dos::ErrorText(5), "access denied");
  EXPECT_EQ(dos::ErrorText(8), "not enough memory");
  EXPECT_EQ(dos::ErrorText(100), "disk read error");
  EXPECT_EQ(dos::ErrorText(101), "disk write error");
  // A code without a text of its own falls back to its number.
  EXPECT_EQ(dos::ErrorText(17), "error 17");

  // Several errno values share one code, so the mapping can't be reversed. A full disk, a file
  // grown too large and EIO all become the write error 101; errno doesn't tell reading from
  // writing, and 100 is not produced for any value here.
  const struct {
    int err, code;
  } cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {EPERM, 5},   {EROFS, 5},  {EMFILE, 4},
      {ENFILE, 4}, {ENOMEM, 8},  {ENOSPC, 101}, {EIO, 101}, {EFBIG, 101}, {EISDIR, 5},
      {EBUSY, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(dos::FromErrno(c.err), c.code) << "errno " << c.err;
}

TEST_F(DosFileTest, HostPathMatchesExistingNamesWhateverTheirCase) {
  fs::create_directories("Data/Sub");
  WriteFile("demo.VYD", "x");
  WriteFile("Data/Sub/file.txt", "x");
  WriteFile("both.txt", "lower");
  // Two names that differ only in case need a case-sensitive file system; elsewhere this would
  // overwrite both.txt and the exact-match rows below would fail.
  WriteFile("BOTH.TXT", "upper");
  const std::string abs = dir_.string();
  // An absolute host path dressed as a DOS one, drive letter in front and backslashes throughout.
  // The expected result has the drive dropped and the rest resolved from the root.
  std::string absDos = "C:" + abs;
  std::replace(absDos.begin(), absDos.end(), '/', '\\');

  // Each part of a path is matched against what is on disk and takes the stored spelling. When
  // nothing matches, the last part turns to upper case while missing directories before it stay as
  // typed: "data\new.vyd" gives "Data/NEW.VYD", but "missing\sub\new.vyd" gives
  // "missing/sub/NEW.VYD". Doubled separators shrink to one, "." and ".." are kept, and a bare
  // drive means the current directory.
  const struct {
    std::string dos, host;
  } cases[] = {
      {"DEMO.VYD", "demo.VYD"},
      {"demo.vyd", "demo.VYD"},
      {".\\DEMO.VYD", "./demo.VYD"},
      {"./demo.vyd", "./demo.VYD"},
      {"C:DEMO.VYD", "demo.VYD"},
      {"c:.\\Demo.Vyd", "./demo.VYD"},
      {"DATA\\SUB\\FILE.TXT", "Data/Sub/file.txt"},
      {"data\\\\sub\\\\FILE.TXT", "Data/Sub/file.txt"},
      {"data/sub/File.Txt", "Data/Sub/file.txt"},
      {"DATA\\SUB\\..\\..\\DEMO.VYD", "Data/Sub/../../demo.VYD"},
      {"data\\new.vyd", "Data/NEW.VYD"},
      {"new.vyd", "NEW.VYD"},
      {"missing\\sub\\new.vyd", "missing/sub/NEW.VYD"},
      {"DATA\\", "Data/"},
      {"newdir\\", "NEWDIR/"},
      {".", "."},
      {"..", ".."},
      {"C:", "."},
      {"BOTH.TXT", "BOTH.TXT"},  // an exact name wins over a case match
      {"both.txt", "both.txt"},
      {abs + "/DEMO.VYD", abs + "/demo.VYD"},
      {absDos + "\\data\\Sub\\FILE.txt", abs + "/Data/Sub/file.txt"},
      {abs + "/x.vyd", abs + "/X.VYD"},
  };
  for (const auto& c : cases) EXPECT_EQ(dos::HostPath(c.dos), c.host) << c.dos;

  // Neither exact: one of the two, consistently.
  std::string mixed = dos::HostPath("Both.Txt");
  EXPECT_TRUE(mixed == "both.txt" || mixed == "BOTH.TXT") << mixed;
}

TEST_F(DosFileTest, AnySpellingOpensTheFile) {
  fs::create_directory("db");
  WriteFile("db/demo.VYD", "one\r\ntwo\r\n");
  // The spellings vary letter case, separator, doubled separators, "." parts and a drive prefix;
  // all must reach the same stored file, both for the existence check and for reading.
  for (const char* name : {"db\\demo.VYD", "DB\\DEMO.VYD", "db\\demo.vyd", "Db\\Demo.Vyd",
                           ".\\db\\DEMO.VYD", "./DB/demo.vyd", "C:db\\\\DEMO.VYD", "db\\.\\DEMO.VYD"}) {
    EXPECT_TRUE(dos::Exists(name)) << name;
    EXPECT_EQ(ReadAll(name), (Lines{"one", "two"})) << name;
  }
  // Exists and DirectoryExists exclude each other: a name that is there satisfies just the one for
  // its kind. A trailing backslash on a directory name does no harm.
  EXPECT_TRUE(dos::DirectoryExists("DB"));
  EXPECT_TRUE(dos::DirectoryExists(".\\Db\\"));
  EXPECT_FALSE(dos::DirectoryExists("db\\DEMO.VYD"));
  EXPECT_FALSE(dos::Exists("DB"));  // a directory is not a file
  EXPECT_FALSE(dos::Exists("db\\OTHER.VYD"));
  EXPECT_FALSE(dos::DirectoryExists("nodir"));
}

TEST_F(DosFileTest, WrittenLinesReadBackTheSame) {
  const Lines lines = {"Artist", "", "  two blanks  ", "", "caf\x82 \xB3 box", "last"};
  ASSERT_EQ(WriteLines("out.txt", lines), 0);
  // The new file is stored in upper case, hence the name used here. The writer adds CR LF to each
  // line, the last one too, and passes blanks and bytes above 127 through without converting them.
  EXPECT_EQ(ReadFile("OUT.TXT"),
            "Artist\r\n\r\n  two blanks  \r\n\r\ncaf\x82 \xB3 box\r\nlast\r\n");
  EXPECT_EQ(ReadAll("out.txt"), lines);
}

TEST_F(DosFileTest, ReaderLineEnds) {
  // A CR is dropped only directly before an LF or as the very last byte, so "a\r\r\n" gives "a\r"
  // and "a\rb" stays whole. Char 26 ends the file wherever it stands, and what came before it on
  // the line still counts as a line if it isn't empty. Some literals are split after \x1a because
  // a following a or d would be taken as another hex digit, and the NUL row gives its length
  // because the text would otherwise stop at the NUL.
  const struct {
    const char* what;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"empty file", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF only", "a\nb\n", {"a", "b"}},
      {"mixed", "a\r\nb\nc\r\n", {"a", "b", "c"}},
      {"empty lines", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
      {"last line without end", "a\r\nlast", {"a", "last"}},
      {"lone CR kept", "a\rb\r\nc\n", {"a\rb", "c"}},
      {"CR CR LF", "a\r\r\n", {"a\r"}},
      {"CR cut short at the end", "a\r\nb\r", {"a", "b"}},
      {"char 26 ends the file", "a\r\nb\r\n\x1agarbage\r\nmore\r\n", {"a", "b"}},
      {"char 26 inside a line", "a\r\nbc\x1a" "d\r\n", {"a", "bc"}},
      {"char 26 first", "\x1a" "a\r\n", {}},
      {"NUL bytes kept", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases)
    for (bool fromBytes : {false, true}) {
    // Every row runs twice, once from disk and once from memory, so the two sources can't drift
    // apart in how they treat line ends.
    SCOPED_TRACE(fromBytes ? "from bytes" : "from a file");
    WriteFile("T.TXT", c.bytes);
    dos::TextReader r;
    if (fromBytes)
      r.OpenBytes(c.bytes);
    else
      ASSERT_EQ(r.Open("t.txt"), 0);
    Lines got;
    std::string line;
    for (;;) {
      // AtEof is asked before every read and has to foretell its outcome: it must be true exactly
      // when the next ReadLine fails. That includes the hard cases, such as char 26 standing next,
      // and asking must not use up any input.
      bool atEof = r.AtEof();
      bool read = r.ReadLine(line);
      EXPECT_EQ(atEof, !read) << c.what << " after " << got.size() << " lines";
      if (!read) break;
      got.push_back(line);
    }
    EXPECT_EQ(got, c.lines) << c.what;
    EXPECT_TRUE(r.AtEof()) << c.what;
    EXPECT_FALSE(r.ReadLine(line)) << c.what;
    EXPECT_EQ(line, "") << c.what;
    // The count covers lines handed out. Two reads have failed by now, one ending the loop and one
    // just above, and neither may raise it.
    EXPECT_EQ(r.LineNumber(), static_cast<long>(c.lines.size())) << c.what;
  }
}

// The program's readers hold a line of 255: a longer one gives its first 255
// characters and the rest of it is passed over, wherever the blocks the file
// is read in happen to end.
TEST_F(DosFileTest, LineLimitCutsLongLinesAndSkipsTheirRest) {
  const std::string x255(255, 'x'), y(300000, 'y');
  // The limit counts characters before the line end. With 255 x and CR LF the CR is the 256th
  // character but belongs to the line end, so nothing is lost. With 255 x, CR and z it is data
  // past the limit and is cut off with the z. After 254 x the CR is the 255th character and stays.
  // Char 26 still ends the file when it lies in the part being skipped, so "more" is not read.
  const struct {
    const char* what;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"exactly 255", x255 + "\r\nnext\r\n", {x255, "next"}},
      {"255 and a CR at the end", x255 + "\r", {x255}},
      {"256", x255 + "z\r\nnext\r\n", {x255, "next"}},
      {"a CR past the limit stays cut off", x255 + "\rz\nnext\n", {x255, "next"}},
      {"a CR inside the limit is kept", std::string(254, 'x') + "\rz\n", {std::string(254, 'x') + "\r"}},
      {"far longer than a block", "a\r\n" + y + "\r\nb\r\n", {"a", std::string(255, 'y'), "b"}},
      {"long last line", "a\n" + y, {"a", std::string(255, 'y')}},
      {"char 26 in the skipped part", y + "\x1a" "more\r\n", {std::string(255, 'y')}},
      {"LF only", y + "\n" + y + "\n", {std::string(255, 'y'), std::string(255, 'y')}},
  };
  for (const auto& c : cases)
    for (bool fromBytes : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (fromBytes ? ", from bytes" : ", from a file"));
      WriteFile("LONG.TXT", c.bytes);
      dos::TextReader r(dos::TextReader::kDosLine);
      if (fromBytes)
        r.OpenBytes(c.bytes);
      else
        ASSERT_EQ(r.Open("long.txt"), 0);
      Lines got;
      std::string line;
      while (r.ReadLine(line)) got.push_back(line);
      // A cut line is not an error: the next line starts after the real line end, and Error stays
      // 0.
      EXPECT_EQ(got, c.lines);
      EXPECT_EQ(r.Error(), 0);
    }
}

// A line end or an end-of-file mark is found at every place of a line,
// whatever bytes stand before it (ones that differ from the two by one bit
// among them) and wherever the line starts.
TEST_F(DosFileTest, LineEndsAreFoundAtEveryPlace) {
  // The length is given because a NUL sits in the middle. 0x8a and 0x0b are each one bit away from
  // LF, 0x9a and 0x1b one bit away from char 26. No CR is among the bytes, so no line loses its
  // last character to the CR rule.
  const std::string filler("\x8a\x9a\x0b\x1b\x00\x0a\x1a\xff\x8b" "az", 11);
  // Seventeen starts and forty-one lengths move the line over every alignment of a 16-byte step
  // and past two such steps, which would expose a search that takes several bytes at a time and
  // slips at the edges.
  for (int start = 0; start < 17; ++start)
    for (int length = 0; length < 41; ++length)
      for (char end : {'\n', '\x1a'}) {
        std::string line;
        for (int i = 0; i < length; ++i) {
          char c = filler[static_cast<size_t>(i) % filler.size()];
          // The filler's own LF and char 26 become x, so the only end inside this line is the one
          // being tested.
          line += c == '\n' || c == '\x1a' ? 'x' : c;
        }
        const std::string before(static_cast<size_t>(start), 'b');
        const std::string bytes = before + "\n" + line + end + "after\n";
        // A mark ends the file: a line it stands first in is no line.
        const Lines expected = end == '\n'  ? Lines{before, line, "after"}
                               : length > 0 ? Lines{before, line}
                                            : Lines{before};
        dos::TextReader r;
        r.OpenBytes(bytes);
        Lines got;
        // This overload hands out a view instead of filling a string. Each view is copied into the
        // list before the next read, so the test doesn't depend on how long it stays valid.
        std::string_view view;
        while (r.ReadLine(view)) got.emplace_back(view);
        ASSERT_EQ(got, expected) << "start " << start << ", length " << length << ", end " << int(end);
      }
}

// Lines that straddle the blocks a file is read in come out whole.
TEST_F(DosFileTest, LinesAcrossBlockBoundariesAreWhole) {
  Lines lines;
  std::string bytes;
  for (int i = 0; i < 40000; ++i) {
    // The letters vary the length from 0 to 96 and the number makes each line unique, so a line
    // that is lost, doubled or joined to its neighbour shows up. In all this makes about 2 MB,
    // with every third line ending in a bare LF.
    lines.push_back(std::string(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26)) +
                    std::to_string(i));
    bytes += lines.back() + (i % 3 ? "\r\n" : "\n");
  }
  WriteFile("MANY.TXT", bytes);
  // The longest line has 96 letters and 5 digits, 101 characters, well under 255, so the limited
  // reader must give the same lines as the unlimited one.
  for (size_t limit : {dos::TextReader::kNoLimit, dos::TextReader::kDosLine}) {
    dos::TextReader r(limit);
    ASSERT_EQ(r.Open("many.txt"), 0);
    Lines got;
    std::string_view line;
    while (r.ReadLine(line)) got.emplace_back(line);
    EXPECT_EQ(got, lines);
  }
}

// A part of a file read from an offset, in blocks of any size, gives the
// lines the bytes from there give, and tells where each next line starts;
// the reader it reads beside is not moved.
TEST_F(DosFileTest, APartOfAFileReadsAsItsBytesDoWhereverItStarts) {
  // Lengths run from 0 to 299, so some lines go past the 255 limit and have a part to skip. Both
  // kinds of line end occur, every fiftieth line is followed by an empty one, and the last has no
  // end.
  std::string bytes;
  for (int i = 0; i < 3000; ++i)
    bytes += std::string(static_cast<size_t>(i % 300), static_cast<char>('a' + i % 26)) + (i % 4 ? "\r\n" : "\n") +
             (i % 50 == 0 ? "\r\n" : "");
  bytes += "last line, no end";
  WriteFile("PART.TXT", bytes);
  dos::TextReader file(dos::TextReader::kDosLine);
  ASSERT_EQ(file.Open("part.txt"), 0);
  size_t size = 0;
  // The size is given only for a reader on a file from which nothing has been read yet; the end of
  // this test shows both refusals.
  ASSERT_TRUE(file.UnreadFileSize(size));
  EXPECT_EQ(size, bytes.size());
  // An offset may fall inside a line, and what is left of that line is then the first one read.
  // The last offset leaves just "o end".
  for (size_t offset : {size_t{0}, size_t{1}, size_t{299}, bytes.size() / 2, bytes.size() - 5}) {
    // Blocks of 7 bytes split most lines and some CR LF pairs, while a block of 1 MB holds the
    // whole file, which has under half a million bytes.
    for (size_t block : {size_t{7}, size_t{4096}, size_t{1} << 20}) {
      SCOPED_TRACE(offset);
      SCOPED_TRACE(block);
      dos::TextReader part(dos::TextReader::kDosLine), expected(dos::TextReader::kDosLine);
      part.OpenPartOf(file, offset, block);
      expected.OpenBytes(std::string_view(bytes).substr(offset));
      std::string_view a, b;
      for (;;) {
        const bool more = expected.ReadLine(b);
        ASSERT_EQ(part.ReadLine(a), more);
        if (!more) break;
        ASSERT_EQ(a, b);
        // Offsets are counted from where the part begins, not from the start of the file: the
        // reader compared with sees only the substring and so starts at 0. Comparing after each
        // line also proves that skipped characters and both bytes of CR LF are counted.
        ASSERT_EQ(part.Offset(), expected.Offset());
      }
      EXPECT_TRUE(part.AtEof());
    }
  }
  // Nothing read from the file itself meanwhile.
  std::string_view first;
  // The part readers were opened on this reader and ran to the end of the file, yet it still
  // stands at the first line, which is empty because i was 0.
  ASSERT_TRUE(file.ReadLine(first));
  EXPECT_EQ(first, "");
  EXPECT_FALSE(file.UnreadFileSize(size));  // a read has begun
  dos::TextReader bytesOnly;
  bytesOnly.OpenBytes(bytes);
  EXPECT_FALSE(bytesOnly.UnreadFileSize(size));
}

// A FIFO, a device or a socket is refused like a missing file, before
// anything is opened: nothing waits for a writer or reads without end. So is
// a file the kernel makes up as it is read, linked in: /proc/self/pagemap
// never ends, /proc/self/mem fails to be read, a /sys file's size says
// nothing.
TEST_F(DosFileTest, OnlyOrdinaryFilesAreOpened) {
  ASSERT_EQ(mkfifo("PIPE.VYD", 0644), 0);
  fs::create_symlink("/dev/zero", "ZERO.VYD");
  std::vector<const char*> names = {"pipe.vyd", "zero.vyd"};
  const struct {
    const char* name;
    const char* target;
  } madeUp[] = {{"PAGEMAP.VYD", "/proc/self/pagemap"},
                {"MEM.VYD", "/proc/self/mem"},
                {"STATUS.VYD", "/proc/self/status"},
                {"UEVENT.VYD", "/sys/kernel/uevent_helper"}};
  for (const auto& m : madeUp)
    if (access(m.target, R_OK) == 0) {
      fs::create_symlink(m.target, m.name);
      names.push_back(m.name);
    }
  const std::string dir = dir_.string();
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // In a child that an alarm ends, so a reader that waits fails the test
    // instead of hanging it.
    EXPECT_EXIT(
        {
          alarm(5);
          dos::TextReader r(dos::TextReader::kDosLine);
          int rc = r.Open(name);
          std::string line;
          while (rc == 0 && r.ReadLine(line)) {
          }
          int copy = dos::CopyFile(name, "COPY.VYB");
          std::exit(rc == 2 && copy == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(dos::Exists(name));
  }
  EXPECT_FALSE(fs::exists("COPY.VYB"));
  (void)dir;
}

// A file is read up to the size it had when its reading began, and the
// holes of a sparse file (zeros no disk holds) are passed over while the
// rest of an over-long line is skipped: 8 GiB of nothing between two lines
// cost no reading. The hook makes a read of more than a few blocks fail.
TEST_F(DosFileTest, AReadEndsAtTheFilesSizeAndPassesOverHoles) {
  const long long gib8 = 8LL << 30;
  {
    WriteFile("SPARSE.TXT", "name\r\n");
    ASSERT_EQ(truncate("SPARSE.TXT", gib8), 0);
    FILE* f = fopen("SPARSE.TXT", "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fseeko(f, gib8, SEEK_SET), 0);
    fputs("\r\nlast\r\n", f);
    fclose(f);
  }
  struct stat st;
  ASSERT_EQ(stat("SPARSE.TXT", &st), 0);
  if (st.st_blocks * 512 > (64LL << 20)) GTEST_SKIP() << "this file system keeps no holes";
  for (size_t limit : {dos::TextReader::kDosLine, size_t{4096}}) {
    SCOPED_TRACE(limit);
    dos::InjectReadFailureAfter(16LL << 20);
    dos::TextReader r(limit);
    ASSERT_EQ(r.Open("sparse.txt"), 0);
    Lines got;
    std::string line;
    while (r.ReadLine(line)) got.push_back(line);
    dos::InjectReadFailureAfter(-1);
    EXPECT_EQ(r.Error(), 0);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "name");
    EXPECT_EQ(got[1], std::string(limit, '\0'));
    EXPECT_EQ(got[2], "last");
  }

  // Bytes that come after the size the reading began with are not read.
  WriteFile("GROWS.TXT", "one\r\ntwo\r\n");
  dos::TextReader r;
  ASSERT_EQ(r.Open("grows.txt"), 0);
  std::string line;
  ASSERT_TRUE(r.ReadLine(line));
  {
    FILE* f = fopen("GROWS.TXT", "ab");
    fputs("three\r\n", f);
    fclose(f);
  }
  Lines got{line};
  while (r.ReadLine(line)) got.push_back(line);
  EXPECT_EQ(got, (Lines{"one", "two"}));
  EXPECT_TRUE(r.ChangedWhileRead());
}

// A read that fails gives the lines before it and then nothing: the reader
// says so, and no line is made up from what the failed read left.
TEST_F(DosFileTest, AFailedReadEndsTheLinesAndSaysSo) {
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  WriteFile("FAILS.TXT", bytes);
  for (long long after : {0LL, 70000LL}) {
    SCOPED_TRACE(after);
    dos::InjectReadFailureAfter(after);
    dos::TextReader r(dos::TextReader::kDosLine);
    ASSERT_EQ(r.Open("fails.txt"), 0);
    long lines = 0;
    std::string line;
    while (r.ReadLine(line)) ++lines;
    dos::InjectReadFailureAfter(-1);
    EXPECT_EQ(r.Error(), dos::kDiskReadError);
    EXPECT_LT(lines, 20000);
    EXPECT_TRUE(r.AtEof());
    // Read again, without the fault, the file is whole.
    r.Restart();
    lines = 0;
    while (r.ReadLine(line)) ++lines;
    EXPECT_EQ(r.Error(), 0);
    EXPECT_EQ(lines, 20000);
  }
}

// Another program writing to the file while it is read shows, also when it
// writes the same number of bytes in the same moment the file was last
// written in; a file nobody touches does not. Read again, it is one version.
TEST_F(DosFileTest, AFileWrittenToWhileReadIsToldAndReadsWholeAgain) {
  const std::string first(200000, 'a'), second(200000, 'b');
  for (bool touched : {false, true}) {
    SCOPED_TRACE(touched);
    // Written the moment before it is opened.
    WriteFile("CHANGES.TXT", first);
    dos::TextReader r;
    ASSERT_EQ(r.Open("changes.txt"), 0);
    r.WatchForChanges();
    if (touched)
      dos::InjectReadEventAfter(70000, [] {
        FILE* f = fopen("CHANGES.TXT", "r+b");
        fputs(std::string(200000, 'b').c_str(), f);
        fclose(f);
      });
    std::string line;
    ASSERT_TRUE(r.ReadLine(line));
    dos::InjectReadEventAfter(-1, nullptr);
    EXPECT_EQ(r.ChangedWhileRead(), touched);
    EXPECT_EQ(line == first, !touched);
    r.Restart();
    ASSERT_TRUE(r.ReadLine(line));
    EXPECT_EQ(line, touched ? second : first);
    EXPECT_FALSE(r.ChangedWhileRead());
  }
}

TEST_F(DosFileTest, ReaderTakesLongLinesWhole) {
  std::string longLine(100000, 'x');
  WriteFile("LONG.TXT", longLine + "\r\nshort");
  EXPECT_EQ(ReadAll("long.txt"), (Lines{longLine, "short"}));
}

TEST_F(DosFileTest, OpenErrors) {
  fs::create_directory("dir");
  dos::TextReader r;
  EXPECT_EQ(r.Open("NOFILE.TXT"), 2);
  EXPECT_FALSE(r.IsOpen());
  // A missing directory on the way gives 3, a missing file in an existing directory 2, and a
  // directory opened as a file 5.
  EXPECT_EQ(r.Open("nodir\\FILE.TXT"), 3);
  EXPECT_EQ(r.Open("dir"), 5);
  EXPECT_FALSE(r.IsOpen());
  std::string line;
  // A reader whose Open failed behaves like one at the end of its file, so a read loop started
  // without checking the code ends at once.
  EXPECT_FALSE(r.ReadLine(line));
  EXPECT_TRUE(r.AtEof());
}

TEST_F(DosFileTest, NewFilesAreUpperCaseAndExistingOnesReplacedInPlace) {
  fs::create_directory("Mix");
  ASSERT_EQ(WriteLines("mix\\tape.vyt", {"new"}), 0);
  // Only the new file's name is put in upper case; the directory that was found keeps its stored
  // "Mix".
  EXPECT_EQ(Names("Mix"), (Lines{"TAPE.VYT"}));

  WriteFile("old.vyd", "old contents\r\n");
  ASSERT_EQ(WriteLines("OLD.VYD", {"replaced"}), 0);
  // The listing shows one file under its old spelling. A save that created OLD.VYD instead would
  // leave two files that differ only in case.
  EXPECT_EQ(Names(), (Lines{"Mix", "old.vyd"}));
  EXPECT_EQ(ReadFile("old.vyd"), "replaced\r\n");
}

TEST_F(DosFileTest, TempFileIsHiddenBesideTheTargetUntilCommit) {
  fs::create_directory("sub");
  WriteFile("sub/CAT.VYD", "old\r\n");
  dos::TextWriter w;
  ASSERT_EQ(w.Create("SUB\\cat.vyd"), 0);
  // The target is settled in Create, in its stored spelling, before a line is written.
  EXPECT_EQ(w.TargetHostPath(), "sub/CAT.VYD");
  EXPECT_TRUE(w.WriteLine("new"));
  // The listing is taken while the writer is open. The temporary file sorts first because a dot
  // comes before C. It lies in the target's own directory, so Commit can rename it over the target
  // in one step, which would not work across file systems.
  Lines names = Names("sub");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].rfind(".VYTMP-", 0), 0u) << names[0];
  EXPECT_EQ(names[1], "CAT.VYD");
  // Until Commit, anyone who opens the target still gets the complete old contents.
  EXPECT_EQ(ReadFile("sub/CAT.VYD"), "old\r\n");
  EXPECT_EQ(w.Commit(), 0);
  EXPECT_FALSE(w.IsOpen());
  EXPECT_EQ(Names("sub"), (Lines{"CAT.VYD"}));
  EXPECT_EQ(ReadFile("sub/CAT.VYD"), "new\r\n");
}

TEST_F(DosFileTest, UncommittedWritesLeaveTheTargetUntouched) {
  WriteFile("KEEP.VYD", "keep\r\n");
  {
    dos::TextWriter w;
    ASSERT_EQ(w.Create("keep.vyd"), 0);
    w.WriteLine("lost");
  }  // destroyed without Commit
  {
    dos::TextWriter w;
    ASSERT_EQ(w.Create("NEVER.VYD"), 0);
    w.WriteLine("lost");
    w.Abandon();
    EXPECT_FALSE(w.IsOpen());
    // After Abandon there is nothing to put in place, so Commit has to report an error instead of
    // passing for a finished save.
    EXPECT_NE(w.Commit(), 0);
  }
  EXPECT_EQ(Names(), (Lines{"KEEP.VYD"}));
  EXPECT_EQ(ReadFile("KEEP.VYD"), "keep\r\n");
}

TEST_F(DosFileTest, FailedWriteKeepsTheOldFileByteForByte) {
  std::string old;
  for (int i = 0; i < 200; ++i) old += "old line " + std::to_string(i) + "\r\n";
  // The old file ends with char 26, which a line reader would drop, so the check at the end
  // compares raw bytes.
  old += "\x1a";
  WriteFile("cat.vyd", old);

  Lines lines;
  for (int i = 0; i < 400; ++i) lines.push_back("new line " + std::to_string(i));
  // Half of what the lines take (each line plus CR LF).
  long long total = 0;
  for (const auto& l : lines) total += static_cast<long long>(l.size()) + 2;

  dos::TextWriter w;
  ASSERT_EQ(w.Create("CAT.VYD"), 0);
  // The budget is set once the writer is open, so the failure comes in the middle of the data. The
  // 400 lines take 5490 bytes with their ends, so 2745 get through and both early successes and
  // later failures occur.
  dos::InjectWriteFailureAfter(total / 2);
  int okLines = 0;
  for (const auto& l : lines)
    if (w.WriteLine(l)) ++okLines;
  EXPECT_GT(okLines, 0);
  EXPECT_LT(okLines, 400);
  EXPECT_TRUE(w.Failed());
  EXPECT_EQ(w.Error(), 101);
  EXPECT_FALSE(w.Write("x"));  // stays failed
  // Commit on a failed writer returns the first error, renames nothing and removes the temporary
  // file, as the listing and the old bytes show.
  EXPECT_EQ(w.Commit(), 101);
  EXPECT_EQ(Names(), (Lines{"cat.vyd"}));
  EXPECT_EQ(ReadFile("cat.vyd"), old);

  // The budget counts over all writers and stays spent until reset.
  EXPECT_EQ(WriteLines("OTHER.TXT", {"x"}), 101);
  EXPECT_EQ(Names(), (Lines{"cat.vyd"}));
  dos::InjectWriteFailureAfter(-1);
  EXPECT_EQ(WriteLines("OTHER.TXT", {"x"}), 0);
}

TEST_F(DosFileTest, WriteBudgetIsExact) {
  dos::InjectWriteFailureAfter(10);
  dos::TextWriter a, b;
  ASSERT_EQ(a.Create("A.TXT"), 0);
  ASSERT_EQ(b.Create("B.TXT"), 0);
  // Four characters and CR LF make 6 bytes, and the other writer's 4 bring the sum to exactly 10,
  // which still passes. The next byte fails in either writer, since the budget is common to both,
  // and then neither file may be committed although part of each was accepted.
  EXPECT_TRUE(a.WriteLine("1234"));  // 6 bytes
  EXPECT_TRUE(b.Write("abcd"));      // 10 bytes in all
  EXPECT_FALSE(b.Write("e"));
  EXPECT_FALSE(a.Write("5"));
  EXPECT_EQ(a.Commit(), 101);
  EXPECT_EQ(b.Commit(), 101);
  EXPECT_TRUE(Names().empty());
}

TEST_F(DosFileTest, CreateErrors) {
  fs::create_directory("ISDIR");
  WriteFile("plain", "x");
  dos::TextWriter w;
  EXPECT_EQ(w.Create("nodir\\X.TXT"), 3);
  EXPECT_EQ(w.Error(), 3);
  EXPECT_FALSE(w.IsOpen());
  // A plain file used as a directory counts as a path not found, the same as a directory that is
  // missing.
  EXPECT_EQ(w.Create("plain\\X.TXT"), 3);
  EXPECT_EQ(w.Create("isdir"), 5);
  EXPECT_FALSE(w.Write("x"));
  // None of the failed calls may leave a temporary file behind.
  EXPECT_EQ(Names(), (Lines{"ISDIR", "plain"}));
}

TEST_F(DosFileTest, ReadOnlyPlacesAreAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores permission bits";
  fs::create_directory("ro");
  WriteFile("ro/OLD.TXT", "old");
  WriteFile("LOCKED.TXT", "locked");
  chmod("LOCKED.TXT", 0444);
  chmod("ro", 0555);
  dos::TextWriter w;
  EXPECT_EQ(w.Create("ro\\NEW.TXT"), 5);
  EXPECT_EQ(w.Create("ro\\OLD.TXT"), 5);
  // Renaming over a file needs write permission on its directory only, so a read-only file in a
  // writable directory would be replaced without complaint. Create has to look at the target's own
  // permission to refuse it.
  EXPECT_EQ(w.Create("locked.txt"), 5);
  EXPECT_EQ(dos::Remove("ro\\OLD.TXT"), 5);
  // Write permission comes back so that the directory can be emptied when the test is cleaned up.
  chmod("ro", 0755);
  EXPECT_EQ(Names("ro"), (Lines{"OLD.TXT"}));
  EXPECT_EQ(ReadFile("LOCKED.TXT"), "locked");
}

TEST_F(DosFileTest, CommitThatCannotRenameRemovesTheTemp) {
  dos::TextWriter w;
  ASSERT_EQ(w.Create("TARGET"), 0);
  EXPECT_TRUE(w.WriteLine("x"));
  // Something else takes the name meanwhile: a directory that is not empty.
  fs::create_directories("TARGET/inside");
  // A file can't be renamed over a directory, so the failure shows only at the last step. Commit
  // must then remove the temporary file itself, because the writer is finished and the data has
  // nowhere to go.
  EXPECT_EQ(w.Commit(), 5);
  EXPECT_EQ(Names(), (Lines{"TARGET"}));
  EXPECT_TRUE(fs::is_directory("TARGET/inside"));
}

TEST_F(DosFileTest, PermissionsOfWrittenFiles) {
  // New files get 0666 less the umask: 022 gives 0644 and 027 gives 0640. The umask belongs to the
  // process, so the old one is put back before going on.
  mode_t oldMask = umask(022);
  EXPECT_EQ(WriteLines("NEW.TXT", {"x"}), 0);
  EXPECT_EQ(ModeOf("NEW.TXT"), 0644u);
  umask(027);
  EXPECT_EQ(WriteLines("NEW2.TXT", {"x"}), 0);
  EXPECT_EQ(ModeOf("NEW2.TXT"), 0640u);
  umask(oldMask);

  WriteFile("kept.txt", "x");
  chmod("kept.txt", 0604);
  EXPECT_EQ(WriteLines("KEPT.TXT", {"y"}), 0);
  // A replaced file is really a new one under the old name, so its permission bits have to be
  // carried over from the file it replaces.
  EXPECT_EQ(ModeOf("kept.txt"), 0604u);
}

// A saved file keeps the permission bits of the one it replaces, but never
// set-user-ID, set-group-ID or the sticky bit.
TEST_F(DosFileTest, SpecialModeBitsAreNeverCarriedOver) {
  for (mode_t mode : {04755, 02750, 01777, 06711}) {
    SCOPED_TRACE(mode);
    WriteFile("SPECIAL.VYD", "old");
    ASSERT_EQ(chmod("SPECIAL.VYD", mode), 0);
    // Some systems quietly drop these bits on chmod; then there is nothing to test.
    if ((ModeOf("SPECIAL.VYD") & 07000) == 0) GTEST_SKIP() << "special bits cannot be set here";
    EXPECT_EQ(WriteLines("special.vyd", {"new"}), 0);
    EXPECT_EQ(ModeOf("SPECIAL.VYD"), mode & 0777u);
    // The first copy creates the backup. The second replaces one that has the special bits set, so
    // both the source and the old target are tried as places they could leak from.
    EXPECT_EQ(dos::CopyFile("SPECIAL.VYD", "SPECIAL.VYB"), 0);
    ASSERT_EQ(chmod("SPECIAL.VYB", mode), 0);
    EXPECT_EQ(dos::CopyFile("SPECIAL.VYD", "SPECIAL.VYB"), 0);
    EXPECT_EQ(ModeOf("SPECIAL.VYB") & 07000u, 0u);
    fs::remove("SPECIAL.VYB");
  }
}

// A save interrupted by SIGTERM or SIGHUP leaves no temporary file behind.
TEST_F(DosFileTest, FatalSignalRemovesUnfinishedFiles) {
  WriteFile("CAT.VYD", "old\r\n");
  // Each signal is raised in a child, which it is meant to kill. Two writers are open, so cleaning
  // up only the latest temporary file would not pass. The child must die of the signal itself;
  // exit code 2 would mean it lived through it.
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(
        {
          platform::InstallFatalSignalHandlers(nullptr);
          dos::TextWriter a;
          dos::TextWriter b;
          if (a.Create("CAT.VYD") != 0 || b.Create("OTHER.VYD") != 0) std::exit(1);
          a.WriteLine("half written");
          raise(sig);
          std::exit(2);
        },
        ::testing::KilledBySignal(sig), "");
    EXPECT_EQ(Names(), (Lines{"CAT.VYD"}));
    EXPECT_EQ(ReadFile("CAT.VYD"), "old\r\n");
  }
}

TEST_F(DosFileTest, WritingThroughALinkReplacesTheLinkedFile) {
  fs::create_directory("real");
  WriteFile("real/CAT.VYD", "old");
  fs::create_symlink("real/CAT.VYD", "LINK.VYD");
  ASSERT_EQ(WriteLines("link.vyd", {"new"}), 0);
  // Renaming over the link's own name would turn it into an ordinary file and leave the linked
  // file with its old text. The link must therefore be followed before the target is chosen.
  EXPECT_TRUE(fs::is_symlink("LINK.VYD"));
  EXPECT_EQ(ReadFile("real/CAT.VYD"), "new\r\n");
  EXPECT_EQ(Names("real"), (Lines{"CAT.VYD"}));
}

TEST_F(DosFileTest, MatchPatternFollowsDos) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.VYD", "DEMO.VYD", true},    {"*.VYD", "demo.vyd", true},
      {"*.vyd", "Demo.Vyd", true},    {"*.VYD", "DEMO.VYB", false},
      {"*.VYD", "DEMO", false},       {"*.VYD", "DEMO.VYD.BAK", false},
      {"*.VYD", "a.b.VYD", true},     {"*", "DEMO.VYD", true},
      {"*", "README", true},          {"*.*", "README", true},
      {"*.*", "DEMO.VYD", true},      {"*.", "README", true},
      {"*.", "DEMO.VYD", false},      {"DEMO.*", "DEMO", true},
      {"DEMO.*", "DEMO.VYT", true},   {"DEMO.*", "DEMOS.VYT", false},
      {"D?MO.VYD", "DEMO.VYD", true}, {"D?MO.VYD", "DMO.VYD", false},
      {"VYSWP?.SWP", "VYSWP3.SWP", true}, {"VYSWP?.SWP", "VYSWP12.SWP", false},
      {"DEMO???.VYD", "DEMO.VYD", true},  // trailing ? may match nothing
      {"?.VY?", "A.VYD", true},       {"*.V*", "X.VYT", true},
      {"D*O.VYD", "DEMO.VYD", true},  {"D*X.VYD", "DEMO.VYD", false},
      {"DEMO.VYD", "demo.vyd", true}, {"DEMO.VYD", "DEMO.VYDX", false},
      {"DEMO", "DEMO", true},         {"DEMO", "DEMO.VYD", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dos::MatchPattern(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(DosFileTest, FindFilesByPattern) {
  fs::create_directories("db/Sub");
  for (const char* n : {"db/DEMO.VYD", "db/other.vyd", "db/readme", "db/x.vyt", "db/DEMO.VYB"})
    WriteFile(n, "x");
  fs::create_directory("db/OLD.VYD");  // a directory that matches too

  // Marks directories with a slash and sorts, so one list of strings checks names, kinds and
  // completeness together.
  auto find = [](const std::string& pattern) {
    std::vector<std::string> out;
    for (const auto& e : dos::FindFiles(pattern)) out.push_back(e.name + (e.directory ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(find("db\\*.VYD"), (Lines{"DEMO.VYD", "OLD.VYD/", "other.vyd"}));
  EXPECT_EQ(find("DB\\*.vyd"), (Lines{"DEMO.VYD", "OLD.VYD/", "other.vyd"}));
  EXPECT_EQ(find(".\\Db\\\\demo.*"), (Lines{"DEMO.VYB", "DEMO.VYD"}));
  EXPECT_EQ(find("db\\*"),
            (Lines{"DEMO.VYB", "DEMO.VYD", "OLD.VYD/", "Sub/", "other.vyd", "readme", "x.vyt"}));
  EXPECT_EQ(find("db\\*.*"), find("db\\*"));
  // A directory without a dot in its name fits "*." just as a file does.
  EXPECT_EQ(find("db\\*."), (Lines{"Sub/", "readme"}));
  EXPECT_EQ(find("db\\?.VYT"), (Lines{"x.vyt"}));
  EXPECT_EQ(find("*"), (Lines{"db/"}));
  EXPECT_EQ(find("C:db\\README"), (Lines{"readme"}));
  EXPECT_TRUE(find("db\\*.VYC").empty());
  EXPECT_TRUE(find("nodir\\*.VYD").empty());
  // A missing folder, or a file used as one, gives an empty result rather than an error.
  EXPECT_TRUE(find("db\\readme\\*").empty());

  // Order is the file system's: the same as a plain directory read.
  std::vector<std::string> all;
  for (const auto& e : dos::FindFiles("db\\*")) all.push_back(e.name);
  std::vector<std::string> listed;
  for (const auto& e : fs::directory_iterator("db")) listed.push_back(e.path().filename().string());
  // The C++ iterator leaves out "." and "..", so equal lists also prove that FindFiles does.
  EXPECT_EQ(all, listed);
}

TEST_F(DosFileTest, RemoveAndRename) {
  fs::create_directory("dir");
  WriteFile("a.txt", "A");
  WriteFile("B.TXT", "B");

  EXPECT_EQ(dos::Remove("NOFILE.TXT"), 2);
  EXPECT_EQ(dos::Remove("nodir\\A.TXT"), 3);
  EXPECT_EQ(dos::Remove("dir"), 5);
  EXPECT_EQ(dos::Rename("NOFILE.TXT", "C.TXT"), 2);
  EXPECT_EQ(dos::Rename("nodir\\A.TXT", "C.TXT"), 3);
  EXPECT_EQ(dos::Rename("A.TXT", "nodir\\C.TXT"), 3);
  // The plain POSIX rename would silently replace the target, so an existing one has to be looked
  // for first.
  EXPECT_EQ(dos::Rename("A.TXT", "b.txt"), 5);  // the target exists
  // Both spellings resolve to the stored a.txt, so a change of letter case alone is refused as
  // well.
  EXPECT_EQ(dos::Rename("A.TXT", "a.TXT"), 5);  // so does any spelling of itself
  EXPECT_EQ(Names(), (Lines{"B.TXT", "a.txt", "dir"}));
  EXPECT_EQ(ReadFile("B.TXT"), "B");

  EXPECT_EQ(dos::Rename("A.TXT", "DIR\\c.txt"), 0);
  EXPECT_EQ(Names("dir"), (Lines{"C.TXT"}));
  EXPECT_EQ(ReadFile("dir/C.TXT"), "A");
  EXPECT_EQ(dos::Remove("Dir\\C.txt"), 0);
  EXPECT_EQ(dos::Remove("b.txt"), 0);
  EXPECT_EQ(Names(), (Lines{"dir"}));
  EXPECT_TRUE(Names("dir").empty());
}

TEST_F(DosFileTest, CopyFileIsBinaryExactAndSafe) {
  // 76,800 bytes in which every byte value occurs. Copying it as text would stop at the first char
  // 26 or alter line ends.
  std::string bytes;
  for (int round = 0; round < 300; ++round)
    for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>(c));
  WriteFile("src.bin", bytes);
  EXPECT_EQ(dos::CopyFile("SRC.BIN", "copy.bin"), 0);
  EXPECT_EQ(ReadFile("COPY.BIN"), bytes);

  WriteFile("backup.vyb", "previous backup");
  // The copy spends the same budget as the writers and breaks off after 1000 of the 76,800 bytes.
  // The old backup must outlast that, so the copy can't write into it directly.
  dos::InjectWriteFailureAfter(1000);
  EXPECT_EQ(dos::CopyFile("src.bin", "BACKUP.VYB"), 101);
  dos::InjectWriteFailureAfter(-1);
  EXPECT_EQ(ReadFile("backup.vyb"), "previous backup");
  EXPECT_EQ(Names(), (Lines{"COPY.BIN", "backup.vyb", "src.bin"}));

  EXPECT_EQ(dos::CopyFile("NOFILE", "X"), 2);
  EXPECT_EQ(dos::CopyFile("nodir\\X", "X"), 3);
  EXPECT_EQ(dos::CopyFile("src.bin", "nodir\\X"), 3);
  EXPECT_EQ(Names(), (Lines{"COPY.BIN", "backup.vyb", "src.bin"}));
}

// The backup of a save: the catalog's own file under the second name where
// that gives what a copy would, a copy wherever it would not. Either way the
// save that follows leaves the backup with the old bytes.
TEST_F(DosFileTest, KeepFileAsLinksOnlyWhereACopyWouldBeTheSame) {
  const struct {
    const char* what;
    void (*setUp)();
    // True where the backup must be the same file under a second name, false where it must be a
    // separate copy.
    bool linked;
  } cases[] = {
      {"a catalog of the user's own", [] {}, true},
      {"over an old backup", [] { WriteFile("CAT.VYB", "older\r\n"); }, true},
      {"a catalog with a second name elsewhere", [] { ASSERT_EQ(link("CAT.VYD", "OTHER.VYD"), 0); }, false},
      {"a catalog kept elsewhere and linked in",
       [] {
         ASSERT_EQ(rename("CAT.VYD", "KEPT.VYD"), 0);
         ASSERT_EQ(symlink("KEPT.VYD", "CAT.VYD"), 0);
       },
       false},
      {"a catalog with the set-group-ID bit", [] { ASSERT_EQ(chmod("CAT.VYD", 02644), 0); }, false},
      {"an old backup that is a link",
       [] {
         WriteFile("ELSEWHERE.VYB", "older\r\n");
         ASSERT_EQ(symlink("ELSEWHERE.VYB", "CAT.VYB"), 0);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from an empty directory, so links and modes set up for one can't reach the
    // next.
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    WriteFile("CAT.VYD", "old catalog\r\n");
    c.setUp();
    ASSERT_EQ(dos::KeepFileAs("CAT.VYD", "CAT.VYB"), 0);
    struct stat catalog {};
    ASSERT_EQ(stat("CAT.VYD", &catalog), 0);
    struct stat backup {};
    ASSERT_EQ(stat("CAT.VYB", &backup), 0);
    // Two names with the same inode number are one file, which is how a hard link is told from a
    // copy.
    EXPECT_EQ(backup.st_ino == catalog.st_ino, c.linked);
    // A hard link shares its mode with the original and would keep the set-group-ID bit, which a
    // copy drops; that is why the case with 02644 has to copy.
    EXPECT_EQ(backup.st_mode & 07000, 0u);
    // A linked backup keeps the old bytes only because a save puts a new file under the catalog's
    // name. Writing into the existing file would change the backup along with it.
    ASSERT_EQ(WriteLines("CAT.VYD", {"new catalog"}), 0);
    EXPECT_EQ(ReadFile("CAT.VYD"), "new catalog\r\n");
    EXPECT_EQ(ReadFile("CAT.VYB"), "old catalog\r\n");
    for (const auto& e : fs::directory_iterator("."))
      EXPECT_NE(e.path().filename().string().rfind(dos::kTempPrefix, 0), 0u) << e.path();
  }
}

// Where the old backup may not be replaced, it stays and the answer is the
// copy's; a missing catalog is the copy's error too.
TEST_F(DosFileTest, KeepFileAsFailsAsACopyWould) {
  WriteFile("CAT.VYD", "catalog\r\n");
  fs::create_directory("DIR.VYB");
  // The result is compared with CopyFile's own, so the two must agree whatever the code is; the
  // line after it rules out that both simply succeed.
  EXPECT_EQ(dos::KeepFileAs("CAT.VYD", "DIR.VYB"), dos::CopyFile("CAT.VYD", "DIR.VYB"));
  EXPECT_NE(dos::KeepFileAs("CAT.VYD", "DIR.VYB"), 0);
  EXPECT_TRUE(fs::is_directory("DIR.VYB"));
  EXPECT_EQ(dos::KeepFileAs("NONE.VYD", "NONE.VYB"), dos::CopyFile("NONE.VYD", "NONE.VYB"));
  EXPECT_NE(dos::KeepFileAs("NONE.VYD", "NONE.VYB"), 0);
  WriteFile("CAT.VYB", "older\r\n");
  ASSERT_EQ(chmod("CAT.VYB", 0444), 0);
  if (access("CAT.VYB", W_OK) != 0) {  // not for root, who may write anything
    // A read-only backup in a writable directory could still be swapped by linking and renaming,
    // so its own permission must be respected here just as in a copy.
    EXPECT_EQ(dos::KeepFileAs("CAT.VYD", "CAT.VYB"), dos::kAccessDenied);
    EXPECT_EQ(ReadFile("CAT.VYB"), "older\r\n");
  }
  // Neither a temporary file nor a NONE.VYB may remain from the failed attempts.
  EXPECT_EQ(Names(), (Lines{"CAT.VYB", "CAT.VYD", "DIR.VYB"}));
}

TEST_F(DosFileTest, FileTimeAndCurrentDirectory) {
  WriteFile("stamp.vyd", "x");
  const long long when = 819541800;  // December 21, 1995, around half past ten UTC
  struct timeval tv[2] = {{static_cast<time_t>(when), 0}, {static_cast<time_t>(when), 0}};
  ASSERT_EQ(utimes("stamp.vyd", tv), 0);
  platform::DateTime t;
  ASSERT_TRUE(dos::FileTime("STAMP.VYD", t));
  EXPECT_EQ(t, platform::FromUnixTime(when));
  // The date is ten days from the end of the year, so the year holds in any time zone even though
  // the hour and day may not.
  EXPECT_EQ(t.year, 1995);
  EXPECT_FALSE(dos::FileTime("NOFILE.VYD", t));

  EXPECT_EQ(fs::path(dos::CurrentDirectory()), fs::current_path());
  // Compares the directories themselves, since the scratch path may be spelled through a link.
  EXPECT_TRUE(fs::equivalent(dos::CurrentDirectory(), dir_));
}

}  // namespace

namespace {

// The id of a process that has ended (and been reaped).
pid_t EndedProcess() {
  pid_t pid = fork();
  // _exit leaves at once, without running the exit handlers or flushing the output buffers
  // inherited from the test runner.
  if (pid == 0) _exit(0);
  int status = 0;
  // Until it is waited for, an ended child keeps its process id and would still look alive to a
  // check by id.
  waitpid(pid, &status, 0);
  return pid;
}

class StaleTempFileTest : public vytest::TempDirTest {};

// Only the temporary files of saves whose process is gone are removed: not a
// running save's, not one without a process id, not a link, not another file.
TEST_F(StaleTempFileTest, OnlyFilesOfEndedSavesAreRemoved) {
  const std::string dead = std::to_string(EndedProcess());
  const std::string alive = std::to_string(getpid());
  fs::create_directory("sub");
  // The pattern is the prefix, a process id, a dash and six characters. Of the files in this
  // folder only this one has all of that, an ended process and a regular file; the others each
  // miss one condition, such as "toolong7" with its eight characters.
  WriteFile("sub/.VYTMP-" + dead + "-a1B2c3", "half a catalog");
  WriteFile("sub/.VYTMP-" + alive + "-d4E5f6", "a save going on");
  WriteFile("sub/.VYTMP-Xy12Z9", "no process id");
  WriteFile("sub/.VYTMP-" + dead + "-toolong7", "not our pattern");
  WriteFile("sub/CAT.VYD", "the catalog");
  fs::create_symlink("CAT.VYD", "sub/.VYTMP-" + dead + "-link01");

  // The result is the number of files removed, and the folder is found whatever its case.
  EXPECT_EQ(platform::dos::RemoveStaleTempFiles("SUB"), 1);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("sub")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".VYTMP-" + alive + "-d4E5f6",
                                             ".VYTMP-" + dead + "-link01",
                                             ".VYTMP-" + dead + "-toolong7", ".VYTMP-Xy12Z9",
                                             "CAT.VYD"}));
  EXPECT_EQ(ReadFile("sub/CAT.VYD"), "the catalog");

  // The current folder by an empty name; a missing folder is no error.
  WriteFile(".VYTMP-" + dead + "-g7H8i9", "x");
  EXPECT_EQ(platform::dos::RemoveStaleTempFiles(""), 1);
  EXPECT_EQ(platform::dos::RemoveStaleTempFiles("NOSUCH"), 0);
}

}  // namespace

namespace {

// What another process wrote in a mark is read without trusting it: a process
// id that is not one reads as 0, and the "since" text is cut to a box's width.
TEST(InUseMarkTextTest, TheProcessAndSinceAreReadWithoutTrustingThem) {
  // The first line must be a positive number and nothing else: "-5", "12ab" and one too large for
  // a long give 0. The second line is still read when the first is bad, and both may lack their
  // line end.
  struct {
    std::string text;
    long pid;
    std::string since;
  } cases[] = {
      {"1234\r\nDecember 25, 2026 09:30\r\n", 1234, "December 25, 2026 09:30"},
      {"1234\r\nno end", 1234, "no end"},
      {"1234", 1234, ""},
      {"", 0, ""},
      {"-5\r\nx\r\n", 0, "x"},
      {"12ab\r\n\r\n", 0, ""},
      {"99999999999999999999\r\nx\r\n", 0, "x"},
      {"7\r\n" + std::string(100, 'y') + "\r\n", 7, std::string(platform::dos::kMarkSinceLength, 'y')},
  };
  for (const auto& c : cases) {
    // Both results start with values that no row expects, so the call has to set them even for an
    // empty text.
    long pid = -1;
    std::string since = "old";
    platform::dos::ReadMarkText(c.text, pid, since);
    EXPECT_EQ(pid, c.pid) << c.text;
    EXPECT_EQ(since, c.since) << c.text;
  }
}

}  // namespace
