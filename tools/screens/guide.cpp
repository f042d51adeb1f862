/*
 * Plays a fixed script of keys through the real program and hands a picture of the screen to a
 * callback after each step. RunGuide prepares a fresh folder with the data files, then starts the
 * program on a machine with a scripted keyboard, a recording speaker and a stopped clock. The
 * keyboard drives everything: when a step's keys are gone and the program asks for another, it
 * reports the picture and loads the next step. After the last step it throws KeysExhausted, which
 * is how a successful run ends; the machine and working directory from before are then put back.
 */
#include "screens/guide.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/main_loop.h"
#include "app/startup.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/speaker.h"
#include "state/app_state.h"

namespace screens {

namespace {

namespace fs = std::filesystem;
namespace key = platform::key;

// The script: plain text is typed; a word in braces is a key: {Enter},
// {Esc}, {F10}, {Up}, {Down}, {Left}, {Right}, {Home}, {PgDn}, {PgUp},
// {Ins}, {Ctrl-J} (Ctrl-Enter), {Alt-X} for a letter or digit X.
std::deque<int> Codes(const std::string& script) {
  std::deque<int> codes;
  for (size_t i = 0; i < script.size();) {
    if (script[i] != '{') {
      // The cast keeps characters above 127 positive, so they are not taken for negative codes.
      codes.push_back(static_cast<unsigned char>(script[i++]));
      continue;
    }
    const size_t end = script.find('}', i);
    if (end == std::string::npos) throw std::invalid_argument("unclosed key in " + script);
    // For "{Up}" at i = 0 the closing brace is at 3, so the name is the 2 characters from 1, and
    // reading goes on at 4.
    const std::string name = script.substr(i + 1, end - i - 1);
    i = end + 1;
    // An extended key takes two reads, a 0 and then its scan code, so both must go in together and
    // in this order.
    auto ext = [&](int scan) {
      codes.push_back(0);
      codes.push_back(scan);
    };
    if (name == "Enter") codes.push_back(key::kEnter);
    else if (name == "Esc") codes.push_back(key::kEscape);
    else if (name == "Ctrl-J") codes.push_back(key::kCtrlEnter);
    else if (name == "F10") ext(key::kF10);
    else if (name == "Up") ext(key::kUp);
    else if (name == "Down") ext(key::kDown);
    else if (name == "Left") ext(key::kLeft);
    else if (name == "Right") ext(key::kRight);
    else if (name == "Home") ext(key::kHome);
    else if (name == "PgDn") ext(key::kPgDn);
    else if (name == "PgUp") ext(key::kPgUp);
    else if (name == "Ins") ext(key::kIns);
    else if (name.size() == 5 && name.compare(0, 4, "Alt-") == 0 && key::AltScanCode(name[4]) != 0)
      ext(key::AltScanCode(name[4]));
    else
      throw std::invalid_argument("unknown key {" + name + "}");
  }
  return codes;
}

// Hands out one step's keys at a time; when they are used up and the
// program waits for the next key, the screen is at rest: its picture is
// taken and the next step's keys follow.
class GuideKeyboard : public platform::Keyboard {
 public:
  // The steps are kept by reference, so the vector must outlive the keyboard; the static one from
  // GuideSteps does.
  GuideKeyboard(const std::vector<GuideStep>& steps,
                std::function<void(const GuideStep&, const platform::Screen&)> shot)
      : steps_(steps), shot_(std::move(shot)) {}

  // A loop is needed because a step may have no keys. The first read loads the empty script of
  // step 1, goes round again, reports the start screen as step 1 and loads step 2.
  int ReadKey() override {
    while (codes_.empty()) {
      // next_ is already one past the step whose keys were used up, hence the - 1. The picture
      // comes before the check for the end, or the last step would have none.
      if (next_ > 0) shot_(steps_[next_ - 1], platform::machine().screen());
      if (next_ >= steps_.size()) throw platform::KeysExhausted();
      codes_ = Codes(steps_[next_++].script);
    }
    const int c = codes_.front();
    codes_.pop_front();
    return c;
  }
  // Between two steps this says no key is waiting, so a program that only polls does not move the
  // guide on; a call to ReadKey does.
  bool KeyPressed() override { return !codes_.empty(); }
  bool Finished() const { return next_ >= steps_.size() && codes_.empty(); }

 private:
  const std::vector<GuideStep>& steps_;
  std::function<void(const GuideStep&, const platform::Screen&)> shot_;
  std::deque<int> codes_;
  size_t next_ = 0;
};

// A file's modification time set to the guide's moment, so the catalog's
// "Last Update" never changes.
void SetFileTime(const std::string& path, const platform::DateTime& t) {
  // tm counts years from 1900 and months from 0, so month 12 becomes 11.
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  // With -1, mktime works out for itself whether daylight saving time applies to this local time.
  tm.tm_isdst = -1;
  const std::time_t when = std::mktime(&tm);
  utimbuf times{when, when};
  utime(path.c_str(), &times);
}

}  // namespace

// Each step goes on from the screen the one before left, so steps cannot be reordered or dropped
// on their own. The last script stops at Alt-Q, before the answer, because a program that really
// quits makes RunGuide fail.
const std::vector<GuideStep>& GuideSteps() {
  static const std::vector<GuideStep> steps = {
      {"01-start", "`make run`", ""},
      {"02-open", "Enter, then F10, Down, Enter, type `DEMO`, Enter", "{Enter}{F10}{Down}{Enter}DEMO{Enter}"},
      {"03-move", "Down and Up go through the Artist and Style cells, PgDn to the next page of artists",
       "{Down}{Down}{Down}{PgDn}"},
      {"04-new-artist", "Home, Ins, type the name, Enter, Right to pick the style, Enter",
       "{Home}{Ins}Nordic Tape Club{Enter}{Right}{Enter}"},
      {"05-new-release",
       "type the year, Enter, the title, Enter, then Enter through Media, Producer, Type, Company, Catalog "
       "Number and Quality",
       "1994{Enter}Northern Lights{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"},
      {"06-songs",
       "Down, Left, Enter (Yes: add a song), then track, title, writer, minutes and seconds, each with Enter; "
       "the same for the second song (Up offers the first song's writer)",
       "{Down}{Left}{Enter}1{Enter}Aurora Tape{Enter}N. Berg{Enter}4{Enter}12{Enter}"
       "{Down}{Left}{Enter}2{Enter}Polar Static{Enter}{Up}{Enter}{Enter}3{Enter}58{Enter}"},
      {"07-search",
       "Esc, F10, Right, Enter (Search Catalog), type the key, Enter, Down, Right four times (Song Name), "
       "Alt-S, Enter (not case sensitive)",
       "{Esc}{F10}{Right}{Enter}midnight{Enter}{Down}{Right}{Right}{Right}{Right}{Alt-S}{Enter}"},
      {"08-mix-tape", "Down to the first hit, Alt-T (to the tape), Esc, F10, Left, Enter (Edit Mix Tape)",
       "{Down}{Alt-T}{Esc}{F10}{Left}{Enter}"},
      {"09-label",
       "F10, Left, Down four times, Enter (Mix Tape Label), then Left, Enter twice (Yes: with the artists, "
       "Yes: with the times)",
       "{F10}{Left}{Down}{Down}{Down}{Down}{Enter}{Left}{Enter}{Left}{Enter}"},
      {"10-save",
       "Enter, Esc twice (back through search mode to the artists), F10, Down, Down, Enter (Save Catalog): the "
       "prompt proposes the catalog's name",
       "{Enter}{Esc}{Esc}{F10}{Down}{Down}{Enter}"},
      {"11-quit", "Enter (saved as DEMO.VYD, the old one kept as DEMO.VYB), then Alt-Q, Left and Enter for Yes",
       "{Enter}{Alt-Q}"},
  };
  return steps;
}

bool RunGuide(const std::string& folder, const std::string& dataDir,
              const std::function<void(const GuideStep&, const platform::Screen&)>& shot, std::string& why) {
  std::error_code ec;
  // Whatever the folder held is deleted, so each run starts from the same files and the caller
  // must pass one it can lose.
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  for (const char* name : {"DEMO.VYD", "MENU.DAT", "VINYLARY.HLP"}) {
    fs::copy_file(fs::path(dataDir) / name, fs::path(folder) / name, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      why = std::string("cannot copy ") + name + " from " + dataDir + ": " + ec.message();
      // Returning here needs no clean-up, as neither the machine nor the working directory has
      // been changed yet.
      return false;
    }
  }
  // One moment serves both the file time and the clock, so the pictures do not depend on when the
  // guide is run.
  const platform::DateTime moment{2026, 12, 24, 18, 30, 0};
  SetFileTime(folder + "/DEMO.VYD", moment);

  const fs::path before = fs::current_path();
  // The folder and dataDir may be relative paths, so all use of them comes before this change.
  fs::current_path(folder);
  auto keyboard = std::make_unique<GuideKeyboard>(GuideSteps(), shot);
  // The machine takes over the keyboard, and this plain pointer stays valid only until
  // UninstallMachine below.
  GuideKeyboard* keys = keyboard.get();
  std::unique_ptr<platform::Machine> previous;
  // A machine already installed is set aside and put back at the end.
  if (platform::HasMachine()) previous = platform::UninstallMachine();
  platform::InstallMachine(std::make_unique<platform::Machine>(std::move(keyboard),
                                                               std::make_unique<platform::RecordingSpeaker>(),
                                                               std::make_unique<platform::FixedClock>(moment)));
  bool ok = true;
  {
    // The inner block ends the state's life while the guide's machine is still installed.
    AppState s;
    try {
      if (app::StartupFailure f = app::StartUp(s, "DEFAULT")) {
        why = "start-up failed: " + f.operation + " " + f.file;
        ok = false;
      } else {
        // The main loop returning means the program quit with steps still to play, so this counts
        // as a failure.
        app::RunMainLoop(s);
        why = "the program ended before the guide did";
        ok = false;
      }
    } catch (const platform::KeysExhausted&) {
      // The last picture is taken: the guide is done.
      ok = keys->Finished();
      if (!ok) why = "the program asked for more keys than a step gives";
    }
    app::ShutDown(s);
  }
  platform::UninstallMachine();
  if (previous) platform::InstallMachine(std::move(previous));
  fs::current_path(before);
  return ok;
}

}  // namespace screens
