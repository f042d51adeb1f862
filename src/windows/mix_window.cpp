/*
 * Draws and runs the mix tape editor on the tape, side and file name held in the program state.
 * MixEditLoop makes sure there is a tape and a field table, then lets one MixWindow read keys
 * until its run ends. A step through the window keeps a fixed order: the highlight comes off while
 * the old selection still stands, then selection, song, row and list start change, and the new
 * place is highlighted last, because drawing the list paints its rows and labels in plain colours.
 * The free functions draw from their arguments and the configured colours alone.
 */
#include "windows/mix_window.h"

#include <cstdio>
#include <cstdlib>

#include "commands/print_commands.h"
#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/number_text.h"
#include "state/app_state.h"
#include "ui/field_table.h"
#include "ui/help_viewer.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/mix_fields.h"
#include "windows/window_menu.h"

namespace mixtape {

namespace {

namespace key = platform::key;

// Window geometry.
constexpr int kTop = 3;
constexpr int kLeft = 2;
constexpr int kHeight = 20;
constexpr int kWidth = 78;
// List rows count from 0 at this screen row, so row 10, the last of eleven, stands on screen row
// 18.
constexpr int kFirstListRow = 8;
constexpr int kListRows = 11;
constexpr int kLastListIndex = kListRows - 1;
constexpr int kScrollColumn = 78;
// The colon belongs to no field: minutes end in column 73 and seconds start in 75, both in the
// list and in the two time lines below it.
constexpr int kTimeColonColumn = 74;

// Fields of the table.
constexpr int kNameField = 1;
constexpr int kLengthField = 2;
constexpr int kTitleField = 3;
constexpr int kSideField = 4;
constexpr int kSongField = 5;
constexpr int kSecondsField = 9;


constexpr uint8_t kUpMark = 30;
constexpr uint8_t kDownMark = 31;
constexpr char kCutMark = 16;

uint8_t Attr(int role) { return config::RoleAttr(role); }

// A number the table lacks yields a shared empty field, so callers need no null test; being
// static, it outlives the call.
const ui::ScreenField& Field(const ui::FieldTable& form, int n) {
  static const ui::ScreenField none{};
  const ui::ScreenField* f = ui::FieldAt(form, n);
  return f ? *f : none;
}

// The width is a minimum, not a limit: 45 in width 3 gives " 45", while 1234 keeps all four
// digits.
std::string RightAligned(long long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*lld", width, value);
  return buf;
}

// Two columns with a leading blank turned into "0".
std::string TwoDigits(long long value) {
  // 5 comes as " 5" and leaves as "05"; 12 stays as it is.
  std::string s = RightAligned(value, 2);
  if (s[0] == ' ') s[0] = '0';
  return s;
}

// A text cut to its column with the cut mark in the column's last cell.
std::string CutToColumn(const std::string& text, int width) {
  // A text that just fits stays whole. In a column of 22, a text of 30 characters gives its first
  // 21 and the mark.
  if (static_cast<int>(text.size()) <= width) return text;
  return text.substr(0, static_cast<size_t>(width - 1)) + kCutMark;
}

// Side 2 without a title of its own borrows side 1's for display only; the stored title stays
// empty.
std::string TitleShown(const MixTape& tape, int side) {
  return side == 2 && !tape.side2Title.empty() ? tape.side2Title.str() : tape.side1Title.str();
}

std::string LengthText(const MixTape& tape) { return RightAligned(tape.sideMinutes, 3); }

// Blanks the five list fields over all eleven rows, then the colon column and the two scroll mark
// cells, which no field covers. The row numbers in column 5 are left standing.
void ClearListArea(const ui::FieldTable& form) {
  uint8_t entered = Attr(config::kEnteredFieldInformationColor);
  for (int n = kSongField; n <= kSecondsField; ++n) {
    const ui::ScreenField& f = Field(form, n);
    ui::FillArea(f.row, f.column, kListRows, f.width, ' ', entered);
  }
  ui::FillArea(kFirstListRow, kTimeColonColumn, kListRows, 1, ' ', entered);
  uint8_t inactive = Attr(config::kInactiveFieldColor);
  ui::WriteAt(kFirstListRow, kScrollColumn, " ", inactive);
  ui::WriteAt(kFirstListRow + kLastListIndex, kScrollColumn, " ", inactive);
}

void DrawLabels(const ui::FieldTable& form) {
  for (int n = 1; n <= ui::CountFields(form); ++n) ui::DrawFieldLabel(form, n);
}

// The labels, row numbers and cleared value areas of the header and the list.
void DrawHeaderAndListArea(const ui::FieldTable& form) {
  DrawLabels(form);
  uint8_t windowAttr = Attr(config::kMixWindowColor);
  for (int i = 1; i <= kListRows; ++i)
    ui::WriteAt(7 + i, 5, RightAligned(i, 2) + ".", windowAttr);
  const config::ColorPair normal = config::RoleColors(config::kNormalFieldColor);
  const config::ColorPair entered = config::RoleColors(config::kEnteredFieldInformationColor);
  ui::ClearField(Field(form, kLengthField), 0, normal.foreground, normal.background);
  ui::ClearField(Field(form, kTitleField), 0, normal.foreground, normal.background);
  ui::ClearField(Field(form, kNameField), 0, entered.foreground, entered.background);
  ui::ClearField(Field(form, kSideField), 0, entered.foreground, entered.background);
  ClearListArea(form);
}

// Everything inside the frame, the frame and its joints already standing.
void PaintWindowBody(const ui::FieldTable& form) {
  uint8_t windowAttr = Attr(config::kMixWindowColor);
  const config::ColorPair wc = config::RoleColors(config::kMixWindowColor);
  ui::DrawWindowDivider(kLeft, kTop, kWidth, wc.foreground, wc.background);
  // These bars split the header line into file name, side and side length.
  for (int col : {32, 49}) {
    ui::WriteAt(3, col, "\xD1", windowAttr);
    ui::WriteAt(4, col, "\xB3", windowAttr);
    ui::WriteAt(5, col, "\xC1", windowAttr);
  }
  DrawHeaderAndListArea(form);

  uint8_t entered = Attr(config::kEnteredFieldInformationColor);
  // Field 1 spans columns 20 to 27, so the extension starts right behind it; ShowMixHeader cuts
  // the name to 8 characters to stay clear of it.
  ui::WriteAt(4, 28, ".VYT", entered);
  ui::WriteAt(4, 75, "min.", entered);
  // The zeros stand in columns 71 to 76, where ShowSideTimes writes the real figures over them.
  // This text and its start column have to change together with that function.
  ui::WriteAt(19, 47, "Total Length This Side: 000:00", Attr(config::kNormalTextColor));
  uint8_t inactive = Attr(config::kInactiveFieldColor);
  ui::WriteAt(20, 45, "Time Remaining This Side: 000:00", inactive);

  uint8_t command = Attr(config::kCommandDisplayInformationColor);
  ui::WriteAt(21, 4, "\x18\x19", command);
  ui::WriteAt(21, 7, "- Select Song", inactive);
  ui::WriteAt(21, 23, "\x1B\x1A", command);
  ui::WriteAt(21, 26, "- Side", inactive);
  ui::WriteAt(21, 36, "Enter", command);
  ui::WriteAt(21, 41, "-Edit", inactive);
  ui::WriteAt(21, 48, "PgUp/PgDn", command);
  ui::WriteAt(21, 57, "-Flip Sides", inactive);
}

// EditLine takes its place in the current text region; the window gives it
// screen positions.
std::string EditAt(int row, int column, int maxLength, const std::string& text, int foreground,
                   int background) {
  // Positions in the region count from 1: with a region starting at screen column 21, column 46
  // becomes 26.
  auto& scr = platform::screen();
  return ui::EditLine(column - scr.RegionLeft() + 1, row - scr.RegionTop() + 1, maxLength, text, 1,
                      true, foreground, background);
}

void PlaceCursor(int row, int column) { platform::screen().SetCursorAbsolute(row, column); }

// Blank songs put on the empty sides while a moved song's new place is
// chosen, so that every side has a row to stand on. They never outlive the
// move, however it ends.
class Placeholders {
 public:
  // Has to run after the moved song is unlinked, so that a side emptied by this gets a blank song
  // too. The tape then points into songs_, which is why copying is barred and the songs must be
  // unlinked before this object goes.
  explicit Placeholders(MixTape& tape) : tape_(tape) {
    for (int side = 1; side <= 2; ++side)
      if (!SideSongs(tape_, side)) {
        AppendMixSong(tape_, side, &songs_[side - 1]);
        placed_[side - 1] = true;
      }
  }
  // Side 0 matches neither side, so only the removal counts here. After an earlier Remove the
  // flags are clear and nothing is unlinked twice.
  ~Placeholders() { Remove(0); }
  Placeholders(const Placeholders&) = delete;
  Placeholders& operator=(const Placeholders&) = delete;

  // Takes them off again; true when one stood on the given side.
  bool Remove(int shownSide) {
    bool onShown = false;
    for (int side = 1; side <= 2; ++side)
      if (placed_[side - 1]) {
        UnlinkMixSong(tape_, side, &songs_[side - 1]);
        placed_[side - 1] = false;
        onShown = onShown || side == shownSide;
      }
    return onShown;
  }

 private:
  MixTape& tape_;
  MixSong songs_[2];
  bool placed_[2] = {false, false};
};

// One editing run of the window: it owns its selection, its current song
// and row and where the list starts; keys change them, the drawing members
// show them.
class MixWindow {
 public:
  explicit MixWindow(AppState& s) : s_(s) {}

  // False when the window could not be opened.
  bool Open() {
    if (!OpenMixWindow(form(), window_, true)) return false;
    ShowMixHeader(form(), tape(), side(), s_.mixFileName.str());
    ShowList(1);
    selection_ = kLengthField;
    // Null on an empty side. The length field is selected first, so the opening highlight needs no
    // song.
    current_ = Head();
    row_ = 0;
    Highlight();
    return true;
  }

  // The window is closed unless a menu command has closed it already.
  void Close() { window_.Close(); }

  // Runs the keys; returns when the loop is to end, with kCatalogReplaced when
  // a command run from the window replaced the catalog.
  CommandResult Run() {
    bool done = false;
    while (!done && !s_.quitRequested) {
      ui::ShowStatus("ESCape to exit Mix Tape Editing . . .");
      ui::ShowFreeMemory();
      int code = platform::ReadKey();
      if (code == key::kEscape) {
        done = true;
      } else if (code == key::kEnter) {
        if (selection_ != kList) EditField();
      } else if (code == 0) {
        // An extended key takes two reads, 0 and then the scan code; without the second read here
        // the loop would take the scan code for a key of its own.
        done = HandleExtended(platform::ReadKey());
      }
    }
    // A quit outranks a replaced catalog when both have happened.
    if (s_.quitRequested) return CommandResult::kQuit;
    return replaced_ ? CommandResult::kCatalogReplaced : CommandResult::kNothingChanged;
  }

 private:
  static constexpr int kList = 0;  // selection: the song list; else field 2 or 3

  MixTape& tape() { return *s_.mixTape; }
  const ui::FieldTable& form() const { return s_.mixForm; }
  int side() const { return s_.mixSide; }
  MixSong* Head() { return SideSongs(tape(), side()); }
  int Count() { return CountMixSongs(tape(), side()); }
  int Position(const MixSong* song) { return MixSongPosition(tape(), side(), song); }

  // True when the loop is to end.
  bool HandleExtended(int scan) {
    switch (scan) {
      case key::kUp: StepUp(); break;
      case key::kDown: StepDown(); break;
      case key::kPgUp: ShowSide(1); break;
      case key::kPgDn: ShowSide(2); break;
      case key::kDel:
        if (ui::AskYesNo("Delete Song?") && current_) {
          // TakeOutCurrent only unlinks the song and has moved current_ off it by the time it
          // returns, so releasing it here leaves no pointer to it behind.
          MixSong* gone = TakeOutCurrent();
          FreeMixSong(gone);
        }
        break;
      case key::kAltM:
        if (selection_ == kList) MoveCurrent();
        break;
      case key::kAltJ:
        print::WriteJCard(tape(), s_.mixFileName.str(), platform::FormatDate(platform::Today()));
        break;
      case key::kF1: ui::ShowHelp(5); break;
      case key::kF10: return AfterMenu();
      // The answer goes straight into the flag that Run tests before its next key, so this case
      // needs no return value.
      case key::kAltQ: s_.quitRequested = ui::AskYesNo("Are you sure?"); break;
      default: break;
    }
    return false;
  }

  // The menu, then back to this window. A command that started a fresh
  // editing run (a new or loaded tape) has closed this window already; the
  // songs this run pointed at may be gone, so it ends. A catalog replaced
  // leaves the tape as it is, and is handed on when the window closes.
  bool AfterMenu() {
    CommandResult result = windows::RunWindowMenu(s_, false);
    s_.windowMode = kMixWindowMode;
    if (result == CommandResult::kCatalogReplaced) replaced_ = true;
    // Tested before Redraw, which needs both the window and the tape. The replaced catalog is
    // noted above this line so that it is reported even when the run ends here.
    if (result == CommandResult::kQuit || !window_.IsOpen() || !s_.mixTape) return true;
    Redraw();
    return false;
  }

  // The whole window again: a command may have drawn over it.
  void Redraw() {
    uint8_t windowAttr = Attr(config::kMixWindowColor);
    ui::DrawFrame(kTop, kLeft, kHeight, kWidth, windowAttr, windowAttr, ui::kFrameDouble,
                  ui::kNoShadow, 0);
    PaintWindowBody(form());
    ShowMixHeader(form(), tape(), side(), s_.mixFileName.str());
    // A selected song keeps the list start, so that row_ still points at it; with a field selected
    // the list goes back to its first song.
    ShowList(selection_ == kList ? first_ : 1);
    Highlight();
  }

  // Records the start as well as drawing from it, so first_ agrees with the screen. Highlight has
  // to follow, as the selected row or label comes out plain.
  void ShowList(int first) {
    first_ = first < 1 ? 1 : first;
    ShowMixList(form(), tape(), side(), first_);
  }

  // Puts the current song on a row the list shows, scrolling when the row the
  // caller worked out would leave it off the list.
  void KeepCurrentInView() {
    // Only works out first_ and row_; the caller draws. With first_ at 4, position 15 would be row
    // 11, so the list starts at 5 and the song takes row 10. Position 3 would be row -1, so the
    // list starts at 3 and the song takes row 0.
    int pos = Position(current_);
    if (pos == 0) return;
    if (first_ < 1) first_ = 1;
    row_ = pos - first_;
    if (row_ > kLastListIndex) {
      first_ = pos - kLastListIndex;
      row_ = kLastListIndex;
    } else if (row_ < 0) {
      first_ = pos;
      row_ = 0;
    }
  }

  std::string FieldValue(int field) {
    return field == kLengthField ? LengthText(tape()) : TitleShown(tape(), side());
  }

  void Highlight() {
    if (selection_ == kList && current_) {
      DrawMixRow(*current_, row_, Position(current_), true);
      PlaceCursor(kFirstListRow + row_, Field(form(), kSongField).column);
    } else if (selection_ != kList) {
      ui::DrawActiveFieldLabel(form(), selection_);
      ui::WriteFieldValueHighlighted(form(), selection_, 0, FieldValue(selection_));
      const ui::ScreenField& f = Field(form(), selection_);
      PlaceCursor(f.row, f.column);
    }
  }

  // Has to run before the selection, current song or row changes, since it finds the place to
  // repaint from those members.
  void Unhighlight() {
    if (selection_ == kList) {
      if (current_) DrawMixRow(*current_, row_, Position(current_), false);
    } else {
      ui::DrawFieldLabel(form(), selection_);
      ui::WriteFieldValue(form(), selection_, 0, FieldValue(selection_));
    }
  }

  // One step up a ring: the first song leads to the title, the title to the length and the length
  // to the last song. On an empty side the ring is just the two fields.
  void StepUp() {
    Unhighlight();
    if (selection_ == kTitleField) {
      selection_ = kLengthField;
    } else if (selection_ == kLengthField) {
      int n = Count();
      if (n == 0) {
        selection_ = kTitleField;
      } else {
        // The selection wraps round to the last song.
        selection_ = kList;
        current_ = LastMixSong(tape(), side());
        // Fourteen songs start the list at 4 with the last on row 10; five songs start it at 1
        // with the last on row 4.
        if (n > kLastListIndex) {
          ShowList(n - kLastListIndex);
          row_ = kLastListIndex;
        } else {
          if (first_ != 1) ShowList(1);
          row_ = n - 1;
        }
      }
    } else if (current_ == Head()) {
      selection_ = kTitleField;
    } else {
      current_ = PreviousMixSong(tape(), side(), current_);
      if (row_ > 0) {
        --row_;
      } else {
        // Already on the top row, so the list scrolls back by one and the previous song becomes
        // its first row.
        ShowList(Position(current_));
        row_ = 0;
      }
    }
    Highlight();
  }

  // The ring of StepUp in the other direction: length, title, first song and on to the last, then
  // the length again.
  void StepDown() {
    Unhighlight();
    if (selection_ == kLengthField) {
      selection_ = kTitleField;
    } else if (selection_ == kTitleField) {
      if (Head()) {
        selection_ = kList;
        current_ = Head();
        if (first_ != 1) ShowList(1);
        row_ = 0;
      } else {
        selection_ = kLengthField;
      }
    } else if (!current_ || !current_->next) {
      // The selection wraps round to the side length.
      selection_ = kLengthField;
      current_ = Head();
      row_ = 0;
      if (Count() > kLastListIndex || first_ != 1) ShowList(1);
    } else {
      current_ = current_->next;
      if (row_ < kLastListIndex) {
        ++row_;
      } else {
        // Going from song 11 on the bottom row to song 12 starts the list at 2, which puts song 12
        // on row 10.
        ShowList(Position(current_) - kLastListIndex);
        row_ = kLastListIndex;
      }
    }
    Highlight();
  }

  // Three steps are the longest way to a song: from the first one over title and length to the
  // last. The limit also ends the loop on a side without songs.
  void StepUpToList() {
    for (int i = 0; i < 3; ++i) {
      StepUp();
      if (selection_ == kList) return;
    }
  }

  void StepDownToList() {
    for (int i = 0; i < 3; ++i) {
      StepDown();
      if (selection_ == kList) return;
    }
  }

  void ShowSide(int newSide) {
    if (newSide == side()) return;
    s_.mixSide = static_cast<int16_t>(newSide);
    // No row is current until a step enters the list, which sets row_ afresh.
    row_ = -1;
    current_ = Head();
    selection_ = kLengthField;
    DrawHeaderAndListArea(form());
    ShowMixHeader(form(), tape(), side(), s_.mixFileName.str());
    ShowList(1);
    Highlight();
  }

  void EditField() {
    ui::ShowMixModified(true);
    const ui::ScreenField& f = Field(form(), selection_);
    std::string text;
    if (selection_ == kLengthField) {
      text = std::to_string(tape().sideMinutes);
      ui::ShowStatus("Enter New Length of each side.");
    } else {
      // The stored title, not the one shown: an untitled side 2 starts with empty text although
      // the header displays side 1's title.
      text = side() == 2 ? tape().side2Title.str() : tape().side1Title.str();
      ui::ShowStatus(side() == 2 ? "Enter new title for side 2" : "Enter new title for side 1");
    }
    const config::ColorPair editing = config::RoleColors(config::kFieldEditingColor);
    std::string typed = EditAt(f.row, f.column, f.width, text, editing.foreground,
                               editing.background);
    if (selection_ == kLengthField) {
      int16_t minutes = 0;
      if (ParseWholeNumber(typed, minutes)) {
        tape().sideMinutes = minutes;
      } else {
        // A rejected entry sets the length to 0; the old value is not kept.
        tape().sideMinutes = 0;
        ui::ShowError("Illegal Side Length!", "Must be an integer.");
      }
      ShowSideTimes(tape(), side());
    } else if (side() == 2) {
      tape().side2Title = typed;
    } else {
      tape().side1Title = typed;
    }
    ui::ShowStatus("");
    const config::ColorPair high = config::RoleColors(config::kHighlightedFieldColor);
    // Cleared first because the new value can be shorter than what stood there. The highlight
    // colours are used because the field is still selected.
    ui::ClearField(f, 0, high.foreground, high.background);
    ui::WriteFieldText(form(), selection_, FieldValue(selection_), high.foreground,
                       high.background);
    PlaceCursor(f.row, f.column);
  }

  // Unlinks the current song, makes its neighbour current and redraws the
  // list; the caller keeps or releases the song.
  MixSong* TakeOutCurrent() {
    ui::ShowMixModified(true);
    // Must come before the unlinking, since the row is repainted with the song's position, which
    // is looked up on the tape.
    if (selection_ == kList) Unhighlight();
    MixSong* gone = current_;
    MixSong* after = gone->next;
    // Looked up while the song is still linked. The first song gets itself back as its
    // predecessor, which the choice of current_ below turns into null.
    MixSong* before = PreviousMixSong(tape(), side(), gone);
    bool wasLast = after == nullptr;
    UnlinkMixSong(tape(), side(), gone);
    current_ = after ? after : (before != gone ? before : nullptr);

    ClearListArea(form());
    if (selection_ != kList) {
      // A field keeps the selection; the list goes on showing the side from
      // its first song.
      current_ = Head();
      row_ = 0;
      ShowList(1);
      Highlight();
      return gone;
    }
    if (!current_) {
      selection_ = kTitleField;
      row_ = -1;
      ShowList(1);
      Highlight();
      return gone;
    }
    if (Count() > kLastListIndex) {
      // The row stays and the neighbour moves into it: with song 7 of 14 taken from row 3, the
      // next song becomes position 7 and the list still starts at 4. With song 14 taken from row
      // 10, position 13 follows and the start becomes 3.
      first_ = Position(current_) - row_;
    } else {
      first_ = 1;
      if (wasLast) --row_;
    }
    KeepCurrentInView();
    ShowList(first_);
    Highlight();
    return gone;
  }

  void MoveCurrent() {
    if (!Head() || !current_) {
      ui::ShowError("No Mix Songs to Move!", "");
      return;
    }
    // Should the move be cut off, the song goes back on the tape rather than
    // being lost.
    struct Pending {
      MixTape& tape;
      MixSong* song;
      ~Pending() {
        if (song) AppendMixSong(tape, 1, song);
      }
    } taken{tape(), TakeOutCurrent()};
    // Declared after taken and so destroyed before it: on an early exit the blank songs come off
    // first, then the moved song is appended to side 1.
    Placeholders placeholders(tape());

    for (;;) {
      ui::ShowStatus("Move to new position to insert and press enter.");
      int code = platform::ReadKey();
      if (code == key::kEnter) break;
      if (code != 0) continue;
      switch (platform::ReadKey()) {
        case key::kUp: StepUpToList(); break;
        case key::kDown: StepDownToList(); break;
        case key::kPgUp:
          if (side() != 1) {
            ShowSide(1);
            // ShowSide leaves the length field selected; these steps bring the selection back to a
            // song, which the insertion needs as its reference point.
            StepDownToList();
          }
          break;
        case key::kPgDn:
          if (side() != 2) {
            ShowSide(2);
            StepDownToList();
          }
          break;
        case key::kF1: ui::ShowHelp(6); break;
        default: break;
      }
    }

    // The current song may be the blank one just unlinked, so the pointer is dropped and the side
    // is treated as empty.
    if (placeholders.Remove(side())) current_ = nullptr;

    bool below = ui::AskYesNo("Insert Song Below?");
    MixSong* song = taken.song;
    // From here the tape takes the song; left set, the pointer would make the destructor append it
    // a second time.
    taken.song = nullptr;
    if (!current_) {
      AppendMixSong(tape(), side(), song);
      row_ = 0;
    } else if (below) {
      song->next = current_->next;
      current_->next = song;
      if (Count() <= kListRows) ++row_;
    } else {
      // A first song is its own predecessor here. SideSongs then gives the head pointer itself to
      // assign to, so the moved song becomes the new head.
      MixSong* before = PreviousMixSong(tape(), side(), current_);
      (before != current_ ? before->next : SideSongs(tape(), side())) = song;
      song->next = current_;
    }
    current_ = song;
    selection_ = kList;
    // Up to eleven songs fit from position 1. In a longer list the highlight keeps its row:
    // inserting below song 14 on row 10 gives position 15 and a list start of 5.
    first_ = Count() > kListRows ? Position(song) - row_ : 1;
    KeepCurrentInView();
    ShowList(first_);
    Highlight();
  }

  AppState& s_;
  ui::WindowHandle window_;
  bool replaced_ = false;
  int selection_ = kLengthField;
  // Points into the tape and owns nothing. It can be set while a field is selected, so selection_
  // and not this pointer tells where the highlight is.
  MixSong* current_ = nullptr;
  // Counted from 0 within the list, or -1 when no row is current. While a song is highlighted, its
  // position equals first_ + row_.
  int row_ = 0;
  int first_ = 1;
};

}  // namespace

bool ParseWholeNumber(const std::string& text, int16_t& out) {
  return platform::ParseNumber(text, platform::kTypedNumber, out);
}

// The handle is the caller's, so the window can outlast this call. On false nothing has been
// painted inside it.
bool OpenMixWindow(const ui::FieldTable& mixForm, ui::WindowHandle& window, bool grow) {
  uint8_t windowAttr = Attr(config::kMixWindowColor);
  if (!window.Open(kTop, kLeft, kHeight, kWidth, windowAttr, windowAttr, ui::kFrameDouble,
                   ui::kNoShadow, grow))
    return false;
  PaintWindowBody(mixForm);
  return true;
}

void DrawMixWindow(const ui::FieldTable& mixForm, bool grow) {
  ui::WindowHandle window;
  OpenMixWindow(mixForm, window, grow);
}

void ShowMixHeader(const ui::FieldTable& mixForm, const MixTape& tape, int side,
                   const std::string& fileName) {
  const ui::ScreenField& name = Field(mixForm, kNameField);
  uint8_t entered = Attr(config::kEnteredFieldInformationColor);
  ui::WriteAt(name.row, name.column, ui::UpperCase(fileName).substr(0, 8), entered);
  ui::WriteFieldValue(mixForm, kLengthField, 0, LengthText(tape));
  const ui::ScreenField& sideField = Field(mixForm, kSideField);
  ui::WriteAt(sideField.row, sideField.column, std::to_string(side), entered);
  ui::WriteFieldValue(mixForm, kTitleField, 0, TitleShown(tape, side));
}

void ShowMixList(const ui::FieldTable& mixForm, const MixTape& tape, int side, int first) {
  ClearListArea(mixForm);
  // Puts an active label back to its plain form; the caller highlights again if a field is
  // selected.
  DrawLabels(mixForm);
  MixSong* song = SideSongs(tape, side);
  if (song) {
    uint8_t inactive = Attr(config::kInactiveFieldColor);
    ui::WriteAt(kFirstListRow, kScrollColumn, first > 1 ? std::string(1, kUpMark) : " ",
                inactive);
    song = MixSongAt(tape, side, first);
    int row = 0;
    for (; song && row < kListRows; ++row, song = song->next)
      DrawMixRow(*song, row, first + row, false);
    // A song left over after eleven rows means there is more below: of 14 songs, a start at 3
    // shows 3 to 13 and sets the mark, a start at 4 reaches the end and does not.
    ui::WriteAt(kFirstListRow + kLastListIndex, kScrollColumn,
                song ? std::string(1, kDownMark) : " ", inactive);
  }
  ShowSideTimes(tape, side);
}

void DrawMixRow(const MixSong& song, int row, int position, bool selected) {
  uint8_t number = Attr(selected ? config::kActiveFieldColor : config::kMixWindowColor);
  uint8_t text = Attr(selected ? config::kActiveFieldColor : config::kEnteredFieldInformationColor);
  uint8_t mark = selected ? ui::ColorAttr(4, 1) : Attr(config::kInactiveFieldColor);
  int r = kFirstListRow + row;

  ui::WriteAt(r, 5, RightAligned(position, 2) + ".", number);
  // Each text in its column; a cut one ends in the mark, in its own colour.
  struct Column {
    const std::string& text;
    int column;
    int width;
  };
  const Column columns[] = {
      {song.songTitle.str(), 9, 22},
      {song.artistName.str(), 33, 15},
      {song.releaseTitle.str(), 50, 21},
  };
  for (const Column& c : columns) {
    std::string shown = CutToColumn(c.text, c.width);
    bool cut = shown.size() < c.text.size();
    // CutToColumn has put the mark at the end; it comes off here so that it can be written
    // separately in its own colour.
    if (cut) shown.pop_back();
    ui::WriteAt(r, c.column, shown, text);
    if (cut) ui::WriteAt(r, c.column + c.width - 1, std::string(1, kCutMark), mark);
  }
  // A length too wide for its two columns grows to the left, so the colon
  // stays in its place.
  std::string minutes = RightAligned(song.minutes, 2);
  // Minutes of 4 start in column 72 and minutes of 104 in column 71.
  ui::WriteAt(r, kTimeColonColumn - static_cast<int>(minutes.size()), minutes + ":", text);
  ui::WriteAt(r, 75, TwoDigits(song.seconds), text);
}

void ShowSideTimes(const MixTape& tape, int side) {
  uint8_t normal = Attr(config::kNormalTextColor);
  auto writeTime = [](int row, long long minutes, long long seconds, uint8_t attr) {
    std::string m = RightAligned(minutes, 3);
    ui::WriteAt(row, kTimeColonColumn - static_cast<int>(m.size()), m, attr);
    ui::WriteAt(row, kTimeColonColumn, ":", attr);
    ui::WriteAt(row, 75, TwoDigits(seconds), attr);
  };
  PlayTime total = SideTotal(tape, side);
  writeTime(19, total.minutes, total.seconds, normal);
  PlayTime left = SideRemaining(tape, side);
  uint8_t attr =
      Attr(SideOverrun(tape, side) ? config::kErrorWindowColor : config::kInactiveFieldColor);
  // The signs are dropped, so an overrun shows the amount by which the side is too long and only
  // the colour tells it from time left.
  writeTime(20, std::llabs(left.minutes), std::llabs(left.seconds), attr);
}

CommandResult MixEditLoop(AppState& s) {
  int16_t callerMode = s.windowMode;
  if (!s.mixTape) s.mixTape = NewMixTape();
  if (!s.mixTape) {
    ui::ShowError("Not Enough Memory!", "");
    s.mixSide = 0;
    return CommandResult::kNothingChanged;
  }
  // A table that already has its nine fields is used as it stands.
  if (ui::CountFields(s.mixForm) < kSecondsField) BuildMixFields(s.mixForm);
  s.mixSide = 1;
  s.windowMode = kMixWindowMode;
  CommandResult result = CommandResult::kNothingChanged;
  {
    MixWindow editor(s);
    // When the window does not open, the result stays kNothingChanged, and side and mode are still
    // set back below.
    if (editor.Open()) {
      result = editor.Run();
      editor.Close();
    }
  }
  s.mixSide = 0;
  s.windowMode = callerMode;
  return result;
}

void CreateMixTapeDialog(AppState& s) {
  ui::ShowMixModified(false);
  FreeMixTape(s.mixTape);
  const uint8_t blackOnGreen = ui::ColorAttr(0, 2);
  bool opened = ui::OpenWindow(8, 20, 11, 40, blackOnGreen, blackOnGreen, ui::kFrameDouble,
                               ui::kShadowLowerLeft, true);
  s.mixTape = NewMixTape();
  if (!s.mixTape) {
    // The dialog window comes down before the error box goes up.
    if (opened) ui::CloseWindow();
    ui::ShowError("Not Enough Memory!", "");
    return;
  }
  if (!opened) return;  // the kit has said why; the tape is new and empty

  ui::DrawDivider(2, 40);
  ui::CenterAt(9, 22, 60, "Create New Mix Tape", ui::ColorAttr(15, 2));
  ui::WriteAt(11, 22, "Length/Side (Minutes) :", blackOnGreen);
  ui::WriteAt(13, 22, "Side 1 Title:", blackOnGreen);
  ui::WriteAt(16, 22, "Side 2 Title:", blackOnGreen);
  ui::SetAreaAttr(14, 22, 1, 35, ui::ColorAttr(15, 0));
  ui::SetAreaAttr(17, 22, 1, 35, ui::ColorAttr(15, 0));

  ui::ShowStatus("Enter number for length in minutes of each side.");
  int16_t minutes = 0;
  // Asks again until the entry parses, so the tape gets its length only from a valid number of at
  // most two characters.
  for (;;) {
    std::string typed = EditAt(11, 46, 2, "", 15, 0);
    if (ParseWholeNumber(typed, minutes)) break;
    ui::ShowError("Invalid Side Length!", "Must be a number!");
  }
  s.mixTape->sideMinutes = minutes;
  ui::ShowStatus("Enter side 1 title for new mix tape.");
  s.mixTape->side1Title = EditAt(14, 22, 35, "", 15, 0);
  ui::ShowStatus("Enter side 2 title for new mix tape.");
  // May be left empty; the editor then shows side 1's title for side 2.
  s.mixTape->side2Title = EditAt(17, 22, 35, "", 15, 0);
  ui::CloseWindow();
}

}  // namespace mixtape
