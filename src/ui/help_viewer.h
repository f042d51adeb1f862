// The help viewer: one topic of VINYLARY.HLP in a box over the screen, and the
// headless reader that finds the topic in the file.
//
// The help file is a text file of topics. A topic header has "*" in character
// 1, the topic number in characters 3 and 4 and the title from character 6;
// the topic's text lines follow it up to the next line that starts with "*"
// (the next header, or a closing "*" line after the last topic).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Text lines the box shows at a time, and the cells of each.
constexpr int kHelpLinesPerPage = 12;
constexpr int kHelpLineCells = 72;
// The head shows page numbers in two cells, so a topic keeps at most 99 pages.
constexpr int kHelpMaxPages = 99;
constexpr size_t kHelpMaxLines = static_cast<size_t>(kHelpMaxPages) * kHelpLinesPerPage;

// The number in characters 3 and 4 of a header: two digits, or one digit
// after a blank (also when the line ends after it). Anything else reads as 0.
int HelpTopicNumber(const std::string& header);

struct HelpTopic {
  enum Status {
    kNotInFile,  // no header of that number
    kNotClosed,  // the header is there, but the file ends before the topic's end line
    kFound,
  };
  Status status = kNotInFile;
  std::string title;
  std::vector<std::string> lines;  // at most kHelpMaxLines; later ones are dropped
  int Pages() const;               // 1 for a topic without lines
};

// Takes a help file's lines one at a time, in order, and keeps the first
// topic of the number asked for.
class HelpTopicFinder {
 public:
  explicit HelpTopicFinder(int topic) : topic_(topic) {}
  // One line without its end. False once the topic is complete: no further
  // line is needed.
  bool Feed(const std::string& line);
  const HelpTopic& Result() const { return result_; }

 private:
  enum class State { kSeeking, kInTopic, kDone };
  int topic_;
  State state_ = State::kSeeking;
  HelpTopic result_;
};

// The topic in the bytes of a help file: lines end in CR LF or LF, a
// character 26 ends the file.
HelpTopic FindHelpTopic(std::string_view bytes, int topic);

// Shows the topic of VINYLARY.HLP (current directory, else the installed
// copy) and returns after a key; the screen is restored.
void ShowHelp(int topic);
// The same from the help file of that name.
void ShowHelpFrom(const std::string& fileName, int topic);

}  // namespace ui
