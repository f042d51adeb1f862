/*
 * Keeps the one runner handed to SetMenuRunner and passes each RunWindowMenu call on to it,
 * returning its result.
 */
#include "windows/window_menu.h"

#include <utility>

namespace windows {

namespace {

MenuRunner& Runner() {
  static MenuRunner runner;
  return runner;
}

}  // namespace

void SetMenuRunner(MenuRunner runner) { Runner() = std::move(runner); }

CommandResult RunWindowMenu(AppState& s, bool nestedView) {
  return Runner() ? Runner()(s, nestedView) : CommandResult::kNothingChanged;
}

}  // namespace windows
