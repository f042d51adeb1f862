// DOS file services over the Unix file system. Names are built as DOS builds
// them ("dir\BASE.EXT"); backslashes map to slashes, an existing file is found
// whatever the case of its name, new files get upper-case names. Failures carry
// DOS error codes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace platform::dos {

enum ErrorCode : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kNotEnoughMemory = 8,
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

bool Exists(const std::string& dosPath);          // an ordinary file
bool DirectoryExists(const std::string& dosPath);
int Remove(const std::string& dosPath);            // DOS error code, 0 on success
int Rename(const std::string& from, const std::string& to);
int CopyFile(const std::string& from, const std::string& to);  // through a safe write
// The file's modification time in local time; false when it does not exist.
bool FileTime(const std::string& dosPath, DateTime& out);
// The full path of the current directory.
std::string CurrentDirectory();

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

// A text file read line by line. Lines end in CR LF or LF; a character 26
// ends the file.
class TextReader {
 public:
  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  int Open(const std::string& dosPath);  // 0 or a DOS error code
  bool IsOpen() const { return f_ != nullptr; }
  // The next line without its end; false (and the line empty) at the end.
  bool ReadLine(std::string& line);
  bool AtEof();
  // 100 once a read failed (the lines before it were delivered), else 0.
  int Error() const { return error_; }
  void Close();

 private:
  std::FILE* f_ = nullptr;
  bool eof_ = false;
  int error_ = 0;
};

// A text file written safely: bytes go to a temporary file in the target's
// directory, which replaces the target only when every byte is written and
// flushed. Until then, and after any failure, the target stays as it was.
class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();  // abandons an uncommitted file
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  int Create(const std::string& dosPath);  // 0 or a DOS error code
  bool IsOpen() const { return f_ != nullptr; }
  bool Write(const std::string& text);      // false once any write failed
  bool WriteLine(const std::string& line);  // text + CR LF
  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }
  // Flush, close and rename over the target; 0 or a DOS error code. On a
  // failure the temporary file is removed and the target left whole.
  int Commit();
  // Drops the temporary file; the target is untouched.
  void Abandon();
  const std::string& TargetHostPath() const { return target_; }

 private:
  std::FILE* f_ = nullptr;
  std::string target_, temp_;
  int error_ = 0;
};

// Test hook: every write after this many more bytes (in all writers) fails as
// a full disk would; a negative value switches it off.
void InjectWriteFailureAfter(long long bytes);

}  // namespace platform::dos
