# --demo from an empty folder: the example catalog is copied there from the data folder and
# opened; started again after the copy was changed, the changed catalog is opened as it is,
# never overwritten.
. "$(dirname "$0")/lib.sh"

mkdir "$WORK/empty"
first=$(head -n 1 "$SRC/data/DEMO.VYD" | tr -d '\r')
start "$WORK/empty" --demo
wait_for "Vinylary! Version v1.00b"
keys Enter
wait_for "$first"
expect_row 4 11 "Artist Selection Window"
cmp -s "$WORK/empty/DEMO.VYD" "$SRC/data/DEMO.VYD" || fail "DEMO.VYD is not the example catalog"
quit_with_yes
[ "$(cat "$WORK/rc")" = 0 ] || fail "the program exited $(cat "$WORK/rc")"

# The user's own DEMO.VYD (its first artist renamed) is what the next --demo opens.
sed -i "1s/.*/Renamed Artist\r/" "$WORK/empty/DEMO.VYD"
cp "$WORK/empty/DEMO.VYD" "$WORK/mine.VYD"
tmux -L "$SOCK" kill-server 2>/dev/null
rm -f "$WORK/rc"
start "$WORK/empty" --demo
wait_for "Vinylary! Version v1.00b"
keys Enter
wait_for "Renamed Artist"
cmp -s "$WORK/empty/DEMO.VYD" "$WORK/mine.VYD" || fail "the user's DEMO.VYD was overwritten"
quit_with_yes
echo PASS
