# F10 opens the first drop-down on the real terminal, Right moves to the next entry, Escape
# closes it; the quit question keeps the program on No and ends it on Yes.
. "$(dirname "$0")/lib.sh"

start
wait_for "Vinylary! Version v1.00b"
keys Enter
keys F10
expect_row 25 70 "ESCape=Exit"
# The first drop-down hangs under the first bar entry: its frame starts at row 2, column 2.
expect_row 2 2 "┌"
first=$(row 3)
keys Right
second=$(row 3)
[ "$first" != "$second" ] || fail "Right did not move to the next drop-down"
keys Escape
expect_row 25 70 "   F10=Menu"
row 2 | grep -qF "┌" && fail "the drop-down is still open"

keys M-q
wait_for "Quit:  Are you sure?"
keys Enter
sleep 0.3
pane | grep -qF "Quit:  Are you sure?" && fail "the question did not close"
[ -s "$WORK/rc" ] && fail "No ended the program"
expect_row 4 11 "Artist Selection Window"

quit_with_yes
[ "$(cat "$WORK/rc")" = 0 ] || fail "exit code $(cat "$WORK/rc")"
echo PASS
