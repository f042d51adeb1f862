# F1 in the artist window shows topic 1 of the installed VINYLARY.HLP in the help box; an
# arrow key closes it, is taken whole, and the screen and cursor come back as they were.
# Without a help file anywhere, F1 tells so in the error box.
. "$(dirname "$0")/lib.sh"

cursor() { tmux -L "$SOCK" display-message -p '#{cursor_x},#{cursor_y}'; }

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
keys Down
before=$(pane)
before_cursor=$(cursor)

keys F1
wait_for "Help System"
expect_row 5 5 " Help System "
expect_row 5 22 "Topic: Artist Window"
expect_row 5 64 "Page  1 of  1"
expect_row 4 3 "╔════════════════╤"
expect_row 19 3 "╟─"
expect_row 7 6 "Up, Down"
expect_row 25 24 "Hit any key to continue. . ."
pane | grep -qF "Ctrl-Enter" || fail "topic 1 does not tell Ctrl-Enter"

keys Down
sleep 0.3
[ "$(pane)" = "$before" ] || fail "the screen did not come back as it was"
[ "$(cursor)" = "$before_cursor" ] || fail "cursor at $(cursor), was at $before_cursor"
quit_with_yes
[ "$(cat "$WORK/rc")" = 0 ] || fail "exit code $(cat "$WORK/rc")"

# Away from its data folder, with MENU.DAT beside it but no help file.
tmux -L "$SOCK" kill-server 2>/dev/null
rm -f "$WORK/rc"
mkdir -p "$WORK/bin" "$WORK/alone"
cp "$BIN" "$WORK/bin/vinylary"
cp "$SRC/data/MENU.DAT" "$WORK/alone/"
BIN="$WORK/bin/vinylary"
start "$WORK/alone"
wait_for "Vinylary! Version v1.00b"
keys Enter
before=$(pane)
keys F1
wait_for "VINYLARY.HLP Not Found!"
pane | grep -qF "External Help File" || fail "no External Help File line"
keys Enter
sleep 0.3
[ "$(pane)" = "$before" ] || fail "the screen did not come back after the error box"
quit_with_yes
echo PASS
