# A recovery copy belongs to the program that wrote it. Two programs on one catalog keep a
# copy each, and the one killed keeps its typing when the other saves; a catalog stamped in
# the future still has its copy offered; a copy another user planted (or a link) is never
# offered; a second unnamed catalog in a folder leaves the first one's live copy alone.
. "$(dirname "$0")/lib.sh"

SOCK_A=$SOCK-a
SOCK_B=$SOCK-b
trap 'for s in "$SOCK" "$SOCK_A" "$SOCK_B"; do tmux -L "$s" kill-server 2>/dev/null; done; rm -rf "$WORK"' EXIT


cp "$SRC/data/DEMO.VYD" "$WORK/"
first=$(first_line "$WORK/DEMO.VYD")
short=$(printf '%s' "$first" | cut -c 1-19)

# 1. Two programs on DEMO: each keeps its own copy. A is killed; B saves and quits; A's
# typing is still kept aside and offered, with word that the file changed since.
run_on "$SOCK_A" "$WORK"
open_from_menu DEMO
wait_for "$first"
prefix_first A
sleep 3
[ "$(first_line "$WORK/~DEMO.VYD")" = "A$first" ] || fail "A's copy: $(first_line "$WORK/~DEMO.VYD")"
run_on "$SOCK_B" "$WORK"
open_from_menu DEMO
wait_for "DEMO.VYD is open in another"
keys Enter
wait_for "Open it anyway?"
keys Left
keys Enter
wait_for "$first"
never_shown "Unsaved changes of"
prefix_first B
sleep 3
[ "$(first_line "$WORK/~DEMO~2.VYD")" = "B$first" ] || fail "B has no copy of its own: $(ls -a "$WORK")"
[ "$(first_line "$WORK/~DEMO.VYD")" = "A$first" ] || fail "B wrote over A's copy"
SOCK=$SOCK_A; kill -KILL "$(program_pid)"
SOCK=$SOCK_B
save_catalog_as DEMO
[ "$(first_line "$WORK/DEMO.VYD")" = "B$first" ] || fail "B's save: $(first_line "$WORK/DEMO.VYD")"
[ -f "$WORK/~DEMO~2.VYD" ] && fail "B's save left its own copy"
[ "$(first_line "$WORK/~DEMO.VYD")" = "A$first" ] || fail "B's save took A's typing: $(ls -a "$WORK")"
keys M-q; wait_for "Quit:  Are you sure?"; keys Left; keys Enter
stop_on "$SOCK_A"; stop_on "$SOCK_B"
run_on "$SOCK" "$WORK"
open_from_menu DEMO
wait_for "Unsaved changes of DEMO.VYD"
wait_for "were kept aside; the file changed since."
keys Enter
wait_for "Recover them?"
keys Left
keys Enter
wait_for "A$short"
row 23 | grep -qF "Database Modified" || fail "the recovered catalog is not marked modified"
stop_on "$SOCK"

# 2. A catalog stamped a minute ahead: the copy is offered all the same, and a save removes it.
rm -f "$WORK"/~* "$WORK/DEMO.VYK"
cp "$SRC/data/DEMO.VYD" "$WORK/"
touch -d '+60 sec' "$WORK/DEMO.VYD"
run_on "$SOCK" "$WORK"
open_from_menu DEMO
wait_for "$first"
prefix_first F
sleep 3
[ -f "$WORK/~DEMO.VYD" ] || fail "no copy after the idle time"
kill -KILL "$(program_pid)"
stop_on "$SOCK"
run_on "$SOCK" "$WORK"
open_from_menu DEMO
wait_for "Unsaved changes of DEMO.VYD"
keys Enter
wait_for "Recover them?"
keys Left
keys Enter
wait_for "F$short"
save_catalog_as DEMO
[ -f "$WORK/~DEMO.VYD" ] && fail "the save left the recovered copy"
stop_on "$SOCK"

# 3. Planted in a sticky folder others write to: another user's ~DEMO.VYD, and a link to a
# private file of the user's. Neither is offered nor touched; the program's copy takes a
# free name.
if [ "$(id -u)" = 0 ]; then
  shared=$WORK/shared
  mkdir -m 1777 "$shared"
  cp "$SRC/data/DEMO.VYD" "$shared/"
  printf 'Private\r\n1\r\n' > "$WORK/private.VYD"
  chmod 600 "$WORK/private.VYD"
  printf 'Planted Artist\r\n1\r\n' > "$shared/~DEMO.VYD"
  chown 65534:65534 "$shared/~DEMO.VYD"
  ln -s "$WORK/private.VYD" "$shared/~DEMO~2.VYD"
  chown -h 65534:65534 "$shared/~DEMO~2.VYD"
  touch -d '+1 hour' "$shared/~DEMO.VYD"
  run_on "$SOCK" "$shared"
  open_from_menu DEMO
  wait_for "$first"
  never_shown "Unsaved changes of"
  prefix_first P
  sleep 3
  [ "$(first_line "$shared/~DEMO~3.VYD")" = "P$first" ] || fail "the program's copy: $(ls -a "$shared")"
  [ "$(first_line "$shared/~DEMO.VYD")" = "Planted Artist" ] || fail "the planted copy was touched"
  [ "$(cat "$WORK/private.VYD")" = "$(printf 'Private\r\n1\r')" ] || fail "the linked file was touched"
  stop_on "$SOCK"
fi

# 4. Two unnamed catalogs in one folder: the second is not offered the first one's live copy,
# and the copy stays where it is.
mkdir "$WORK/unnamed"
run_on "$SOCK_A" "$WORK/unnamed"
keys IC
wait_for "Hit Enter when done editing"
keys -l "Live Artist"
keys Enter
wait_for "Select Artist Style"
keys Enter
for _ in $(seq 1 12); do
  pane | grep -qF "ESCape to Return to Artist Window" && break
  keys Enter
done
keys Escape
wait_for "Artist Selection Window"
sleep 3
[ -f "$WORK/unnamed/~NONAME.VYD" ] || fail "no copy of the unnamed catalog"
run_on "$SOCK_B" "$WORK/unnamed"
never_shown "Unsaved changes of an unnamed catalog"
grep -qF "Live Artist" "$WORK/unnamed/~NONAME.VYD" || fail "the live copy was moved: $(ls -a "$WORK/unnamed"; head -3 "$WORK/unnamed/~NONAME.VYD")"
stop_on "$SOCK_B"; stop_on "$SOCK_A"

echo PASS
