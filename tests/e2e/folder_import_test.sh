# A music folder made by the test (silent files of every kind, tagged through TagLib) becomes a
# catalog from the File menu's last command: its prompts, the count of files read with the
# spinner and the percentage while it reads, the box with the counts, and the new catalog's
# artists in the artist window. Then the same from the command line, never over a catalog.
. "$(dirname "$0")/lib.sh"

MAKE="$(dirname "$BIN")/make_music_folder"
[ -x "$MAKE" ] || { echo "SKIP: no make_music_folder beside the program"; exit 77; }
"$MAKE" "$WORK/music"; rc=$?
[ $rc = 77 ] && { echo "SKIP: the audio tools are missing"; exit 77; }
[ $rc = 0 ] || fail "the music folder could not be made"
# Enough files for the reading to be seen: 8000 more names of one song of Début.
mkdir -p "$WORK/music/Björk/More"
perl -e 'for (1 .. 8000) { link($ARGV[0], "$ARGV[1]/$_.mp3") or die "$!" }' \
  "$WORK/music/Björk/Début/02 Crying.mp3" "$WORK/music/Björk/More" || fail "the copies could not be made"

# A release of 8000 songs needs more than the DOS machine's 640 KiB.
start "$WORK" --heap=4000
wait_for "Vinylary! Version v1.00b"
keys Enter
# File menu, last command: Up from the first wraps round to it.
keys F10
keys Up
keys Enter
wait_for "Catalog a Music Folder"
wait_for "Enter the folder (Enter alone returns):"
keys -l "$WORK/music"
keys Enter
wait_for "New Catalog from Folder"
wait_for "MUSIC"
keys End
keys BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
keys -l LIB
tmux -L "$SOCK" send-keys Enter
# While it reads: the count of files read of all, the spinner, the percentage on row 2.
seen=""
for _ in $(seq 1 1000); do
  line=$(row 25)
  if echo "$line" | grep -qE "Reading Music Files\.\.\. [0-9]+ of 8013 [-/|\\]"; then
    seen=$line
    percent=$(row 2)
    break
  fi
done
[ -n "$seen" ] || fail "the reading's progress was never shown"
echo "$percent" | grep -qE "^ *[0-9]+% Done" || fail "no percentage on row 2 while reading: $percent"
wait_for "LIB.VYD: 8012 songs of 8013 files"
wait_for "in 4 releases by 4 artists."
wait_for "1 skipped: see LIB.LOG."
keys Enter
wait_for "Various Artists"
expect_row 7 11 "Björk"
expect_row 8 11 "The Doubles"
expect_row 9 11 "Unknown Artist"
expect_row 10 11 "Various Artists"
[ -f "$WORK/LIB.VYD" ] || fail "no LIB.VYD"
grep -qF "broken.flac: skipped: damaged: not a readable FLAC file" "$WORK/LIB.LOG" || fail "LIB.LOG: $(cat "$WORK/LIB.LOG")"
quit_with_yes

# The command line: the same catalog, and never over it.
cd "$WORK" || fail "no work folder"
"$BIN" --heap=4000 --import-folder music AGAIN 2>err.txt </dev/null || fail "import exited $?: $(cat err.txt)"
cmp -s LIB.VYD AGAIN.VYD || fail "the command line made another catalog"
grep -qF "AGAIN.VYD written: 4 artists, 4 releases, 8012 songs from 8013 files (1 skipped, 2 without tags)" err.txt ||
  fail "import said: $(cat err.txt)"
"$BIN" --import-folder music AGAIN 2>err.txt </dev/null && fail "an existing catalog was overwritten"
grep -qF "AGAIN.VYD exists: a catalog is never overwritten" err.txt || fail "no word of the existing catalog: $(cat err.txt)"
"$BIN" --import-folder nowhere NEW 2>err.txt </dev/null
[ $? = 1 ] || fail "a missing folder did not exit 1"
[ -f NEW.VYD ] && fail "a catalog was written from no folder"
echo PASS
