# Open DEMO.VYD through the menu on a real terminal, edit an artist's name, save the
# catalog under a new name, and find the change in the file on disk.
. "$(dirname "$0")/lib.sh"

open_demo
expect_row 7 11 "${first:0:20}"

# Typing on the name cell starts the editor with that letter in front of the old name.
keys -l Z
wait_for "Hit Enter when done editing"
keys Enter
wait_for "Z${first:0:20}"
row 23 | grep -qF "Database Modified" || fail "no Database Modified marker"

save_catalog_as NEWCAT
got=$(head -n 1 "$WORK/NEWCAT.VYD")
[ "$got" = "Z${first}"$'\r' ] || fail "first line of NEWCAT.VYD is '$got'"
cmp -s <(tail -n +2 "$WORK/NEWCAT.VYD") <(tail -n +2 "$WORK/DEMO.VYD") || fail "the rest of the catalog changed"
row 23 | grep -qF "Database Modified" && fail "the marker stayed on after saving"

quit_with_yes
echo PASS
