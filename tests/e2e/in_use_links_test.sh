# The in-use mark names the file itself: a hard link from another folder is seen in use, and
# a save asks before parting the names; the mark goes on every end the program controls.
. "$(dirname "$0")/lib.sh"

SOCK_A=$SOCK-a
SOCK_B=$SOCK-b
trap 'for s in "$SOCK" "$SOCK_A" "$SOCK_B"; do tmux -L "$s" kill-server 2>/dev/null; done; rm -rf "$WORK"' EXIT

cp "$SRC/data/DEMO.VYD" "$WORK/"
first=$(first_line "$WORK/DEMO.VYD")

# 1. One catalog, two folders, one hard link: the second program is told it is in use; its
# save asks before giving its name a file of its own, and No saves nothing.
mkdir "$WORK/a" "$WORK/b"
cp "$SRC/data/DEMO.VYD" "$WORK/a/"
ln "$WORK/a/DEMO.VYD" "$WORK/b/DEMO.VYD"
run_on "$SOCK_A" "$WORK/a"
open_from_menu DEMO
wait_for "$first"
run_on "$SOCK_B" "$WORK/b"
open_from_menu DEMO
wait_for "DEMO.VYD is open in another"
pane | grep -qE '\(process [0-9]+\)' || fail "the box does not name the process"
keys Enter
wait_for "Open it anyway?"
keys Left
keys Enter
wait_for "$first"
prefix_first L
keys F10; keys Down; keys Down; keys Enter
wait_for "Save Music Database File"
type_name DEMO
wait_for "DEMO.VYD has other names as well."
keys Enter
wait_for "Save it anyway?"
keys Enter
wait_for "Database NOT Saved."
keys Enter
[ "$(stat -c %i "$WORK/a/DEMO.VYD")" = "$(stat -c %i "$WORK/b/DEMO.VYD")" ] || fail "No parted the names"
cmp -s "$SRC/data/DEMO.VYD" "$WORK/a/DEMO.VYD" || fail "No changed the catalog"
stop_on "$SOCK_B"; stop_on "$SOCK_A"

# 2. The in-use mark goes on SIGTERM, SIGHUP and SIGINT and when the terminal goes away.
for how in TERM HUP INT terminal; do
  run_on "$SOCK" "$WORK/a"
  open_from_menu DEMO
  wait_for "$first"
  [ -f "$WORK/a/DEMO.VYK" ] || fail "no in-use mark"
  pid=$(program_pid)
  if [ $how = terminal ]; then tmux -L "$SOCK" kill-server; else kill -$how "$pid"; fi
  wait_gone "$pid" "after $how"
  [ -f "$WORK/a/DEMO.VYK" ] && fail "the mark was left after $how"
  stop_on "$SOCK"
done
echo PASS
