# MENU.DAT from the current folder: an "S " item inside a drop-down is shown in its slot like a
# command and never opens the level under it; Enter on it gives its slot's number, so the
# commands keep the numbers the file gives them. Here File's fifth item is "S Statistics" with
# a level of its own: it is shown fifth, runs the statistics, and Catalog Report stays sixth.
. "$(dirname "$0")/lib.sh"

perl -pe 's/^C Statistics\r$/S Statistics\r\nC Hidden\r\nE\r/' "$SRC/data/MENU.DAT" > "$WORK/MENU.DAT"
grep -q '^S Statistics' "$WORK/MENU.DAT" || fail "MENU.DAT was not changed"

start
wait_for "Vinylary! Version v1.00b"
keys Enter
wait_for "Artist Selection Window"
keys F10
wait_for "About Vinylary!"
expect_row 7 4 "Statistics"
expect_row 8 4 "Catalog Report"
pane | grep -qF "Hidden" && fail "the level under the item is shown"
for _ in 1 2 3 4; do keys Down; done
keys Enter
wait_for "Current Database Statistics"
pane | grep -qF "Hidden" && fail "the item opened its level"
keys Enter
sleep 0.3
pane | grep -qF "Current Database Statistics" && fail "the statistics window stayed open"
expect_row 25 70 "   F10=Menu"
quit_with_yes
[ "$(cat "$WORK/rc")" = 0 ] || fail "exit code $(cat "$WORK/rc")"
echo PASS
