#include "platform/speaker.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace platform {

void RecordingSpeaker::Sound(int hz) {
  tones_.push_back({hz, 0});
  sounding_ = true;
}

void RecordingSpeaker::Delay(int ms) {
  if (sounding_ && !tones_.empty()) tones_.back().ms += ms;
}

void RecordingSpeaker::NoSound() { sounding_ = false; }

void BellSpeaker::Sound(int) {
  // The bell goes straight to the terminal; curses owns stdout otherwise, so
  // write the byte unbuffered to its descriptor.
  std::fputc('\a', stdout);
  std::fflush(stdout);
}

void BellSpeaker::Delay(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
