// The PC speaker: tones and delays. A terminal rings its bell for a tone; a
// headless machine records tones and skips delays.
#pragma once
#include <vector>

namespace platform {

struct Tone {
  int hz;
  int ms;  // the delay that followed the tone before silence or the next tone
  bool operator==(const Tone&) const = default;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Sound(int hz) = 0;
  virtual void Delay(int ms) = 0;
  virtual void NoSound() = 0;
};

// Records what was played; delays cost nothing.
class RecordingSpeaker : public Speaker {
 public:
  void Sound(int hz) override;
  void Delay(int ms) override;
  void NoSound() override;
  const std::vector<Tone>& Tones() const { return tones_; }
  bool Silent() const { return !sounding_; }

 private:
  std::vector<Tone> tones_;
  bool sounding_ = false;
};

// Rings the terminal bell once per tone and really sleeps.
class BellSpeaker : public Speaker {
 public:
  void Sound(int hz) override;
  void Delay(int ms) override;
  void NoSound() override {}
};

}  // namespace platform
