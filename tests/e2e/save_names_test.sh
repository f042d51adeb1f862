# The names a save leaves behind. A mix tape saved under another name leaves no copy of its
# unsaved changes under the old one, so the next start raises no false alarm; the other
# version of a catalog changed on disk is kept under a name the Open prompt lists and opens,
# and the box that says so fits its frame.
. "$(dirname "$0")/lib.sh"

cp "$SRC/data/DEMO.VYD" "$WORK/"
first=$(head -n 1 "$WORK/DEMO.VYD" | tr -d '\r')

# 1. A release put on the untitled tape, kept aside, then the tape saved as NORDIC.
start
wait_for "Vinylary! Version v1.00b"
keys Enter
open_from_menu DEMO
wait_for "$first"
keys C-j
wait_for "ESCape to Return to Artist Window"
keys M-t
wait_for "Release Added to Mix Tape."
keys Enter
sleep 3
[ -f "$WORK/~UNTITLED.VYT" ] || fail "no copy of the tape's unsaved changes: $(ls -a "$WORK")"
keys Escape
wait_for "Artist Selection Window"
mix_command 4
wait_for "Save Music Tape Mix File"
type_name NORDIC
wait_file "$WORK/NORDIC.VYT"
sleep 0.5
[ -f "$WORK/~UNTITLED.VYT" ] && fail "the save under another name left the old name's copy"
quit_with_yes
tmux -L "$SOCK" kill-server 2>/dev/null
rm -f "$WORK/rc"
start
wait_for "Vinylary! Version v1.00b"
keys Enter
sleep 1
pane | grep -qF "Unsaved changes" && fail "a false alarm after the save"
tmux -L "$SOCK" kill-server 2>/dev/null
server_gone

# 2. A catalog of an eight-letter name changed on disk while open: the box names the copy it
# keeps, inside its frame; Yes saves, and the other version opens from the prompt.
cp "$SRC/data/DEMO.VYD" "$WORK/MYCOLLEC.VYD"
rm -f "$WORK/rc"
start
wait_for "Vinylary! Version v1.00b"
keys Enter
open_from_menu MYCOLLEC
wait_for "$first"
printf 'Changed Elsewhere\r\n1\r\n' > "$WORK/MYCOLLEC.VYD"
keys F10; keys Down; keys Down; keys Enter
wait_for "Save Music Database File"
type_name MYCOLLEC
wait_for "MYCOLLEC.VYD has changed on disk since"
for r in 12 13 14; do
  expect_row $r 21 "║"
  expect_row $r 62 "║"
done
row 14 | grep -qF "overwritten, it is kept as MYCOLL~1.VYD" || fail "the box does not name the copy: $(row 14)"
keys Enter
wait_for "Overwrite it?"
keys Left
keys Enter
sleep 1
[ "$(head -n 1 "$WORK/MYCOLL~1.VYD" | tr -d '\r')" = "Changed Elsewhere" ] || fail "the other version: $(ls "$WORK")"
[ "$(head -n 1 "$WORK/MYCOLLEC.VYD" | tr -d '\r')" = "$first" ] || fail "not saved"
open_prompt ""
wait_for "MYCOLL~1"
type_name "MYCOLL~1"
wait_for "Changed Elsewhere"
pane | grep -qF "File Not Found!" && fail "the kept version does not open"
echo PASS
