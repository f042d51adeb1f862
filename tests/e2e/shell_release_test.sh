# The DOS shell from the release window: with COMSPEC naming a small script, the window
# comes back on the same release, with its song list scrolled as it was and the same field
# highlighted; the keys then go on from there, and Escape still gives back the artist window.
. "$(dirname "$0")/lib.sh"

cursor() { tmux -L "$SOCK" display-message -p '#{cursor_x},#{cursor_y}'; }

printf '#!/bin/sh\necho "inside the shell"\nread answer\n' > "$WORK/shell.sh"
chmod +x "$WORK/shell.sh"
export COMSPEC="$WORK/shell.sh"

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
artists=$(pane)

# The first artist's second release has eleven songs: from Year, 58 Downs reach the Track
# cell of song 11 with the list scrolled by one, two more its Writer cell.
keys C-j
wait_for "Lanterns in the Fog"
keys PgDn
wait_for "Harbor Lights Again"
for _ in $(seq 1 60); do tmux -L "$SOCK" send-keys Down; done
sleep 0.5
expect_row 11 78 "▲"
pane | grep -qF "Satellite Song" || fail "song 11 is not in view"
before=$(pane)
before_cursor=$(cursor)

keys F10
for _ in 1 2 3 4 5 6 7 8; do tmux -L "$SOCK" send-keys Down; done
keys Enter
wait_for "inside the shell"
keys Enter
wait_for "Harbor Lights Again"
sleep 0.3
[ "$(pane)" = "$before" ] || { echo "--- before ---"; echo "$before"; fail "the release window did not come back as it was"; }
[ "$(cursor)" = "$before_cursor" ] || fail "cursor at $(cursor), was at $before_cursor"

# The window goes on where it was: Escape leaves it for the artist window.
keys Escape
sleep 0.3
[ "$(pane)" = "$artists" ] || fail "the artist window under the release window was not whole"
quit_with_yes
echo PASS
