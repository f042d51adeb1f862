/*
 * Builds the label as one string, row by row, through LabelLines, which cuts or pads the text to
 * the width between the bars. Side 2 comes first, then side 1, each as a heading and its song
 * panels. The tape's titles, both totals and the date close it.
 */
#include "mixtape/mix_label.h"

#include <cstdio>

#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "platform/dos_file.h"

namespace mixtape {

namespace {

constexpr int kInside = 39;  // between the two bars
constexpr int kFirstPanel = 13;
constexpr int kLaterPanel = 14;

class LabelLines {
 public:
  void Rule() { Raw("+" + std::string(kInside, '-') + "+"); }
  // The cut must come before the padding: the sizes are unsigned, and a longer text would wrap the
  // subtraction.
  void Left(const std::string& text) {
    std::string t = text.substr(0, kInside);
    Raw("|" + t + std::string(kInside - t.size(), ' ') + "|");
  }
  void Empty() { Left(""); }
  // An odd space goes to the right: 4 characters get 17 blanks before and 18 after.
  void Centred(const std::string& text) {
    std::string t = text.substr(0, kInside);
    Left(std::string((kInside - t.size()) / 2, ' ') + t);
  }
  // Adds the line as it is, so the caller answers for its width.
  void Raw(const std::string& line) { out_ += line + "\r\n"; }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Gives for example " 3. Blue/Ann (4:05)". The line is not cut here but in Left, so a long title
// loses its times first.
std::string SongLine(const MixSong& song, int number, bool withArtist, bool withTimes) {
  std::string line = " " + std::to_string(number) + ". " + song.songTitle.str();
  if (withArtist) line += "/" + song.artistName.str();
  if (withTimes) {
    std::string seconds = std::to_string(song.seconds);
    if (song.seconds >= 0 && song.seconds < 10) seconds = "0" + seconds;
    line += " (" + std::to_string(song.minutes) + ":" + seconds + ")";
  }
  return line;
}

// The side's songs in panels: 13 in the first, 14 in each later one behind a
// rule, the last panel filled up with empty lines.
void SongList(LabelLines& out, const MixTape& tape, int side, bool withArtist, bool withTimes) {
  int number = 0;
  for (const MixSong* s = SideSongs(tape, side); s; s = s->next) {
    ++number;
    // Rules come before songs 14, 28, 42 and so on.
    if (number > kFirstPanel && (number - kFirstPanel) % kLaterPanel == 1) out.Rule();
    out.Left(SongLine(*s, number, withArtist, withTimes));
  }
  // With 30 songs the last panel holds (30 - 13 - 1) % 14 + 1 = 3, so 11 empty lines follow; with
  // 27 it is full, and with none all 13 lines are empty.
  int inLastPanel = number <= kFirstPanel ? number : (number - kFirstPanel - 1) % kLaterPanel + 1;
  int panelSize = number <= kFirstPanel ? kFirstPanel : kLaterPanel;
  for (int i = inLastPanel; i < panelSize; ++i) out.Empty();
}

std::string TotalText(const MixTape& tape, int side) {
  PlayTime t = SideTotal(tape, side);
  return RightAligned(FormatPlayTime(t.minutes, t.seconds), 6);
}

}  // namespace

std::string MixLabelText(const MixTape& tape, bool withArtist, bool withTimes,
                         const std::string& dateText) {
  LabelLines out;
  bool twoTitles = !tape.side2Title.empty();
  out.Rule();
  out.Left(twoTitles ? " Side 2: " + tape.side2Title.str() : " Side 2");
  SongList(out, tape, 2, withArtist, withTimes);
  out.Left(twoTitles ? " Side 1: " + tape.side1Title.str() : " Side 1");
  SongList(out, tape, 1, withArtist, withTimes);
  out.Centred(tape.side1Title);
  // The empty row keeps the label's height the same with one title or two.
  if (twoTitles)
    out.Centred(tape.side2Title);
  else
    out.Empty();
  out.Rule();
  out.Left("  Produced By Vinylary! v1.00b");
  // The row is 41 wide with totals of 6: 10 + 6 + 9 + 7 + 6 + 3.
  out.Raw("|  Side 1:" + TotalText(tape, 1) + std::string(9, ' ') + "Side 2:" + TotalText(tape, 2) +
          "  |");
  out.Left("  Created " + dateText);
  out.Rule();
  return out.Take();
}

}  // namespace mixtape
