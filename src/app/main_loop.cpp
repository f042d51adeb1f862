/*
 * Feeds keys one by one to the artist window, refreshing the status rows before each read;
 * quitRequested is tested only between keys, never during one.
 */
#include "app/main_loop.h"

#include "platform/machine.h"
#include "state/app_state.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "windows/artist_window.h"

namespace app {

void HandleMainKey(AppState& s) { artists::ArtistWindow(s).HandleKey(platform::ReadKey()); }

void RunMainLoop(AppState& s) {
  artists::ArtistWindow window(s);
  while (!s.quitRequested) {
    ui::ShowFreeMemory();
    ui::ShowStatus(" ");
    ui::ShowFreeMemory();
    window.HandleKey(platform::ReadKey());
  }
}

}  // namespace app
