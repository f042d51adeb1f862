# Started away from its data folder in a folder without MENU.DAT, the program stops with
# exit code 2 and a line that names MENU.DAT; a MENU.DAT nested too deep for the menu's
# memory stops it the same way, with "not enough memory".
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/bin" "$WORK/empty"
cp "$BIN" "$WORK/bin/vinylary"
BIN="$WORK/bin/vinylary"
start "$WORK/empty"
wait_exit
[ "$(cat "$WORK/rc")" = 2 ] || fail "exit code $(cat "$WORK/rc")"
sleep 0.3
pane | grep -qF "MENU.DAT" || fail "no line names MENU.DAT"
grep -q -- ' icanon' "$WORK/stty" || fail "terminal left without icanon"

tmux -L "$SOCK" kill-server 2>/dev/null
rm -f "$WORK/rc" "$WORK/stty"
mkdir -p "$WORK/deep"
{ printf 'S File\r\nC Open\r\n'; yes 'S Deeper' | head -n 100000 | sed 's/$/\r/'; } > "$WORK/deep/MENU.DAT"
start "$WORK/deep"
wait_exit
[ "$(cat "$WORK/rc")" = 8 ] || fail "exit code $(cat "$WORK/rc") for the deep menu file"
sleep 0.3
pane | grep -qF "reading MENU.DAT" || fail "no line names the reading of MENU.DAT"
grep -q -- ' icanon' "$WORK/stty" || fail "terminal left without icanon after the deep menu file"
echo PASS
