# Started away from its data folder in a folder without MENU.DAT, the program stops with
# exit code 2 and a line that names MENU.DAT.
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
echo PASS
