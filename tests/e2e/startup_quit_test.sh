# The program starts on a real terminal, draws its start-up screen, and Alt-Q ends it with
# the exit line, exit code 0 and the terminal back in its normal mode.
. "$(dirname "$0")/lib.sh"

start
wait_for "Vinylary! Version v1.00b"
expect_row 1 30 "Vinylary! Database v1.00b"
expect_row 25 1 "Alt-Q=Quit"
expect_row 25 70 "   F10=Menu"
expect_row 4 11 "Artist Selection Window"
keys Enter
wait_for "Last Update:"
pane | grep -qF "Vinylary! Version" && fail "the start-up box did not close"

quit_with_yes
[ "$(cat "$WORK/rc")" = 0 ] || fail "exit code $(cat "$WORK/rc")"
sleep 0.3
pane | grep -qF "Vinylary!  Music Database System v1.00b" || fail "no exit line"
grep -q -- ' icanon' "$WORK/stty" || fail "terminal left without icanon"
grep -q -- ' echo ' "$WORK/stty" || fail "terminal left without echo"
echo PASS
