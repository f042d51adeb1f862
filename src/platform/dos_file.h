// DOS file services over the Unix file system. Names are built as DOS builds
// them ("dir\BASE.EXT"); backslashes map to slashes, an existing file is found
// whatever the case of its name, new files get upper-case names. Failures carry
// DOS error codes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/fixed_string.h"
#include "platform/line_end.h"

namespace platform::dos {

enum ErrorCode : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kNotEnoughMemory = 8,
  kInvalidFormat = 11,    // a file the program cannot make sense of
  kDiskReadError = 100,   // read failed or went past the end
  kDiskWriteError = 101,  // write failed (disk full)
};

// "file not found", "path not found", "access denied", ...
std::string ErrorText(int code);
// DOS error code for an errno value.
int FromErrno(int err);

// The host path for a DOS name: "\" becomes "/", a drive prefix ("C:") is
// dropped, every existing component is matched without regard to case, and a
// last component that does not exist yet is upper-cased.
std::string HostPath(const std::string& dosPath);

bool Exists(const std::string& dosPath);          // an ordinary file, as TextReader opens it
// Anything under that name: a file, a folder, a link (one that leads nowhere
// too). A name the program makes for a file of its own must not be taken.
bool NameTaken(const std::string& dosPath);
bool DirectoryExists(const std::string& dosPath);
int Remove(const std::string& dosPath);            // DOS error code, 0 on success
int Rename(const std::string& from, const std::string& to);
// Through a safe write; the copy takes the original's permission bits and
// group.
enum class CopyMode { kReplace, kNewFileOnly };
int CopyFile(const std::string& from, const std::string& to, CopyMode mode = CopyMode::kReplace);
// The file kept under the second name as well, for a file that a safe write
// is about to replace under its own name (nothing ever writes into a file in
// place): a second link to the same bytes where that is exactly what a copy
// would give (the user's own ordinary file with no other name and no set-ID
// or sticky bits, an old file under the new name of the user's own, one file
// system), and a copy as CopyFile makes it otherwise.
int KeepFileAs(const std::string& from, const std::string& to);
// Whether a file of that name may be written: kOk, or kAccessDenied when the
// name is a link or another user's file in a sticky folder others write to
// and following or replacing it could reach another user's file (the rule
// the kernel keeps for links in such folders, kept here whatever the
// system's setting).
int WriteTargetCheck(const std::string& dosPath);
// The file's modification time in local time; false when it does not exist.
bool FileTime(const std::string& dosPath, DateTime& out);
// The full path of the current directory.
std::string CurrentDirectory();
// A file name in a directory as the program builds it, dir + "\" + name. An
// empty directory (a configuration line left empty) is the current one, so the
// name never lands at the root.
std::string PathIn(const std::string& dir, const std::string& name);

struct DirEntry {
  std::string name;  // as stored on disk
  bool directory = false;
};
// Entries matching a DOS pattern such as "dir\*.VYD" (* and ? in the last
// component, compared without regard to case), in the order the file system
// gives them. A missing directory gives nothing.
std::vector<DirEntry> FindFiles(const std::string& dosPattern);
// DOS wildcard match of one name, case-insensitive.
bool MatchPattern(const std::string& pattern, const std::string& name);

// A text file read line by line, in large blocks. Lines end in CR LF or LF;
// a character 26 ends the file. Only an ordinary file is opened: a folder is
// "access denied", and a FIFO, a socket, a device or a file the kernel makes
// up as it is read (/proc, /sys) is refused like a missing file, so no open
// or read ever waits for a writer that never comes or reads without end. A
// file is read up to the size it has when its reading begins, never further.
class TextReader {
 public:
  static constexpr size_t kNoLimit = static_cast<size_t>(-1);
  // The program's own readers hold a line in a string of 255, as the DOS
  // program did: a longer line gives its first 255 characters and the rest is
  // skipped without ever being held.
  static constexpr size_t kDosLine = 255;

  explicit TextReader(size_t maxLine = kNoLimit) : maxLine_(maxLine) {}
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  int Open(const std::string& dosPath);  // 0 or a DOS error code
  // Reads the given bytes as the file; they must outlive the reading.
  void OpenBytes(std::string_view bytes);
  bool IsOpen() const { return fd_ >= 0 || memory_; }
  // The next line without its end; false (and the line empty) at the end.
  bool ReadLine(std::string& line);
  // The same without a copy: the view holds until the next read or Close.
  // Nearly every line ends with LF inside the block at hand: it is handed out
  // at once, by the same rules as a line that runs across blocks.
  bool ReadLine(std::string_view& line) {
    if (!eof_ && pos_ < end_) {
      const char* p = data_ + pos_;
      const char* t = FindLineEnd(p, end_ - pos_);
      if (t && *t == '\n') {
        size_t length = static_cast<size_t>(t - p);
        pos_ += length + 1;
        if (length <= maxLine_) {
          if (length > 0 && p[length - 1] == '\r') --length;
        } else {
          length = maxLine_;
        }
        line = std::string_view(p, length);
        ++lines_;
        return true;
      }
    }
    return ReadLineAcrossBlocks(line);
  }
  bool AtEof();
  // The bytes handed out so far, line ends included: where the next line
  // starts, from where the reading began.
  size_t Offset() const { return base_ + pos_; }
  size_t MaxLine() const { return maxLine_; }
  // The size of the plain file this reads when nothing has been read from
  // it yet; false for anything else (bytes, a read begun, not a file).
  bool UnreadFileSize(size_t& size);
  // Reads the same file as `file` (which must stay open meanwhile, its size
  // taken) from `offset` on, in blocks of blockBytes, by the same rules and
  // up to the same end, whatever `file` reads meanwhile: a part of a large
  // file read on a processor of its own. The file's first line here is what
  // is left of the line the offset falls in.
  void OpenPartOf(const TextReader& file, size_t offset, size_t blockBytes);
  // A part read no further than `end` of the file: a line it cuts ends there.
  void EndAt(size_t end) {
    if (part_ && static_cast<long long>(end) < limit_) limit_ = static_cast<long long>(end);
  }
  // 100 once a read failed (the lines before it were delivered), also for a
  // file that gives more bytes than its size says; else 0.
  int Error() const { return error_; }
  // Lines delivered so far: the number of the line last read.
  long LineNumber() const { return lines_; }

  // Asked before the reading begins: whatever changes the file from then on
  // shows in ChangedWhileRead. A file changed a moment before is given that
  // moment to pass (a few milliseconds at most), since a change within the
  // same tick of the clock the file system dates changes by would leave its
  // times as they were.
  void WatchForChanges() { watch_ = true; }
  // Whether the file's size, modification or change time is no longer what
  // it was when the reading began: another program wrote to it meanwhile,
  // and the lines read may mix two versions. False for bytes and before a
  // read.
  bool ChangedWhileRead() const;
  // Starts reading again from the beginning, as just opened (still watched
  // for changes when it was).
  void Restart();
  // Called before each block is read from the file (not for bytes), on the
  // thread that reads: a long line or a long step still lets the caller
  // answer now and then.
  void OnEachBlock(std::function<void()> hook) { blockHook_ = std::move(hook); }
  void Close();

 private:
  bool Refill();
  bool Settle();
  void SkipHole();
  bool ReadLineAcrossBlocks(std::string_view& line);
  const char* data_ = nullptr;  // the block being read: buf_ or the caller's bytes
  size_t pos_ = 0, end_ = 0;
  size_t base_ = 0;       // bytes before this block, from where the reading began
  long long start_ = 0;   // where in the file the reading began
  long long next_ = 0;    // where the next block is read
  long long limit_ = -1;  // where the file ends for this reading; -1 until settled
  bool part_ = false;     // a part read beside another reader
  bool ownsFd_ = true;
  bool begun_ = false;    // a block has been asked for
  bool watch_ = false;
  bool settled_ = false;  // the size and the stamp are taken
  int64_t stampSize_ = 0, stampModifiedNs_ = 0, stampChangedNs_ = 0;
  std::string buf_;
  std::string spill_;  // a line that runs across blocks, cut to maxLine_
  size_t maxLine_;
  int fd_ = -1;
  bool memory_ = false;
  bool eof_ = false;
  int error_ = 0;
  long lines_ = 0;
  std::function<void()> blockHook_;
};

// A text file written safely: bytes go to a temporary file in the target's
// directory, which replaces the target only when every byte is written and
// flushed. Until then, and after any failure, the target stays as it was.
// Output is gathered in large blocks, so a file costs a few system calls.
class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();  // abandons an uncommitted file
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // 0 or a DOS error code. A name that is a link is followed only where
  // WriteTargetCheck allows it.
  int Create(const std::string& dosPath);
  // For a file of the program's own (a recovery copy): never through a link,
  // never over another user's file, always readable by this user alone.
  int CreatePrivate(const std::string& dosPath);
  // The new file's permission bits (set-ID and sticky bits never) and group.
  void TakeModesOf(unsigned mode, unsigned group);
  bool IsOpen() const { return fd_ >= 0; }
  bool Write(std::string_view text);      // false once any write failed
  bool WriteLine(std::string_view line);  // text + CR LF
  template <int N>
  bool Write(const FixedString<N>& text) {
    return Write(text.view());
  }
  template <int N>
  bool WriteLine(const FixedString<N>& line) {
    return WriteLine(line.view());
  }
  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }
  // Flush, close and rename over the target; 0 or a DOS error code. On a
  // failure the temporary file is removed and the target left whole.
  // With `keepLocked`, the new file is locked before it takes its name and
  // stays held there (a recovery copy, the catalog in use): no other program
  // ever sees it free while this one runs.
  int Commit(FileLock* keepLocked = nullptr);
  // The same for a file that must not exist yet: when the target has come
  // meanwhile, nothing replaces it and the result is "access denied".
  int CommitNew(FileLock* keepLocked = nullptr);
  // Drops the temporary file; the target is untouched.
  void Abandon();
  const std::string& TargetHostPath() const { return target_; }

 private:
  bool FlushBuffer();
  int Open(const std::string& dosPath, bool ownFile);
  int Finish(bool replace, FileLock* keepLocked);
  int fd_ = -1;
  int pendingSlot_ = -1;
  std::string buf_;
  std::string target_, temp_;
  int error_ = 0;
  long long written_ = 0, writebackFrom_ = 0;  // bytes in the file; where writeback last began
};

// Removes the temporary files of writers that have not finished. Safe inside
// a signal handler: an interrupted save leaves nothing behind.
void RemoveUnfinishedFiles();
// What tells one version of a file from another: which file it is, its size
// and its last change. Two stamps of the same file differ once anything
// replaced or changed it.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& dosPath);

// A mark that a file is in use by this process: a small file of the program's
// own beside it (never followed through a link), held by a lock that dies
// with the process, so a mark a killed program left is taken over silently.
class InUseMark {
 public:
  InUseMark() = default;
  InUseMark(InUseMark&& other) noexcept;
  InUseMark& operator=(InUseMark&& other) noexcept;
  InUseMark(const InUseMark&) = delete;
  InUseMark& operator=(const InUseMark&) = delete;
  ~InUseMark() { Release(); }

  // Marks the file at markDosPath with this process and `since`. False when a
  // running process holds it: then heldBy and heldSince tell which and since
  // when (as that process wrote it).
  bool Take(const std::string& markDosPath, const std::string& since, long& heldBy,
            std::string& heldSince);
  // The marked file itself held as well, so that another name of it (a link
  // in another folder) is seen in use too. False when another running process
  // holds it: then heldBy tells which (0 when that cannot be told).
  bool TakeFile(const std::string& fileDosPath, long& heldBy);
  // After a save the name holds a new file: this is where its lock goes.
  FileLock& FileHeld() { return file_; }
  // Whether the file held is the one the name leads to.
  bool HoldsFile(const std::string& fileDosPath) const { return file_.IsSameFileAs(fileDosPath); }
  // The mark removed and its locks given up.
  void Release();
  bool Held() const { return fd_ >= 0; }
  // The host path of the mark held, empty when none.
  const std::string& HostPath() const { return host_; }

 private:
  int fd_ = -1;
  int slot_ = -1;  // where an end by signal finds the mark to remove
  std::string host_;
  FileLock file_;
};

// A mark's text as another process wrote it: its process id on the first
// line (0 when that is not one), since when on the second (cut to a length a
// box shows).
inline constexpr size_t kMarkSinceLength = 40;
void ReadMarkText(std::string_view text, long& pid, std::string& since);

// The temporary files of saves whose process no longer runs (a save killed
// half-way) in a folder ("" for the current one): only this user's ordinary
// files are removed. Returns how many.
int RemoveStaleTempFiles(const std::string& dosDir);
// What every temporary file of a save starts with, then "<pid>-" and six
// characters of its own.
inline constexpr const char* kTempPrefix = ".VYTMP-";

// Test hook: every write after this many more bytes (in all writers) fails as
// a full disk would; a negative value switches it off.
void InjectWriteFailureAfter(long long bytes);
// Test hooks for the readers of files: after this many more bytes read (by
// all of them) every read fails as a damaged disk's would; or, once, `event`
// runs there before the next read, as another program writing to the file
// meanwhile would. A negative count switches the hook off.
void InjectReadFailureAfter(long long bytes);
void InjectReadEventAfter(long long bytes, std::function<void()> event);

}  // namespace platform::dos
