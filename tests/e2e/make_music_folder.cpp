// make_music_folder DIR: the music folder of the tests, for the real-terminal
// test of the folder import. Exit status 77 when the audio tools are missing.
#include <cstdio>
#include <string>

#include "support/music_fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_music_folder DIR\n");
    return 2;
  }
  std::string why;
  if (!vytest::MakeMusicFolder(argv[1], why)) {
    std::fprintf(stderr, "make_music_folder: %s\n", why.c_str());
    std::string missing;
    return vytest::HaveAudioTools(missing) ? 1 : 77;
  }
  return 0;
}
