// The machine the program runs on: screen, keyboard, speaker, clock, heap and,
// on a real terminal, the display that shows the screen. It is process-wide,
// like the hardware it stands for; a test installs a headless machine.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/clock.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/speaker.h"

namespace platform {

// Paces the copies a display makes while a long pass runs: the first one
// when the pass has run for an interval since the key that started it, then
// one per interval. A pass shorter than that costs no output at all.
class LivePacer {
 public:
  static constexpr int64_t kIntervalMs = 50;
  void Restart(int64_t nowMs) { since_ = nowMs; }
  bool Due(int64_t nowMs) {
    if (nowMs - since_ < kIntervalMs) return false;
    since_ = nowMs;
    return true;
  }

 private:
  int64_t since_ = 0;
};

// What shows the screen model to a person. Absent on a headless machine.
class Display {
 public:
  virtual ~Display() = default;
  virtual void Flush() = 0;    // copy the changed cells out
  // Called during long passes: a flush when one is due (see Machine::LiveUpdate).
  virtual void LiveUpdate() {}
  virtual void Suspend() = 0;  // give the terminal back (shell escape)
  virtual void Resume() = 0;   // take it again and redraw everything
};

class Machine {
 public:
  Machine(std::unique_ptr<Keyboard> keyboard, std::unique_ptr<Speaker> speaker,
          std::unique_ptr<Clock> clock, int64_t heapBytes = Heap::kDefaultCapacity);
  virtual ~Machine();

  Screen& screen() { return screen_; }
  Heap& heap() { return heap_; }
  Keyboard& keyboard() { return *keyboard_; }
  Speaker& speaker() { return *speaker_; }
  Clock& clock() { return *clock_; }
  Display* display() { return display_; }
  void SetDisplay(Display* d) { display_ = d; }
  bool Headless() const { return display_ == nullptr; }

  // One visible step of an animation (the grow effect): shown and held
  // briefly on a terminal, free on a headless machine.
  void AnimationStep(int ms);
  // Lets what the screen shows reach the person during a long pass: the
  // display copies the model out when the pass has run a while since the
  // last copy. Cheap enough to call for every record.
  void LiveUpdate() {
    if (display_) display_->LiveUpdate();
  }

 private:
  Screen screen_;
  Heap heap_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<Clock> clock_;
  Display* display_ = nullptr;
};

// The installed machine. Installing replaces (and destroys) the previous one.
Machine& machine();
bool HasMachine();
void InstallMachine(std::unique_ptr<Machine> m);
std::unique_ptr<Machine> UninstallMachine();

inline Screen& screen() { return machine().screen(); }
// The installed machine's heap; without a machine (a file format core driven
// by a test, a fuzz target or a benchmark) a heap of the default capacity
// that belongs to no machine.
Heap& heap();
inline Keyboard& keyboard() { return machine().keyboard(); }
inline Speaker& speaker() { return machine().speaker(); }
inline Clock& clock() { return machine().clock(); }

// Reads one key code: 0 then the scan code for an extended key.
inline int ReadKey() { return keyboard().ReadKey(); }
// The character behind the key::kRefusedChar just read (see Keyboard).
inline char32_t TypedChar() { return keyboard().TypedChar(); }
// What the screen shows, out to the terminal now and then during a long pass
// (nothing on a headless machine or without a machine).
void LiveUpdate();
// The same at once, whether or not a copy is due: a step that is about to
// run a while without showing anything.
void ShowNow();
inline bool KeyPressed() { return keyboard().KeyPressed(); }
// See Keyboard::Listen; nothing without a machine.
void Listen();

// A headless machine with a scripted keyboard, a recording speaker and a
// fixed clock; installed for the lifetime of this object.
class HeadlessMachine {
 public:
  explicit HeadlessMachine(int64_t heapBytes = Heap::kDefaultCapacity);
  ~HeadlessMachine();
  HeadlessMachine(const HeadlessMachine&) = delete;
  HeadlessMachine& operator=(const HeadlessMachine&) = delete;

  ScriptedKeyboard& keys() { return *keys_; }
  RecordingSpeaker& speaker() { return *speaker_; }
  FixedClock& clock() { return *clock_; }
  Screen& screen() { return machine().screen(); }

 private:
  ScriptedKeyboard* keys_;
  RecordingSpeaker* speaker_;
  FixedClock* clock_;
  std::unique_ptr<Machine> previous_;
};

}  // namespace platform
