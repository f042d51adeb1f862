# An artist name read from a file holds a TAB, a CR and an Escape: on the real terminal
# each shows as its code page 437 glyph in its own cell, in the list and in the editor,
# and the window's frame stays whole.
. "$(dirname "$0")/lib.sh"

printf 'Tab\there\rCR \033Esc\r\n1\r\n\r\nSecond\r\n2\r\n' > "$WORK/CTRL.VYD"
start
wait_for "Vinylary! Version v1.00b"
keys Enter
open_from_menu CTRL
wait_for "Second"
shown="Tab○here♪CR ←Esc"
expect_row 7 11 "$shown"
expect_row 7 72 "║"
expect_row 8 11 "Second"

# Typing a letter opens the editor with the letter in front of the old name.
keys -l Z
wait_for "Hit Enter when done editing"
expect_row 7 11 "Z$shown"
expect_row 7 72 "║"
keys Enter
sleep 0.3
expect_row 7 11 "Z$shown"
expect_row 7 72 "║"
expect_row 8 11 "Second"
quit_with_yes
echo PASS
