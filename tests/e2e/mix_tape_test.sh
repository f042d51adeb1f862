# The mix tape on a real terminal: songs from the release window (when it is there) and from
# a tape file, the mix tape window with a song moved, the tape saved and its label written,
# and both files checked on disk.
. "$(dirname "$0")/lib.sh"

cp "$SRC/data/DEMO.VYD" "$WORK/"
cp "$SRC/tests/data/mixtape/roadtrip.VYT" "$WORK/ROADTRIP.VYT"

start
wait_for "Vinylary! Version v1.00b"
keys Enter

# Open Mix Tape: the tape of two songs on side 1; the window opens on it.
mix_command 3
wait_for "Open Music Tape Mix File"
type_name ROADTRIP
wait_for "ESCape to exit Mix Tape Editing"
expect_row 4 20 "ROADTRIP"
expect_row 4 71 " 45"
expect_row 6 32 "Road Trip"
expect_row 8 9 "Highway Song"
expect_row 9 9 "Long Way Round"
expect_row 9 72 "12:05"
expect_row 19 47 "Total Length This Side:  15:50"
expect_row 20 45 "Time Remaining This Side:  29:10"

# Down twice to the first song, Alt-M, Enter on the song that took its place, Yes: below it.
keys Down
keys Down
keys M-m
wait_for "Move to new position to insert and press enter."
keys Enter
wait_for "Insert Song Below?"
keys Left
keys Enter
expect_row 8 9 "Long Way Round"
expect_row 9 9 "Highway Song"
row 23 | grep -qF "Mix Modified" || fail "no Mix Modified marker after the move"

# The songs of a release and one song from the release window, when it is there.
from_releases=0
keys Escape
keys F10
keys Down
keys Enter
wait_for "Open Music Database File"
type_name DEMO
wait_for "The Copper Lanterns"
keys C-j
sleep 1
if pane | grep -qF "Release:"; then
  from_releases=1
  keys M-t
  wait_for "Release Added to Mix Tape."
  keys Enter
  # Down from the Year field through the other seven release fields to the first song.
  for _ in $(seq 1 8); do keys Down; done
  keys M-2
  wait_for "Song Added to Mix Tape, Side 2."
  keys Enter
  keys Escape
  wait_for "Artist Selection Window"
fi

# Back in the window: side 1 as moved (and the release after it), side 2 on PgDn.
mix_command 1
wait_for "ESCape to exit Mix Tape Editing"
expect_row 8 9 "Long Way Round"
if [ $from_releases = 1 ]; then
  expect_row 10 9 "Electric and Borrowed"
  expect_row 10 33 "The Copper Lan►"
  keys PgDn
  expect_row 4 46 "2"
  # The release's last two songs spilled over to side 2; the single song follows them.
  expect_row 8 9 "Highway of Hollow Hea"
  expect_row 9 9 "Waiting for the Compa"
  expect_row 10 9 "Electric and Borrowed"
  keys PgUp
fi
keys Escape
sleep 0.3
pane | grep -qF "ESCape to exit Mix Tape Editing" && fail "the mix window did not close"

# Save Mix Tape under a new name: the file holds the tape as moved.
mix_command 4
wait_for "Save Music Tape Mix File"
type_name MOVED
wait_file "$WORK/MOVED.VYT"
sleep 0.3
expected=$(printf 'Road Trip\r\n\r\n45 2 0\r\nLong Way Round\r\nThe Drivers\r\nOn the Road\r\n12 5\r\nHighway Song\r\nThe Drivers\r\nOn the Road\r\n3 45\r\n')
if [ $from_releases = 1 ]; then
  head -n 2 "$WORK/MOVED.VYT" | cmp -s - <(printf 'Road Trip\r\n\r\n') || fail "MOVED.VYT titles"
  [ "$(sed -n 3p "$WORK/MOVED.VYT")" = $'45 9 3\r' ] || fail "MOVED.VYT counts: $(sed -n 3p "$WORK/MOVED.VYT")"
  grep -qF "Electric and Borrowed" "$WORK/MOVED.VYT" || fail "the release's songs are not in MOVED.VYT"
else
  [ "$(cat "$WORK/MOVED.VYT")" = "$expected" ] || fail "MOVED.VYT differs: $(cat -A "$WORK/MOVED.VYT")"
fi
row 23 | grep -qF "Mix Modified" && fail "the marker stayed on after saving"

# Mix Tape Label: with the artists, without the times.
mix_command 5
wait_for "Include Artist's name?"
keys Left
keys Enter
wait_for "Print track times?"
keys Enter
wait_for "Mix Tape Output to File"
pane | grep -qF '.\MOVED.VYL' || fail "the information box does not name the file"
keys Enter
wait_file "$WORK/MOVED.VYL"
label="$WORK/MOVED.VYL"
rule="+---------------------------------------+"
[ "$(sed -n 1p "$label")" = "$rule"$'\r' ] || fail "label line 1: $(sed -n 1p "$label")"
[ "$(sed -n 2p "$label")" = "| Side 2                                |"$'\r' ] || fail "label line 2"
[ "$(sed -n 16p "$label")" = "| Side 1                                |"$'\r' ] || fail "label line 16"
[ "$(sed -n 17p "$label")" = "| 1. Long Way Round/The Drivers         |"$'\r' ] || fail "label line 17: $(sed -n 17p "$label")"
[ "$(sed -n 18p "$label")" = "| 2. Highway Song/The Drivers           |"$'\r' ] || fail "label line 18"
awk '{ if (length($0) != 42) exit 1 }' "$label" || fail "a label line is not 41 characters wide"
grep -qF "|  Produced By Vinylary! v1.00b         |" "$label" || fail "no Produced By line"
grep -q "^|  Created .*|"$'\r'"\$" "$label" || fail "no Created line"
if [ $from_releases = 0 ]; then
  [ "$(wc -l < "$label")" = 36 ] || fail "the label has $(wc -l < "$label") lines"
  grep -qF "|               Road Trip               |" "$label" || fail "no centred title"
  grep -qF "|  Side 1: 15:50         Side 2:  0:00  |" "$label" || fail "totals line"
fi

quit_with_yes
[ $from_releases = 1 ] || echo "NOTE: no release window in this build; songs came from the tape file only"
echo PASS
