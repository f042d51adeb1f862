# Open DEMO.VYD on a real terminal, show the statistics, write the catalog report and ask for
# CD labels; check the window and both files on disk.
. "$(dirname "$0")/lib.sh"

cp "$SRC/data/DEMO.VYD" "$WORK/"
# Artists, releases and songs of the catalog, counted from the file itself.
read -r artists releases songs < <(awk 'BEGIN{RS="\r?\n"} {l[NR]=$0}
  END{i=1; while(i<=NR){a++; i+=2; while(i<=NR && l[i]!=""){r++; i+=6; c=l[i]+0; i++; s+=c; i+=3*c} i++}
      print a, r, s}' "$WORK/DEMO.VYD")

# File menu, command n (1-based): F10 opens it on the first command.
file_command() {
  keys F10
  local i
  for ((i = 1; i < $1; i++)); do keys Down; done
  keys Enter
}

start
wait_for "Vinylary! Version v1.00b"
keys Enter
file_command 2
wait_for "Open Music Database File"
keys -l DEMO
keys Enter
wait_for "$(head -n 1 "$WORK/DEMO.VYD" | tr -d '\r')"

# Statistics: the window with its totals, until a key.
file_command 5
wait_for "Hit any key to continue. . ."
expect_row 7 27 "Current Database Statistics"
expect_row 8 5 "╟"
expect_row 15 33 "┼"
expect_row 10 7 "Total Artists:"
expect_row 10 27 "$(printf '%5d' "$artists")"
expect_row 11 27 "$(printf '%5d' "$releases")"
expect_row 12 27 "$(printf '%5d' "$songs")"
expect_row 14 11 "hrs."
expect_row 10 37 "CDs:"
expect_row 10 57 "Pop/Rock:"
expect_row 18 39 "LP's:"
expect_row 2 1 "100% Done"
keys Enter
sleep 0.3
pane | grep -qF "Current Database Statistics" && fail "the statistics window stayed open"
expect_row 4 11 "Artist Selection Window"

# The catalog report: DEMO.VYR beside the catalog, no box.
file_command 6
for _ in $(seq 1 50); do [ -f "$WORK/DEMO.VYR" ] && break; sleep 0.1; done
[ -f "$WORK/DEMO.VYR" ] || fail "DEMO.VYR was not written"
sleep 0.3
pane | grep -qF "Error Message" && fail "the report showed an error box"
[ "$(sed -n 1p "$WORK/DEMO.VYR")" = $'Vinylary! Music Database System v1.00b\r' ] || fail "report line 1"
[ "$(sed -n 2p "$WORK/DEMO.VYR")" = $'Full Catalog Listing of DEMO.VYD\r' ] || fail "report line 2"
rules=$(grep -c "^$(printf -- '-%.0s' $(seq 79))"$'\r$' "$WORK/DEMO.VYR")
[ "$rules" = $((2 * releases)) ] || fail "report has $rules rules for $releases releases"
[ "$(grep -c ' | Released: ' "$WORK/DEMO.VYR")" = "$releases" ] || fail "report release lines"

# CD label from the release window (Alt-P), when this build has it: the first release of the
# first artist, with track times.
label_from_window=no
keys C-j
sleep 0.5
if pane | grep -qF "ESCape to Return to Artist Window"; then
  label_from_window=yes
  keys M-p
  wait_for "Print track times?"
  keys Left
  keys Enter
  wait_for "Print CD Label to File"
  keys -l lbl
  keys Enter
  for _ in $(seq 1 50); do [ -f "$WORK/LBL.VYL" ] && break; sleep 0.1; done
  [ -f "$WORK/LBL.VYL" ] || fail "LBL.VYL was not written"
  [ "$(wc -l < "$WORK/LBL.VYL")" = 37 ] || fail "the label is not 37 lines"
  grep -qF "Total Playing Time:" "$WORK/LBL.VYL" || fail "no total time on the label"
  keys Escape
  sleep 0.3
fi

# CD label from the menu: the release last shown, or the box when none has been.
file_command 7
if [ "$label_from_window" = yes ]; then
  wait_for "Print track times?"
  keys Enter
  wait_for "Print CD Label to File"
  keys -l menu
  keys Enter
  for _ in $(seq 1 50); do [ -f "$WORK/MENU.VYL" ] && break; sleep 0.1; done
  [ -f "$WORK/MENU.VYL" ] || fail "MENU.VYL was not written"
  cmp -s <(sed -n 1,6p "$WORK/MENU.VYL") <(sed -n 1,6p "$WORK/LBL.VYL") || fail "the menu labelled another release"
else
  wait_for "has not been defined."
  expect_row 12 26 "The release to print a label for"
  keys Enter
  sleep 0.3
  pane | grep -qF "Error Message" && fail "the box stayed open"
  ls "$WORK"/*.VYL >/dev/null 2>&1 && fail "a label was written without a release"
fi

quit_with_yes
[ "$(cat "$WORK/rc")" = 0 ] || fail "exit code $(cat "$WORK/rc")"
echo "PASS (label from the release window: $label_from_window)"
