# With paging on, opening DEMO.VYD fills swap files in the swap folder; sorting the artists
# by name shows the first name in capitals on row 1; Alt-Q leaves no swap file behind, and
# neither does SIGTERM in a second run.
. "$(dirname "$0")/lib.sh"

cp "$SRC/data/DEMO.VYD" "$WORK/"
mkdir "$WORK/swp"
# The built-in configuration with the swap flag on and the swap folder "swp".
awk 'prev ~ /^# Use Swap File\?/ { print "1"; prev = $0; next }
     prev ~ /^# Directory to use for temporary program swap files/ { print "swp"; prev = $0; next }
     { print; prev = $0 }' "$SRC/tests/data/config/DEFAULT.VYC" > "$WORK/PAGE.VYC"

artists=$(awk 'NR == 1 || blank { print } { blank = ($0 == "\r" || $0 == "") }' "$WORK/DEMO.VYD" | tr -d '\r')
count=$(printf '%s\n' "$artists" | wc -l)
first=$(printf '%s\n' "$artists" | LC_ALL=C awk '{ print toupper($0) "\t" $0 }' | LC_ALL=C sort | head -n 1 | cut -f 2)

open_demo() {
  start "$WORK" PAGE
  wait_for "Vinylary! Version v1.00b"
  keys Enter
  open_from_menu DEMO
  wait_for "$(printf '%s\n' "$artists" | head -n 1 | cut -c 1-20)"
}

swap_files() { ls "$WORK/swp" | grep -c '^VYSWP[0-9]*\.SWP$'; }

open_demo
files=$(swap_files)
[ "$files" = $(( (count + 10) / 11 )) ] || fail "$files swap files for $count artists"
grep -q '^\$\$\$\$\$'$'\r''$' "$WORK/swp/VYSWP0.SWP" || fail "no record in VYSWP0.SWP"

# A visit to the first artist's release window appends one record for it.
records() { cat "$WORK"/swp/VYSWP*.SWP | grep -c '^\$\$\$\$\$'$'\r''$'; }
before=$(records)
[ "$before" = "$count" ] || fail "$before records for $count artists"
keys C-j
wait_for "ESCape to Return to Artist Window"
keys Escape
wait_for "Artist Selection Window"
[ "$(records)" = $(( before + 1 )) ] || fail "the visit wrote $(( $(records) - before )) records"

# Sort menu (third in the bar), first command: by name.
keys F10
keys Right
keys Right
keys Enter
wait_for "Database Modified"
expect_row 7 11 "${first:0:20}"
[ "$(swap_files)" = "$files" ] || fail "the sort wrote swap files"

quit_with_yes
[ "$(cat "$WORK/rc")" = 0 ] || fail "exit code $(cat "$WORK/rc")"
[ "$(swap_files)" = 0 ] || fail "swap files left after Alt-Q: $(ls "$WORK/swp")"

# Second run: ended by SIGTERM with the swap files in use.
tmux -L "$SOCK" kill-server 2>/dev/null
rm -f "$WORK/rc" "$WORK"/~*.VYD  # the sort the first run quit without saving is kept aside
open_demo
[ "$(swap_files)" -gt 0 ] || fail "no swap files in the second run"
shell=$(tmux -L "$SOCK" display-message -p '#{pane_pid}')
pid=$(pgrep -P "$shell" -x vinylary)
[ -n "$pid" ] || fail "no program process under the pane's shell"
kill -TERM "$pid"
wait_exit
[ "$(swap_files)" = 0 ] || fail "swap files left after SIGTERM: $(ls "$WORK/swp")"
echo PASS
