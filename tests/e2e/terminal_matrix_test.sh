# The program under each terminal type people run it in: start-up, one key of each window
# (menu, file prompt and line editor, artist window, help, release window, mix tape, search,
# statistics), the glyphs and colours (16, 8 or none, the best the terminal has) and the
# terminal given back at the end. A terminal without colours still shows every text in its
# place.
. "$(dirname "$0")/lib.sh"

cp "$SRC/data/DEMO.VYD" "$WORK/"
first=$(head -n 1 "$WORK/DEMO.VYD" | tr -d '\r')

# Expected look of two cells of the menu bar: the title (blue on green) and "File" (white on
# green). 16 colours show white as colour 15, 8 colours as bold light grey, none as bold
# reversed.
looks_for() {
  case $1 in
    16) title="fg=4 bg=2 bold=0 rev=0"; file="fg=15 bg=2 bold=0 rev=0" ;;
    8) title="fg=4 bg=2 bold=0 rev=0"; file="fg=7 bg=2 bold=1 rev=0" ;;
    0) title="fg=d bg=d bold=0 rev=1"; file="fg=d bg=d bold=1 rev=1" ;;
  esac
}

file_command() {  # File menu, command n (1-based)
  keys F10
  local i
  for ((i = 1; i < $1; i++)); do keys Down; done
  keys Enter
}

run_under() {  # TERM, colours it gives
  VY_TERM=$1
  SOCK="vy-e2e-$$-$1"  # a server of its own for each terminal type
  : >"$WORK/rc"
  rm -f "$WORK"/~*.VYD  # each run starts without the unsaved work the one before kept aside
  start
  wait_for "Vinylary! Version v1.00b"
  expect_row 1 30 "Vinylary! Database v1.00b"
  expect_row 1 1 "▒▒File▒▒▒Search"
  expect_row 8 21 "╔════"
  expect_row 12 30 "Vinylary! Version v1.00b"
  expect_row 24 1 "F1 = Help"
  expect_row 25 1 "Alt-Q=Quit"
  expect_row 25 70 "   F10=Menu"
  looks_for "$2"
  [ "$(cell_look 1 30)" = "$title" ] || fail "$1: title looks '$(cell_look 1 30)', expected '$title'"
  [ "$(cell_look 1 3)" = "$file" ] || fail "$1: File looks '$(cell_look 1 3)', expected '$file'"
  keys Enter
  wait_for "Last Update:"

  # Menu: F10 opens the first drop-down, Right the next, Escape leaves.
  keys F10
  wait_for "About Vinylary!"
  expect_row 25 70 "ESCape=Exit"
  keys Right
  pane | grep -qF "About Vinylary!" && fail "$1: Right did not leave the File drop-down"
  keys Escape
  expect_row 25 70 "   F10=Menu"

  # File prompt and line editor: open DEMO.
  file_command 2
  wait_for "Open Music Database File"
  expect_row 13 4 "║"
  keys -l DEMO
  wait_for "DEMO"
  keys Enter
  wait_for "$first"

  # Artist window: Down takes the cursor to the Style cell of the first artist, PgDn pages.
  keys Down
  [ "$(tmux -L "$SOCK" display -p '#{cursor_y} #{cursor_x}')" = "6 47" ] || fail "$1: Down left the cursor at $(tmux -L "$SOCK" display -p '#{cursor_y} #{cursor_x}')"
  keys Up
  # Line editor: typing on the name cell edits it; Backspace takes the letter away again.
  keys -l Q
  wait_for "Q${first:0:20}"
  keys Home DC Enter
  wait_for "Database Modified"

  # Help: F1 shows the artist window's topic, a key closes it.
  keys F1
  wait_for "Topic: Artist Window"
  expect_row 4 3 "╔════"
  keys Enter
  sleep 0.3
  pane | grep -qF "Topic: Artist Window" && fail "$1: the help box stayed open"

  # Release window: Ctrl-J opens the first artist's releases, PgDn shows the next one.
  keys C-j
  wait_for "ESCape to Return to Artist Window"
  expect_row 4 4 "Artist:$first"
  release=$(row 6)
  keys PgDn
  [ "$(row 6)" != "$release" ] || fail "$1: PgDn did not show the next release"
  keys Escape
  wait_for "Artist Selection Window"

  # Mix tape window (Mix menu, first command): PgDn shows side 2.
  keys F10
  keys Left
  keys Enter
  wait_for "ESCape to exit Mix Tape Editing"
  expect_row 4 46 "1"
  keys PgDn
  expect_row 4 46 "2"
  keys Escape
  wait_for "Artist Selection Window"

  # Search mode (its own menu): Down to Field, Right to the next field searched.
  keys F10
  keys Right
  keys Enter
  wait_for "Search Results"
  expect_row 5 65 "Artist Name"
  keys Down
  keys Right
  expect_row 5 65 "Release Name"
  keys Escape
  wait_for "Artist Selection Window"

  # Statistics window, closed by a key.
  file_command 5
  wait_for "Current Database Statistics"
  expect_row 10 7 "Total Artists:"
  keys Enter
  sleep 0.3
  pane | grep -qF "Current Database Statistics" && fail "$1: the statistics window stayed open"

  quit_with_yes
  [ "$(cat "$WORK/rc")" = 0 ] || fail "$1: exit code $(cat "$WORK/rc")"
  sleep 0.3
  expect_row 1 1 "Vinylary!  Music Database System v1.00b"
  grep -q -- ' icanon' "$WORK/stty" || fail "$1: terminal left without icanon"
  grep -q -- ' echo ' "$WORK/stty" || fail "$1: terminal left without echo"
  tmux -L "$SOCK" kill-server 2>/dev/null
}

run_under xterm-256color 16
run_under tmux-256color 16
run_under xterm 8
run_under screen 8
run_under linux 8
run_under vt100 0
echo PASS
