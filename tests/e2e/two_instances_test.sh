# Two instances with paging on in one folder: the second is told the catalog is open in the
# first and opens it on Yes; each pages to swap files of its own, both edit and save, and
# neither loses what the other's start or paging did: no "Swap File Corrupted.", both
# catalogs whole, a save over a file another program changed asks first, and no swap file
# is left once both have quit.
. "$(dirname "$0")/lib.sh"

cp "$SRC/data/DEMO.VYD" "$WORK/"
paging_config
first=$(head -n 1 "$WORK/DEMO.VYD" | tr -d '\r')
artists=$(awk 'NR == 1 || blank { n++ } { blank = ($0 == "\r" || $0 == "") } END { print n }' "$WORK/DEMO.VYD")

SOCK_A=$SOCK
SOCK_B=$SOCK-b
trap 'tmux -L "$SOCK_A" kill-server 2>/dev/null; tmux -L "$SOCK_B" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT

open_demo_on() {  # socket, rc file
  SOCK=$1
  tmux -L "$SOCK" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$WORK' && TERM=xterm-256color '$BIN' PAGE; echo \$? > '$2'; exec sleep 600"
  tmux -L "$SOCK" set-option -g escape-time 0 >/dev/null
  wait_for "Vinylary! Version v1.00b"
  keys Enter
  open_from_menu DEMO
  if [ -n "${3:-}" ]; then
    # Open in the other program: the box says so, and Yes opens it all the same.
    wait_for "DEMO.VYD is open in another"
    pane | grep -qE '\(process [0-9]+\)' || fail "the box does not name the process"
    keys Enter
    wait_for "Open it anyway?"
    keys Left
    keys Enter
  fi
  wait_for "$(printf '%s' "$first" | cut -c 1-20)"
}

title=$(sed -n 3p "$WORK/DEMO.VYD" | tr -d '\r')

# The first instance changes the first release's title (a typed letter goes in front of
# it), which its leaving the release window pages out; then the second one starts and
# opens the same catalog. Each renames the first artist and saves, paging every artist's
# releases back in.
open_demo_on "$SOCK_A" "$WORK/rc_a"
keys C-j
wait_for "ESCape to Return to Artist Window"
keys Down
keys -l Z
keys Enter
wait_for "Z$(printf '%s' "$title" | cut -c 1-19)"
keys Escape
wait_for "Artist Selection Window"
open_demo_on "$SOCK_B" "$WORK/rc_b" in-use
for who in A B; do
  if [ $who = A ]; then SOCK=$SOCK_A; else SOCK=$SOCK_B; fi
  keys -l "$who"
  keys Enter
  wait_for "$who$(printf '%s' "$first" | cut -c 1-19)"
  save_catalog_as "SAVED$who"
done
for who in A B; do
  if [ $who = A ]; then SOCK=$SOCK_A; else SOCK=$SOCK_B; fi
  pane | grep -qF "Swap File Corrupted" && fail "instance $who: Swap File Corrupted."
  got=$(awk 'NR == 1 || blank { n++ } { blank = ($0 == "\r" || $0 == "") } END { print n }' "$WORK/SAVED$who.VYD")
  [ "$got" = "$artists" ] || fail "instance $who saved $got of $artists artists"
  [ "$(head -n 1 "$WORK/SAVED$who.VYD" | tr -d '\r')" = "$(printf '%s' "$who$first" | cut -c 1-35)" ] ||
    fail "instance $who saved the first artist as $(head -n 1 "$WORK/SAVED$who.VYD")"
  # Everything but the first name (and for the first instance, its release title) is the
  # example's, byte for byte.
  want=$(tail -n +2 "$WORK/DEMO.VYD")
  [ $who = A ] && want=$(printf '%s\n' "$want" | awk -v t="$(printf 'Z%s' "$title" | cut -c 1-50)" 'NR == 2 { print t "\r"; next } { print }')
  [ "$(tail -n +2 "$WORK/SAVED$who.VYD")" = "$want" ] || fail "instance $who saved releases that are not its own"
done
ls "$WORK/swp" | grep -q '^VYS1_0\.SWP$' || fail "the second instance has no swap files of its own: $(ls "$WORK/swp")"

# Another program changes what the first one saved; its next save there asks, and No keeps
# the other program's file.
SOCK=$SOCK_A
printf 'Changed elsewhere\r\n1\r\n' > "$WORK/SAVEDA.VYD"
keys F10
keys Down
keys Down
keys Enter
wait_for "Save Music Database File"
type_name SAVEDA
wait_for "has changed on disk since"
keys Enter
wait_for "Overwrite it?"
keys Enter
wait_for "Database NOT Saved."
keys Enter
[ "$(cat "$WORK/SAVEDA.VYD")" = "$(printf 'Changed elsewhere\r\n1\r')" ] || fail "the changed file was overwritten"

SOCK=$SOCK_A; keys M-q; wait_for "Quit:  Are you sure?"; keys Left; keys Enter
SOCK=$SOCK_B; keys M-q; wait_for "Quit:  Are you sure?"; keys Left; keys Enter
for _ in $(seq 1 50); do [ -s "$WORK/rc_a" ] && [ -s "$WORK/rc_b" ] && break; sleep 0.1; done
[ "$(cat "$WORK/rc_a")" = 0 ] && [ "$(cat "$WORK/rc_b")" = 0 ] || fail "exit codes $(cat "$WORK/rc_a" "$WORK/rc_b")"
[ -z "$(ls "$WORK/swp")" ] || fail "swap files left: $(ls "$WORK/swp")"
echo PASS
