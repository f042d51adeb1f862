# With paging on, a terminal that goes away (its tmux server killed) and a hang-up that comes
# twice in a row both end the program without a swap file left behind.
. "$(dirname "$0")/lib.sh"

paging_config

open_paged_demo() {
  open_demo PAGE
  # The name shows on the status row while the catalog is read; the load is done once it
  # stands on the artist window's first row.
  for _ in $(seq 1 100); do row 7 | grep -qF "$(printf '%s' "$first" | cut -c 1-20)" && break; sleep 0.1; done
  pid=$(program_pid)
  [ -n "$pid" ] || fail "no program process under the pane's shell"
  ls "$WORK/swp" | grep -q '^VYSWP[0-9]*\.SWP$' || fail "no swap files before the end"
}

left() { ls "$WORK/swp" | grep '^VYSWP' | tr '\n' ' '; }

for run in 1 2 3; do
  open_paged_demo
  tmux -L "$SOCK" kill-server 2>/dev/null
  wait_gone "$pid" "after its terminal went away (run $run)"
  [ -z "$(left)" ] || { echo "FAIL: swap files left after the terminal went away: $(left)"; exit 1; }
done

for run in 1 2 3 4; do
  open_paged_demo
  kill -HUP "$pid"; kill -HUP "$pid"
  wait_gone "$pid" "after two hang-ups (run $run)"
  [ -z "$(left)" ] || fail "swap files left after two hang-ups: $(left)"
  tmux -L "$SOCK" kill-server 2>/dev/null
  rm -f "$WORK/rc"
done
echo PASS
