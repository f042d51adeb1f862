/*
 * Turns a catalog or a mix tape into a web page or a PDF label in one batch run and answers with
 * an exit code. The three commands take the same path: set up the machine and configuration, work
 * out the input and output names, read the input, and write only once the read has proved
 * complete. The page export streams from reader to target, while the two labels are first rendered
 * to a PDF held in memory. The CD insert is rendered from inside the catalog read, through a
 * progress object that the reader calls after each artist.
 */
#include "app/publish_commands.h"

#include <memory>
#include <optional>
#include <vector>

#include "app/batch_run.h"
#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "config/config_file.h"
#include "config/program_config.h"
#include "mixtape/mix_file.h"
#include "mixtape/mix_tape.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/terminal.h"
#include "print/catalog_page.h"
#include "print/labels.h"
#include "print/paper.h"
#include "print/pdf_label.h"
#include "reports/catalog_report.h"

namespace app {

namespace {

namespace dos = platform::dos;

void Say(std::FILE* err, const std::string& text) { SayTo(err, text); }

// The name as the program shows a catalog's: its base, cut to 8, in capitals.
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Cuts at the first dot, so "music/rock.old.vyd" gives "rock" before the report rule is applied.
  // With no dot, find gives npos and substr keeps the whole name.
  return reports::ReportBaseName(base.substr(0, base.find('.')));
}

// The catalog file's last change, as the program dates a catalog it opens.
std::string CatalogDate(const std::string& path) {
  platform::DateTime stamp;
  // A file whose time cannot be read is dated today rather than failing the export.
  if (!dos::FileTime(path, stamp)) stamp = platform::Today();
  return platform::FormatDate(stamp);
}

// Compares names without regard to trailing spaces or the case of a to z: "Abba  " equals "ABBA".
// Leading spaces count, and bytes outside a to z, such as accented letters in code page 437, must
// match exactly.
bool SameText(std::string_view a, std::string_view b) {
  auto trim = [](std::string_view s) {
    size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
  };
  a = trim(a);
  b = trim(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// Callers ask only after ruling out kComplete, so the text after the switch is in practice the one
// for kNoMemory.
std::string ReadEndText(const std::string& path, const catalog::ReadResult& r) {
  switch (r.end) {
    case catalog::ReadEnd::kFormatError:
      return path + " line " + std::to_string(r.line) + ": Error in Input File Format.";
    case catalog::ReadEnd::kReadError: return path + ": " + dos::ErrorText(dos::kDiskReadError) + ".";
    case catalog::ReadEnd::kFileChanged: return path + " was written to while it was read: try again.";
    case catalog::ReadEnd::kNoMemory:
    case catalog::ReadEnd::kComplete: break;
  }
  return path + ": Not Enough Memory: give more with --heap=N.";
}

// Returns the exit code 1 itself, so a command can tell the failure and leave in one statement.
int WriteFailed(std::FILE* err, const std::string& path, int code) {
  Say(err, "cannot write " + dos::HostPath(path) + ": " + dos::ErrorText(code) + "; nothing was written");
  return 1;
}

// The command line's text (UTF-8) in code page 437, as the catalog holds its
// names; a character code page 437 lacks, or a broken byte, stays as a byte
// that matches nothing.
std::string Cp437OfArgument(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte's top bits give the sequence length; 0 marks a byte that cannot start one,
    // such as a stray continuation byte. For C3 A9, C3 >> 5 is 6, so the length is 2; the lead
    // gives 3, and (3 << 6) | 29 hex makes E9 hex, the letter é.
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    bool whole = length > 0 && i + static_cast<size_t>(length) <= utf8.size();
    for (int k = 1; whole && k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      whole = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    int code = !whole ? -1 : cp < 0x80 ? static_cast<int>(cp) : platform::UnicodeToCp437(cp);
    out.push_back(code < 0 ? '\0' : static_cast<char>(code));
    // After a broken sequence only one byte is passed over, so a good character right behind it is
    // still read.
    i += whole ? static_cast<size_t>(length) : 1;
  }
  return out;
}

// Looks for the release while the catalog streams by; the insert is laid out
// while the artist's releases are in memory.
class FindRelease : public catalog::ReadProgress {
 public:
  FindRelease(const std::string& artist, const std::string& release) : artist_(artist), release_(release) {}
  void ArtistDone(catalog::ArtistRec& artist) override {
    // The first match wins: once a PDF exists, later artists are passed over. An artist of the
    // right name without the release does not end the search, so a second entry of that name is
    // looked at too.
    if (pdf_ || !SameText(artist.name.view(), artist_)) return;
    for (const catalog::ReleaseRec* r = artist.firstRelease; r; r = r->next) {
      if (!SameText(r->title.view(), release_)) continue;
      print::TextMeasure measure;
      // Must be rendered here: the reader may free this artist as soon as the call returns, so no
      // pointer to the artist or release may be kept.
      pdf_ = print::RenderPdf(print::CdInsertPage(artist, *r, print::LabelPaper(), measure));
      return;
    }
  }
  // False makes ReadCatalog free each artist once the next one is made, and keeps it from reading
  // the file in parts, which needs all artists kept.
  bool KeepsArtists() const override { return false; }
  const std::optional<std::string>& Pdf() const { return pdf_; }

 private:
  std::string artist_, release_;
  // Stays without a value until a release matches; that is how PrintCdInsert tells "not found".
  std::optional<std::string> pdf_;
};

}  // namespace

std::string WithDefaultExtension(const std::string& name, const std::string& ext) {
  size_t slash = name.find_last_of("/\\");
  // The search starts after the last slash, so a dot in a folder name does not count:
  // "my.music/rock" becomes "my.music/rock.VYD".
  size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
  return dot == std::string::npos ? name + ext : name;
}

std::string WithExtension(const std::string& name, const std::string& ext) {
  size_t slash = name.find_last_of("/\\");
  // Everything from the first dot of the last part goes: "rock.old.vyd" with ".PDF" becomes
  // "rock.PDF".
  size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

int ExportHtml(const std::string& configName, const std::string& catalogName,
               const std::string& output, int64_t heapBytes, std::FILE* err) {
  // Declared first so that it is destroyed last, after the reader and whatever else the command
  // holds.
  BatchMachine machine(heapBytes);
  ReadBatchConfiguration(configName, err);
  const std::string path = WithDefaultExtension(catalogName, ".VYD");
  const std::string target = output.empty() ? WithExtension(path, ".HTML") : output;

  dos::TextReader in(dos::TextReader::kDosLine);
  if (int e = in.Open(path); e != dos::kOk) {
    Say(err, "cannot open " + path + ": " + dos::ErrorText(e));
    return 1;
  }
  print::StreamOutcome r = print::ExportCatalogPage(in, config::Config().styleCount, target, BaseName(path),
                                                    CatalogDate(path));
  // The read is judged before the write, so a damaged catalog is reported as such and not as a
  // failure of the target.
  if (r.read.end != catalog::ReadEnd::kComplete) {
    Say(err, ReadEndText(path, r.read) + " Nothing was written.");
    return 1;
  }
  if (r.writeError != 0) return WriteFailed(err, target, r.writeError);
  return 0;
}

int PrintCdInsert(const std::string& configName, const std::string& catalogName,
                  const std::string& artist, const std::string& release, const std::string& output,
                  int64_t heapBytes, std::FILE* err) {
  BatchMachine machine(heapBytes);
  ReadBatchConfiguration(configName, err);
  const std::string path = WithDefaultExtension(catalogName, ".VYD");
  const std::string target = output.empty() ? WithExtension(path, ".PDF") : output;

  dos::TextReader in(dos::TextReader::kDosLine);
  if (int e = in.Open(path); e != dos::kOk) {
    Say(err, "cannot open " + path + ": " + dos::ErrorText(e));
    return 1;
  }
  catalog::ArtistRec* first = nullptr;
  // The names are converted for comparing with the catalog's bytes; the message below still shows
  // them as they were typed.
  FindRelease find(Cp437OfArgument(artist), Cp437OfArgument(release));
  catalog::ReadResult r = catalog::ReadCatalog(in, config::Config().styleCount, first, find);
  // Since artists are not kept, `first` ends on the last one read, and only that one is left to
  // free. The PDF is a string of its own inside `find`, so it outlives the records.
  catalog::FreeCatalog(first);
  // A file that is not read whole is refused as every reader refuses it,
  // also when the release was met before the fault (or in it).
  if (r.end != catalog::ReadEnd::kComplete) {
    Say(err, ReadEndText(path, r) + " Nothing was written.");
    return 1;
  }
  if (!find.Pdf()) {
    Say(err, path + " holds no release \"" + release + "\" of \"" + artist + "\"; nothing was written");
    return 1;
  }
  if (int e = print::WritePdfFile(target, *find.Pdf()); e != 0) return WriteFailed(err, target, e);
  return 0;
}

int PrintJCard(const std::string& configName, const std::string& tapeName, const std::string& output,
               int64_t heapBytes, std::FILE* err) {
  BatchMachine machine(heapBytes);
  ReadBatchConfiguration(configName, err);
  const std::string path = WithDefaultExtension(tapeName, ".VYT");
  const std::string target = output.empty() ? WithExtension(path, ".PDF") : output;

  dos::TextReader in(dos::TextReader::kDosLine);
  if (int e = in.Open(path); e != dos::kOk) {
    Say(err, "cannot open " + path + ": " + dos::ErrorText(e));
    return 1;
  }
  std::vector<std::string> lines;
  // The loop ends on a failed read as well as at the end of the file, so the error must be asked
  // for before the lines are taken as a whole tape.
  for (std::string line; in.ReadLine(line);) lines.push_back(line);
  if (in.Error() != 0) {
    Say(err, path + ": " + dos::ErrorText(in.Error()));
    return 1;
  }
  mixtape::MixReadResult r = mixtape::ReadMixTape(lines);
  if (r.status != mixtape::MixReadStatus::kOk || !r.tape) {
    Say(err, path + (r.status == mixtape::MixReadStatus::kNoMemory
                         ? std::string(": Not Enough Memory: give more with --heap=N")
                         : " line " + std::to_string(r.line) + ": not a mix tape file"));
    // A failed read can still hand back a tape, which is this function's to free.
    if (r.tape) mixtape::FreeMixTape(r.tape);
    return 1;
  }
  print::TextMeasure measure;
  std::string pdf = print::RenderPdf(print::JCardPage(*r.tape, BaseName(path),
                                                      platform::FormatDate(platform::Today()),
                                                      print::LabelPaper(), measure));
  // The rendered text no longer needs the tape, and freeing it before the write leaves nothing to
  // release on either way out.
  mixtape::FreeMixTape(r.tape);
  if (int e = print::WritePdfFile(target, pdf); e != 0) return WriteFailed(err, target, e);
  return 0;
}

}  // namespace app
