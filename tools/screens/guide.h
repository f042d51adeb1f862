// The first-use guide of the README, step by step: the keys a new user
// presses and the screen each step leaves. The program runs on a headless
// machine in a folder of its own, with a fixed clock, so the pictures are
// the same on every run and change only when the program does.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace screens {

struct GuideStep {
  std::string picture;  // file name in doc/screens/, without ".png"
  std::string keys;     // what is pressed, as the README writes it
  std::string script;   // the same keys for the machine (see guide.cpp)
};

const std::vector<GuideStep>& GuideSteps();

// Runs the whole guide in `folder` (made empty first, the example catalog
// copied in); `shot` sees the screen after each step's keys. The data files
// come from dataDir. False, with `why`, when the program ended early or
// waited for a key the guide does not give.
bool RunGuide(const std::string& folder, const std::string& dataDir,
              const std::function<void(const GuideStep&, const platform::Screen&)>& shot, std::string& why);

}  // namespace screens
