# The message area of row 25 is columns 12-63: a status text longer than its 52 cells is cut
# inside it, so the next one leaves nothing of it beside the key hints. The release sorts by
# quality and by catalog number show texts of 54 and 53 cells with their spinner.
. "$(dirname "$0")/lib.sh"

sort_releases() {  # the Sort menu's n-th command, from the release window
  keys F10
  keys Right
  keys Right
  for _ in $(seq 2 "$1"); do keys Down; done
  keys Enter
  sleep 0.3
}

open_demo
keys C-j
wait_for "ESCape to Return to Artist Window"
for n in 7 8; do
  sort_releases $n
  wait_for "ESCape to Return to Artist Window"
  expect_row 25 1 "Alt-Q=Quit "
  expect_row 25 64 "         F10=Menu"
done
keys Escape
wait_for "Artist Selection Window"
expect_row 25 1 "Alt-Q=Quit "
expect_row 25 64 "         F10=Menu"
quit_with_yes
echo PASS
