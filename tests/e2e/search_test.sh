# Search DEMO.VYD on a real terminal for a song title that several artists recorded: the
# results window lists every hit, the arrows move through them, Enter and Alt-T act on the
# hit, and Escape gives back the artist window exactly as it was.
. "$(dirname "$0")/lib.sh"

cp "$SRC/data/DEMO.VYD" "$WORK/"
first=$(head -n 1 "$WORK/DEMO.VYD" | tr -d '\r')
start
wait_for "Vinylary! Version v1.00b"
keys Enter
keys F10
keys Down
keys Enter
wait_for "Open Music Database File"
keys -l DEMO
keys Enter
wait_for "$first"
before=$(pane | sed -n '3,22p')

# The Search menu, its one command.
keys F10
keys Right
keys Enter
wait_for "Search Results"
expect_row 5 28 "Key:"
expect_row 5 58 "Field:"
expect_row 5 65 "Artist Name"
expect_row 21 5 "↑↓-Select Result"

# Typing on Key starts the editor with that letter; Down to Field, Right four times to
# Song Name; Alt-S asks about case and runs the search.
keys -l "garden song"
wait_for "Enter the new string to search for & hit enter."
keys Enter
expect_row 5 33 "garden song"
keys Down
keys Right Right Right Right
expect_row 5 65 "Song Name"
keys M-s
wait_for "Case Sensitive?"
keys Enter
wait_for "ESCape to exit Search Mode . . ."
expect_row 5 33 "GARDEN SONG"
expect_row 7 9 "Artist"
expect_row 7 28 "Release:"
expect_row 7 47 "Song"
# Four artists recorded it; the first name is cut with the mark in its column's last cell.
expect_row 8 5 " 1. The Copper Lante►"
expect_row 8 47 "Garden Song"
for r in 9 10 11; do expect_row "$r" 47 "Garden Song"; done
expect_row 12 9 "                    "
row 2 | grep -qF "100% Done" || fail "no progress shown after the search"
hits=$(pane | sed -n '8,11p' | cut -c9-25 | sed 's/ *$//')
[ "$(echo "$hits" | sort -u | wc -l)" = 4 ] || fail "expected four different artists: $hits"

# Down to Field, to the first hit, then to the third: the cursor stands on its row.
keys Down Down Down Down
cursor=$(tmux -L "$SOCK" display -p '#{cursor_y},#{cursor_x}')
[ "$cursor" = "9,8" ] || fail "cursor at $cursor, not on the third hit"

# Enter opens the hit's release with the found song current; Escape comes back to the same
# list. Alt-T adds the hit's song to the mix tape, and the confirmation waits for a key.
list=$(pane | sed -n '3,22p')
keys Enter
wait_for "ESCape to Return to Artist Window"
expect_row 4 4 "Artist:Kestrel Rowe"
# The found song's Track cell is current: row 5 of the songs holds Garden Song.
expect_row 15 4 "05 -- Garden Song"
cursor=$(tmux -L "$SOCK" display -p '#{cursor_y},#{cursor_x}')
[ "$cursor" = "14,3" ] || fail "cursor at $cursor, not on the found song's Track cell"
keys Escape
wait_for "ESCape to exit Search Mode . . ."
[ "$(pane | sed -n '3,22p')" = "$list" ] || fail "the hits changed after the release window"
expect_row 10 5 " 3."
expect_row 5 33 "GARDEN SONG"
expect_row 5 65 "Song Name"
expect_row 10 47 "Garden Song"
keys M-t
wait_for "Song Added to Mix Tape.  Strike a key..."
row 23 | grep -qF "Mix Modified" || fail "no Mix Modified marker"
keys Space
wait_for "ESCape to exit Search Mode . . ."

# Escape: the artist window as it was, its first artist current.
keys Escape
sleep 0.3
pane | grep -qF "Search Results" && fail "the search window is still open"
after=$(pane | sed -n '3,22p')
[ "$before" = "$after" ] || fail "the artist window changed"
cursor=$(tmux -L "$SOCK" display -p '#{cursor_y},#{cursor_x}')
[ "$cursor" = "6,10" ] || fail "cursor at $cursor, not on the first artist"

# The mix tape holds the third hit's song.
keys F10
keys Right Right Right
keys Enter
wait_for "Garden Song"
pane | grep -F "Garden Song" | grep -qF "Kestrel Rowe" || fail "the mix tape does not hold Kestrel Rowe's Garden Song"
keys Escape

quit_with_yes
echo PASS
