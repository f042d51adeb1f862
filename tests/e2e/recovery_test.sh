# Nothing typed is lost: unsaved work is kept aside and offered back by the next run, after a
# SIGKILL once the keyboard was idle, after Quit without saving (paging on), after SIGTERM and
# after the terminal went away; the same for the mix tape. No keeps the copy under a dated
# name, and a save removes it.
. "$(dirname "$0")/lib.sh"

cp "$SRC/data/DEMO.VYD" "$WORK/"
cp "$SRC/tests/data/mixtape/roadtrip.VYT" "$WORK/ROADTRIP.VYT"
paging_config
first=$(head -n 1 "$WORK/DEMO.VYD" | tr -d '\r')

restart() {
  tmux -L "$SOCK" kill-server 2>/dev/null
  rm -f "$WORK/rc"
  start "$WORK" "$@"
  wait_for "Vinylary! Version v1.00b"
  keys Enter
}
# The offer of the copy: its box, then Yes.
take_copy() {
  wait_for "Unsaved changes of $1"
  wait_for "were kept aside."
  keys Enter
  wait_for "Recover them?"
  keys Left
  keys Enter
}
rename_first() {  # a typed letter goes in front of the first artist's name, now $2
  keys -l "$1"
  keys Enter
  wait_for "$2"
}

# 1. An artist typed into an unnamed catalog; killed once the keyboard was idle.
restart
keys IC
wait_for "Hit Enter when done editing"
keys -l "Kept Artist"
keys Enter
wait_for "Select Artist Style"
keys Enter
# The new artist's first release is entered field by field; Enter takes each as it is.
for _ in $(seq 1 12); do
  pane | grep -qF "ESCape to Return to Artist Window" && break
  keys Enter
done
wait_for "ESCape to Return to Artist Window"
keys Escape
wait_for "Artist Selection Window"
sleep 3
[ -f "$WORK/~NONAME.VYD" ] || fail "no recovery copy after the idle time: $(ls -a "$WORK")"
[ "$(stat -c %a "$WORK/~NONAME.VYD")" = 600 ] || fail "the copy is readable by others"
kill -KILL "$(program_pid)"
restart
take_copy "an unnamed catalog"
wait_for "Kept Artist"
row 23 | grep -qF "Database Modified" || fail "a recovered catalog is not marked modified"

# 2. Paging on: the first artist renamed, then Quit without saving.
pid=$(program_pid)
tmux -L "$SOCK" kill-server 2>/dev/null
wait_gone "$pid"
rm -f "$WORK/~NONAME.VYD"
restart PAGE
open_from_menu DEMO
wait_for "$first"
rename_first Q "Q$(printf '%s' "$first" | cut -c 1-19)"
quit_with_yes
[ -f "$WORK/~DEMO.VYD" ] || fail "Quit left no recovery copy"
restart PAGE
open_from_menu DEMO
take_copy "DEMO.VYD"
wait_for "Q$(printf '%s' "$first" | cut -c 1-19)"
row 23 | grep -qF "Database Modified" || fail "the recovered DEMO is not marked modified"
# 3. SIGTERM at once after a change (no idle time): the copy is written on the way out.
rename_first T "TQ$(printf '%s' "$first" | cut -c 1-18)"
pid=$(program_pid)
kill -TERM "$pid"
wait_gone "$pid"
head -n 1 "$WORK/~DEMO.VYD" | grep -qF "TQ$(printf '%s' "$first" | cut -c 1-18)" ||
  fail "SIGTERM did not keep the change: $(head -n 1 "$WORK/~DEMO.VYD")"
[ -z "$(ls "$WORK/swp")" ] || fail "swap files left after SIGTERM: $(ls "$WORK/swp")"

# 4. The terminal goes away right after a change; No keeps the copy aside under a dated name.
restart PAGE
open_from_menu DEMO
take_copy "DEMO.VYD"
rename_first C "CTQ$(printf '%s' "$first" | cut -c 1-17)"
pid=$(program_pid)
tmux -L "$SOCK" kill-server 2>/dev/null
wait_gone "$pid"
head -n 1 "$WORK/~DEMO.VYD" | grep -qF "CTQ" || fail "the closed terminal did not keep the change"
restart PAGE
open_from_menu DEMO
wait_for "Unsaved changes of DEMO.VYD"
keys Enter
wait_for "Recover them?"
keys Enter
wait_for "$first"
[ -f "$WORK/~DEMO.VYD" ] && fail "No left the copy under its name"
ls "$WORK" | grep -qE '^~DEMO-[0-9]{8}-[0-9]{6}\.VYD$' || fail "No kept no dated copy: $(ls "$WORK")"
# A save removes the copy it makes unneeded.
rename_first S "S$(printf '%s' "$first" | cut -c 1-19)"
sleep 3
[ -f "$WORK/~DEMO.VYD" ] || fail "no copy after the idle time"
save_catalog_as DEMO
[ -f "$WORK/~DEMO.VYD" ] && fail "the save left the recovery copy"

# 5. The mix tape: a song moved, killed after the idle time, offered back when it is opened.
restart
mix_command 3
wait_for "Open Music Tape Mix File"
type_name ROADTRIP
wait_for "ESCape to exit Mix Tape Editing"
keys Down
keys Down
keys M-m
wait_for "Move to new position to insert and press enter."
keys Enter
wait_for "Insert Song Below?"
keys Left
keys Enter
expect_row 8 9 "Long Way Round"
sleep 3
[ -f "$WORK/~ROADTRIP.VYT" ] || fail "no recovery copy of the mix tape"
kill -KILL "$(program_pid)"
restart
mix_command 3
wait_for "Open Music Tape Mix File"
type_name ROADTRIP
take_copy "ROADTRIP.VYT"
wait_for "ESCape to exit Mix Tape Editing"
expect_row 8 9 "Long Way Round"
row 23 | grep -qF "Mix Modified" || fail "the recovered tape is not marked modified"
echo PASS
