# The DOS shell from the artist window: with COMSPEC naming a small script, the menu's
# shell command hands the terminal over on a cleared screen with the way back shown, and
# when the script ends the artist window is back exactly as it was: same artist, page,
# field, indicators and cursor. Then the same with /bin/sh, left by typing EXIT. A
# COMSPEC that names nothing brings the "Command Processor" / "Not Found!" box.
. "$(dirname "$0")/lib.sh"

cursor() { tmux -L "$SOCK" display-message -p '#{cursor_x},#{cursor_y}'; }
shell_command() {  # File menu, ninth command
  keys F10
  for _ in 1 2 3 4 5 6 7 8; do tmux -L "$SOCK" send-keys Down; done
  keys Enter
}

cat > "$WORK/shell.sh" <<'SH'
#!/bin/sh
echo "inside the shell in $(pwd)"
read answer
echo "$answer" > typed.txt
SH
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
# Page 2, the third artist there, its style changed: the Database Modified marker is on.
keys PgDn
keys Down Down Down Down Down
keys Right
row 23 | grep -qF "Database Modified" || fail "no Database Modified marker"
before=$(pane)
before_cursor=$(cursor)

shell_command
wait_for "inside the shell in $WORK"
pane | grep -qF "Type EXIT to Return to Vinylary!" || fail "the way back is not shown"
pane | grep -qF "Artist Selection Window" && fail "the screen was not handed over"
keys -l "back to work"
keys Enter
wait_for "Artist Selection Window"
sleep 0.3
[ "$(pane)" = "$before" ] || { echo "--- before ---"; echo "$before"; fail "the artist window did not come back as it was"; }
[ "$(cursor)" = "$before_cursor" ] || fail "cursor at $(cursor), was at $before_cursor"
[ "$(cat "$WORK/typed.txt")" = "back to work" ] || fail "the script did not get the keyboard"

# A real command processor, left with EXIT.
# A running program keeps its environment: it starts again under the new COMSPEC.
export COMSPEC=/bin/sh
quit_with_yes
tmux -L "$SOCK" kill-server 2>/dev/null
rm -f "$WORK/rc"
start
wait_for "Vinylary! Version v1.00b"
keys Enter
before=$(pane)
shell_command
wait_for "Type EXIT to Return to Vinylary!"
keys -l "echo made > fromshell.txt"
keys Enter
keys -l EXIT
keys Enter
wait_for "Artist Selection Window"
sleep 0.3
[ -f "$WORK/fromshell.txt" ] || fail "the command typed in the shell did not run"
[ "$(pane)" = "$before" ] || fail "the screen did not come back after EXIT"

# No command processor at all.
quit_with_yes
tmux -L "$SOCK" kill-server 2>/dev/null
rm -f "$WORK/rc"
export COMSPEC="$WORK/NOSUCH.EXE"
start
wait_for "Vinylary! Version v1.00b"
keys Enter
before=$(pane)
shell_command
wait_for "Not Found!"
pane | grep -qF "Command Processor" || fail "no Command Processor line"
keys Enter
sleep 0.3
[ "$(pane)" = "$before" ] || fail "the screen did not come back after the error box"
quit_with_yes
echo PASS
