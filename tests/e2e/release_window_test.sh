# Open DEMO.VYD, Ctrl-J into the first artist's releases, add a song through the guided
# entry, edit the release title, leave with Escape, save, and find both in the file on disk.
. "$(dirname "$0")/lib.sh"

open_demo
count=$(row 7 | cut -c61)

# Ctrl-J (the terminal's Ctrl-Enter) opens the release window over the artist window.
keys C-j
wait_for "ESCape to Return to Artist Window"
expect_row 4 4 "Artist:The Copper Lanterns"
expect_row 6 4 "Release: Lanterns in the Fog"
expect_row 21 4 "↑↓ - Select Field  ←→ - Toggle  Enter-Edit  PgUp/PgDn-Releases"

# Up from Year wraps to the last song's seconds; Down there offers a new song.
keys Up
keys Down
wait_for "Add New Song (Y/N)?"
keys Left
keys Enter
wait_for "Enter Track Number for new song."
keys -l C1
keys Enter
wait_for "Enter Name of Track C1."
keys -l "New Tune"
keys Enter
wait_for "Select Writer(s) of Track 10 using ↑ and ↓."
# Up steps back to the writer of the song before.
keys Up
expect_row 10 35 "M. Reyes"
keys Enter
wait_for "Editing Writer(s) of Track C1..."
keys Enter
wait_for "Enter Length in Minutes of Track C1."
keys -l 4
keys Enter
keys -l 5
keys Enter
wait_for "ESCape to Return to Artist Window"
expect_row 20 4 "C1 -- New Tune"
expect_row 20 72 " 4:05"
expect_row 21 71 " 39:56"
row 23 | grep -qF "Database Modified" || fail "no Database Modified marker"

# Down from the new last song: No wraps to Year; Down again to the title, typed over.
keys Down
wait_for "Add New Song (Y/N)?"
keys Enter
keys Down
keys -l X
keys Enter
expect_row 6 13 "XLanterns in the Fog"

keys Escape
wait_for "Artist Selection Window"
pane | grep -qF "PgUp/PgDn" && fail "the release window is still on screen"
[ "$(row 7 | cut -c61)" = "$count" ] || fail "the release count changed"

save_catalog_as NEWCAT

# The file is DEMO.VYD with the new title, one more song counted and the song after the
# release's last one.
sed -e '3s/^.*\r$/XLanterns in the Fog\r/' -e '9s/^9\r$/10\r/' \
    -e '36a C1\r\nNew Tune\r\n4 5 M. Reyes\r' "$WORK/DEMO.VYD" > "$WORK/expected"
cmp -s "$WORK/NEWCAT.VYD" "$WORK/expected" || {
  diff <(cat -A "$WORK/expected") <(cat -A "$WORK/NEWCAT.VYD") | head -20
  fail "NEWCAT.VYD is not DEMO.VYD with the edits"
}

quit_with_yes
echo PASS
