/*
 * Holds the one installed machine in a single slot and sends the platform's free functions to it.
 * machine() throws when the slot is empty, heap() then falls back to a static heap, and
 * LiveUpdate(), Listen() and ShowNow() do nothing. HeadlessMachine borrows the slot: it sets the
 * earlier machine aside and puts it back at the end of its life.
 */
#include "platform/machine.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace platform {

namespace {
std::unique_ptr<Machine>& Slot() {
  static std::unique_ptr<Machine> m;
  return m;
}
}  // namespace

Machine::Machine(std::unique_ptr<Keyboard> keyboard, std::unique_ptr<Speaker> speaker,
                 std::unique_ptr<Clock> clock, int64_t heapBytes)
    : heap_(heapBytes),
      keyboard_(std::move(keyboard)),
      speaker_(std::move(speaker)),
      clock_(std::move(clock)) {}

Machine::~Machine() = default;

void Machine::AnimationStep(int ms) {
  if (!display_) return;
  display_->Flush();
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Machine& machine() {
  if (!Slot()) throw std::logic_error("no machine installed");
  return *Slot();
}

bool HasMachine() { return static_cast<bool>(Slot()); }

Heap& heap() {
  if (Machine* m = Slot().get()) return m->heap();
  static Heap detached;
  return detached;
}

void LiveUpdate() {
  if (Machine* m = Slot().get()) m->LiveUpdate();
}

void Listen() {
  if (Machine* m = Slot().get()) m->keyboard().Listen();
}

void ShowNow() {
  if (Machine* m = Slot().get())
    if (Display* d = m->display()) d->Flush();
}

void InstallMachine(std::unique_ptr<Machine> m) { Slot() = std::move(m); }

std::unique_ptr<Machine> UninstallMachine() { return std::move(Slot()); }

HeadlessMachine::HeadlessMachine(int64_t heapBytes) {
  auto keys = std::make_unique<ScriptedKeyboard>();
  auto spk = std::make_unique<RecordingSpeaker>();
  auto clk = std::make_unique<FixedClock>();
  // The plain pointers are taken before the owners move into the machine; they stay valid only
  // while that machine lives.
  keys_ = keys.get();
  speaker_ = spk.get();
  clock_ = clk.get();
  // Installing over an occupied slot destroys its machine, so the earlier one is moved out first.
  previous_ = UninstallMachine();
  InstallMachine(std::make_unique<Machine>(std::move(keys), std::move(spk), std::move(clk), heapBytes));
}

HeadlessMachine::~HeadlessMachine() { InstallMachine(std::move(previous_)); }

}  // namespace platform
