// The headless machine of the reports tests: a keyboard that keeps a copy of
// the screen at every key read (the windows and boxes close again before the
// command returns), default configuration, a fresh folder.
#pragma once
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/program_config.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace vytest {

class SnapshotKeyboard : public platform::ScriptedKeyboard {
 public:
  int ReadKey() override {
    shots.push_back(platform::screen());
    return ScriptedKeyboard::ReadKey();
  }
  std::vector<platform::Screen> shots;
};

class ReportsTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    auto keys = std::make_unique<SnapshotKeyboard>();
    keys_ = keys.get();
    platform::InstallMachine(std::make_unique<platform::Machine>(
        std::move(keys), std::make_unique<platform::RecordingSpeaker>(),
        std::make_unique<platform::FixedClock>()));
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    ui::InitWindows();
  }
  void TearDown() override {
    platform::dos::InjectWriteFailureAfter(-1);
    TempDirTest::TearDown();
  }

  SnapshotKeyboard& keys() { return *keys_; }
  const platform::Screen& LastShot() const { return keys_->shots.back(); }

  static std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
  }
  // The two lines of every error box on screen at a key read, in order.
  std::vector<std::pair<std::string, std::string>> ErrorBoxes() const {
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const platform::Screen& s : keys_->shots)
      if (s.TextAt(9, 36, 13) == "Error Message") {
        std::pair<std::string, std::string> box{Trim(s.TextAt(12, 22, 40)),
                                                Trim(s.TextAt(13, 22, 40))};
        if (boxes.empty() || boxes.back() != box) boxes.push_back(box);
      }
    return boxes;
  }
  // Names of the files in the test folder.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  SnapshotKeyboard* keys_ = nullptr;
};

}  // namespace vytest
