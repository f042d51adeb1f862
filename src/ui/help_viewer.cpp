#include "ui/help_viewer.h"

#include "platform/data_files.h"
#include "platform/dos_file.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "ui/message_box.h"
#include "ui/screen_snapshot.h"
#include "ui/window_kit.h"

namespace ui {

namespace {

constexpr int kBoxTop = 4;
constexpr int kBoxLeft = 3;
constexpr int kBoxHeight = 18;
constexpr int kBoxWidth = 76;
constexpr int kFirstTextRow = 7;
constexpr int kTextColumn = 6;
constexpr int kHintRow = 20;  // between the lower divider and the frame
constexpr int kTitleColumn = 29;
// The title ends before the separator at column 62.
constexpr size_t kTitleCells = 62 - kTitleColumn;
// A line of the file holds at most 255 characters.
constexpr size_t kMaxLineLength = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHeader(const std::string& line) { return !line.empty() && line[0] == '*'; }

uint8_t BoxAttr() { return ColorAttr(0, 7); }

std::string TwoCells(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? " " + s : s;
}

void DrawHead(const std::string& title) {
  const uint8_t box = BoxAttr();
  DrawDivider(2, kBoxWidth);
  DrawDivider(15, kBoxWidth);
  WriteAt(5, 5, " Help System ", ColorAttr(14, 5));
  for (int col : {20, 62}) {
    WriteAt(4, col, "\xD1", box);  // joins the top frame
    WriteAt(5, col, "\xB3", box);
    WriteAt(6, col, "\xC1", box);  // joins the divider
  }
  WriteAt(5, 22, "Topic:", box);
  WriteAt(5, kTitleColumn, title.substr(0, kTitleCells), ColorAttr(14, 7));
  WriteAt(5, 64, "Page    of", box);
}

void DrawPage(const HelpTopic& topic, int page) {
  const int pages = topic.Pages();
  const uint8_t number = ColorAttr(1, 7);
  WriteAt(5, 69, TwoCells(page), number);
  WriteAt(5, 75, TwoCells(pages), number);
  // Only the interior between the dividers is written: nothing lands on the
  // lower divider or the frame.
  FillArea(kFirstTextRow, kBoxLeft + 1, kHelpLinesPerPage, kBoxWidth - 2, ' ', BoxAttr());
  const size_t first = static_cast<size_t>(page - 1) * kHelpLinesPerPage;
  for (size_t i = 0; i < static_cast<size_t>(kHelpLinesPerPage) && first + i < topic.lines.size(); ++i)
    WriteAt(kFirstTextRow + static_cast<int>(i), kTextColumn,
            topic.lines[first + i].substr(0, kHelpLineCells), number);
}

// Reads one keystroke whole, so that the scan code of an extended key is not
// left behind for the window under the box. 0 for a character key.
int ReadScanCode() {
  int code = platform::ReadKey();
  return code == 0 ? platform::ReadKey() : 0;
}

// PgDn and PgUp turn the pages of a long topic; every other key closes it.
void PageThrough(const HelpTopic& topic) {
  const int pages = topic.Pages();
  CenterAt(kHintRow, kBoxLeft, kBoxLeft + kBoxWidth, "PgDn/PgUp - Next/Previous Page     Any Other Key - Close",
           BoxAttr());
  int page = 1;
  for (;;) {
    ShowStatus("Hit any key to continue. . .");
    int scan = ReadScanCode();
    if (scan == platform::key::kPgDn) {
      if (page < pages) DrawPage(topic, ++page);
    } else if (scan == platform::key::kPgUp) {
      if (page > 1) DrawPage(topic, --page);
    } else {
      break;
    }
  }
  ShowStatus("");
}

}  // namespace

int HelpTopicNumber(const std::string& header) {
  const std::string field = header.size() > 2 ? header.substr(2, 2) : "";
  if (field.size() == 1) return IsDigit(field[0]) ? field[0] - '0' : 0;
  if (field.size() == 2 && IsDigit(field[1])) {
    if (field[0] == ' ') return field[1] - '0';
    if (IsDigit(field[0])) return (field[0] - '0') * 10 + (field[1] - '0');
  }
  return 0;
}

int HelpTopic::Pages() const {
  if (lines.empty()) return 1;
  return static_cast<int>((lines.size() + kHelpLinesPerPage - 1) / kHelpLinesPerPage);
}

bool HelpTopicFinder::Feed(const std::string& line) {
  switch (state_) {
    case State::kSeeking:
      if (IsHeader(line) && HelpTopicNumber(line) == topic_) {
        state_ = State::kInTopic;
        result_.status = HelpTopic::kNotClosed;
        result_.title = line.size() > 5 ? line.substr(5, kMaxLineLength - 5) : "";
      }
      return true;
    case State::kInTopic:
      if (IsHeader(line)) {
        state_ = State::kDone;
        result_.status = HelpTopic::kFound;
        return false;
      }
      if (result_.lines.size() < kHelpMaxLines) result_.lines.push_back(line.substr(0, kMaxLineLength));
      return true;
    case State::kDone:
      break;
  }
  return false;
}

HelpTopic FindHelpTopic(std::string_view bytes, int topic) {
  HelpTopicFinder finder(topic);
  // A character 26 ends a DOS text file.
  const size_t end = bytes.find('\x1A');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t nl = bytes.find('\n', pos);
    size_t stop = nl == std::string_view::npos ? bytes.size() : nl;
    std::string line(bytes.substr(pos, stop - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!finder.Feed(line)) break;
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return finder.Result();
}

void ShowHelp(int topic) { ShowHelpFrom(platform::FindDataFile("VINYLARY.HLP"), topic); }

void ShowHelpFrom(const std::string& fileName, int topic) {
  platform::dos::TextReader in;
  if (in.Open(fileName) != 0) {
    ShowError("External Help File", "VINYLARY.HLP Not Found!");
    return;
  }
  // The file is read only as far as the topic goes; a read error ends it
  // like the end of the file.
  HelpTopicFinder finder(topic);
  std::string line;
  while (in.ReadLine(line) && finder.Feed(line)) {
  }
  in.Close();
  const HelpTopic& found = finder.Result();
  if (found.status != HelpTopic::kFound) {
    ShowError("External Help File", "Help Topic " + std::to_string(topic) + " Not Found!");
    return;
  }

  // The box gives back what it covers; the snapshot also brings back the
  // message area the wait writes in, so the caller's screen is whole again.
  ScreenSnapshot before;
  const int windowsBelow = WindowCount();
  OpenWindow(kBoxTop, kBoxLeft, kBoxHeight, kBoxWidth, BoxAttr(), BoxAttr(), kFrameDouble, kNoShadow, 1);
  if (WindowCount() == windowsBelow) {
    // The kit refused the box: there is nowhere to show the topic, and the
    // caller's screen stays as it was.
    before.Restore();
    return;
  }
  DrawHead(found.title);
  DrawPage(found, 1);
  if (found.Pages() == 1)
    WaitAnyKey();
  else
    PageThrough(found);
  CloseWindow();
  before.Restore();
}

}  // namespace ui
