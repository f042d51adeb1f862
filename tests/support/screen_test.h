// Fixtures for tests that drive the program on a headless machine and read the
// screen model back.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fixed_string.h"
#include "platform/machine.h"

// Record texts print as text in a failed expectation.
template <int N>
void PrintTo(const FixedString<N>& s, std::ostream* os) {
  *os << '"' << s.str() << '"';
}

namespace vytest {

// A headless machine for each test: scripted keys, recorded tones, a fixed
// clock (December 21, 1995).
class ScreenTest : public ::testing::Test {
 protected:
  // The windows reach the menu through the program's dispatcher, as after
  // start-up.
  ScreenTest();

  platform::HeadlessMachine machine_;

  platform::ScriptedKeyboard& keys() { return machine_.keys(); }
  platform::Screen& screen() { return machine_.screen(); }
  std::string TextAt(int row, int col, int len) const;
  uint8_t AttrAt(int row, int col) const;
  // The whole screen as 25 lines of 80 characters.
  std::string Dump() const;
  // Every cell, character and attribute, row by row.
  std::vector<platform::Cell> Cells() const;
  // Fills the screen so that every cell differs from its neighbours in both
  // character and attribute: a box that gives back the wrong cell is caught.
  void PaintPattern();
};

// Runs each test in a fresh empty directory, which is also the DOS current
// directory, and removes it afterwards.
class TempDirTest : public ScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path dir_;
  std::filesystem::path oldCwd_;
  // Whole file contents, bytes as stored.
  static std::string ReadFile(const std::filesystem::path& p);
  static void WriteFile(const std::filesystem::path& p, const std::string& bytes);
};

// Path of a fixture in tests/data.
std::string DataPath(const std::string& name);

}  // namespace vytest
