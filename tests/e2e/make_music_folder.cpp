// make_music_folder [--genres] DIR: the music folder of the tests, for the
// real-terminal tests of the folder import; with --genres the folder of one
// song per artist in genres no default style is named by. Exit status 77
// when the audio tools are missing.
#include <cstdio>
#include <cstring>
#include <string>

#include "support/music_fixtures.h"

int main(int argc, char** argv) {
  const bool genres = argc == 3 && std::strcmp(argv[1], "--genres") == 0;
  if (argc != 2 && !genres) {
    std::fprintf(stderr, "usage: make_music_folder [--genres] DIR\n");
    return 2;
  }
  std::string why;
  const char* dir = argv[argc - 1];
  if (!(genres ? vytest::MakeGenreFolder(dir, why) : vytest::MakeMusicFolder(dir, why))) {
    std::fprintf(stderr, "make_music_folder: %s\n", why.c_str());
    std::string missing;
    return vytest::HaveAudioTools(missing) ? 1 : 77;
  }
  return 0;
}
