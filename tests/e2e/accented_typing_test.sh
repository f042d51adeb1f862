# Accented typing in a real UTF-8 terminal: "Motörhead" typed over an artist's name is shown
# as typed, saved with ö as byte 0x94 (code page 437), and found by a search typed the same
# way; a character code page 437 lacks (€) is refused with the bell.
. "$(dirname "$0")/lib.sh"

cp "$SRC/data/DEMO.VYD" "$WORK/"
first=$(head -n 1 "$WORK/DEMO.VYD" | tr -d '\r')
start
# Every bell the program rings adds a line to $WORK/bells.
tmux -L "$SOCK" set -g monitor-bell on
tmux -L "$SOCK" set -g bell-action any
tmux -L "$SOCK" set-hook -g alert-bell "run-shell 'echo >> $WORK/bells'"
bells() { [ -f "$WORK/bells" ] && wc -l <"$WORK/bells" || echo 0; }

wait_for "Vinylary! Version v1.00b"
keys Enter
open_from_menu DEMO
wait_for "$first"

# Enter edits the first artist's name: the old one erased, the new one typed.
keys Enter
wait_for "Hit Enter when done editing"
# shellcheck disable=SC2046
keys End $(for _ in $(seq ${#first}); do printf 'BSpace '; done)
keys -l "Motörhead"
expect_row 7 11 "Motörhead"
[ "$(bells)" = 0 ] || fail "a bell rang for letters code page 437 holds"
keys -l "€"
sleep 0.3
[ "$(bells)" = 1 ] || fail "no bell for a character code page 437 lacks (bells: $(bells))"
expect_row 7 11 "Motörhead "
keys Enter
wait_for "Database Modified"
expect_row 7 11 "Motörhead "

save_catalog_as NEWCAT
got=$(head -n 1 "$WORK/NEWCAT.VYD" | od -An -tx1 | tr -d ' \n')
[ "$got" = "4d6f749472686561640d0a" ] || fail "the name line in the file is $got, not Mot 0x94 rhead CR LF"
cmp -s <(tail -n +2 "$WORK/NEWCAT.VYD") <(tail -n +2 "$WORK/DEMO.VYD") || fail "the rest of the catalog changed"

# Search mode: the key "motö", without regard to case, finds the artist.
keys F10
keys Right
keys Enter
wait_for "Search Results"
keys -l "motö"
wait_for "Enter the new string to search for & hit enter."
keys Enter
expect_row 5 33 "motö"
keys M-s
wait_for "Case Sensitive?"
keys Enter
wait_for "ESCape to exit Search Mode . . ."
expect_row 5 33 "MOTö"
expect_row 8 5 " 1. Motörhead"
keys Escape
quit_with_yes
echo PASS
