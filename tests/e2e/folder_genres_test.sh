# The folder import from the File menu on a folder of one song per artist whose genres no
# default style is named by (Metal, Death Metal, Acid Jazz, Jazz+Funk, Modern Classical,
# Classic Rock, Alternative Rock, Bebop): each artist gets the style its genre belongs to, and
# the genre of no style's family (Trip-Hop) is listed in NAME.LOG. A folder of one song is told
# as one song of one file, in one release by one artist.
. "$(dirname "$0")/lib.sh"

MAKE="$(dirname "$BIN")/make_music_folder"
[ -x "$MAKE" ] || { echo "SKIP: no make_music_folder beside the program"; exit 77; }
"$MAKE" --genres "$WORK/genres"; rc=$?
[ $rc = 77 ] && { echo "SKIP: the audio tools are missing"; exit 77; }
[ $rc = 0 ] || fail "the music folder could not be made"
mkdir -p "$WORK/one"
cp "$WORK/genres/Artist 1.flac" "$WORK/one/"

# File menu, last command: the folder (what was proposed taken away), then the catalog's name.
import_folder() {  # folder, name
  keys F10
  keys Up
  keys Enter
  wait_for "Catalog a Music Folder"
  keys End
  tmux -L "$SOCK" send-keys -N 70 BSpace
  keys -l "$1"
  keys Enter
  wait_for "New Catalog from Folder"
  type_name "$2"
}

start
wait_for "Vinylary! Version v1.00b"
keys Enter
wait_for "Artist Selection Window"
import_folder "$WORK/genres" GENRES
wait_for "GENRES.VYD: 9 songs of 9 files"
wait_for "in 9 releases by 9 artists."
wait_for "Notes are in GENRES.LOG."
keys Enter
wait_for "Artist 9"
n=0
for style in "Heavy Metal" "Heavy Metal" "Jazz" "Jazz" "Classical" "Clssc. Rock" "Alternative" "Jazz" "Pop/Rock"; do
  n=$((n + 1))
  line=$(row $((6 + n)))
  echo "$line" | grep -qE "Artist $n +$style " || fail "Artist $n: $line (expected $style)"
done
grep -qF "1 genre names no configured style (Pop/Rock unless the artist's other songs name one): Trip-Hop" \
  "$WORK/GENRES.LOG" || fail "GENRES.LOG: $(cat "$WORK/GENRES.LOG")"

import_folder "$WORK/one" ONE
wait_for "ONE.VYD: 1 song of 1 file"
wait_for "in 1 release by 1 artist."
keys Enter
wait_for "Artist 1"
quit_with_yes
[ "$(cat "$WORK/rc")" = 0 ] || fail "exit code $(cat "$WORK/rc")"
echo PASS
