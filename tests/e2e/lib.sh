# Shared steps of the real-terminal tests: the program in a private tmux server at 80x25.
set -u
BIN=$1
SRC=$2
SOCK="vy-e2e-$$-$RANDOM"
WORK=$(mktemp -d)
cleanup() { tmux -L "$SOCK" kill-server 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; echo "--- pane ---"; pane; exit 1; }

# Starts the program in $WORK (or the folder given) and keeps the pane after it ends, with
# its exit code and the terminal's modes written beside it.
# VY_RUN_WITH, when set, is a command the program runs under (taskset ...).
start() {
  local dir=${1:-$WORK}; shift || true
  server_gone
  # A server that was just killed may still hold the socket for a moment: try again.
  local try
  for try in 1 2 3 4 5; do
    tmux -L "$SOCK" -f /dev/null new-session -d -x 80 -y 25 \
      "cd '$dir' && TERM=${VY_TERM:-xterm-256color} ${VY_RUN_WITH:-} '$BIN' $*; echo \$? > '$WORK/rc'; stty -a > '$WORK/stty'; exec sleep 600" \
      && break
    [ "$try" = 5 ] && fail "tmux would not start"
    sleep 0.5
    server_gone
  done
  tmux -L "$SOCK" set-option -g escape-time 0 >/dev/null
}

# Waits (up to 5 s) until no tmux server answers on our socket, so a new one can start there.
server_gone() {
  for _ in $(seq 1 50); do
    tmux -L "$SOCK" list-sessions >/dev/null 2>&1 || return 0
    sleep 0.1
  done
}

pane() { tmux -L "$SOCK" capture-pane -p 2>/dev/null; }
# Row n (1-based) of the pane.
row() { pane | sed -n "${1}p"; }
keys() { tmux -L "$SOCK" send-keys "$@"; sleep 0.3; }

# Waits until the pane shows the text (up to 10 s).
wait_for() {
  for _ in $(seq 1 100); do
    pane | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never showed: $1"
}

wait_exit() {
  for _ in $(seq 1 100); do
    [ -s "$WORK/rc" ] && return 0
    sleep 0.1
  done
  fail "the program did not end"
}

# The pane holds UTF-8 glyphs: count characters, not bytes.
export LC_ALL=C.UTF-8
expect_row() {  # row, column, text
  local line got
  line=$(row "$1")
  got=${line:$(( $2 - 1 )):${#3}}
  [ "$got" = "$3" ] || fail "row $1 col $2: expected '$3', got '$got'"
}

# Copies DEMO.VYD into $WORK, starts the program there (with the arguments given), closes the
# start-up box and opens DEMO through the File menu; $first is the catalog's first artist.
open_demo() {
  cp "$SRC/data/DEMO.VYD" "$WORK/"
  first=$(head -n 1 "$WORK/DEMO.VYD" | tr -d '\r')
  start "$WORK" "$@"
  wait_for "Vinylary! Version v1.00b"
  keys Enter
  open_from_menu DEMO
  wait_for "$first"
}

# File menu, second command: Open, with NAME typed at its prompt (not yet ended).
open_prompt() {
  keys F10
  keys Down
  keys Enter
  wait_for "Open Music Database File"
  keys -l "$1"
}

# File menu, Open: the name proposed (the catalog open) replaced by NAME.
open_instead() {
  keys F10
  keys Down
  keys Enter
  wait_for "Open Music Database File"
  keys End BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
  keys -l "$1"
  keys Enter
}

# The same, ended with Enter: the catalog opens.
open_from_menu() {
  open_prompt "$1"
  keys Enter
}

# F10, the Mix menu (the last bar entry, one step left of the first), its n-th command.
mix_command() {
  keys F10
  keys Left
  for _ in $(seq 2 "$1"); do keys Down; done
  keys Enter
}

# Replaces the name the file prompt proposes (at most 8 characters) and ends the prompt.
type_name() {
  keys End
  keys BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
  keys -l "$1"
  keys Enter
}

# Waits until the file is there (up to 5 s).
wait_file() {
  for _ in $(seq 1 50); do [ -f "$1" ] && return 0; sleep 0.1; done
  fail "$1 was not written"
}

# File menu, third command: the catalog saved as NAME.VYD in $WORK.
save_catalog_as() {
  keys F10
  keys Down
  keys Down
  keys Enter
  wait_for "Save Music Database File"
  type_name "$1"
  wait_file "$WORK/$1.VYD"
  sleep 0.5
}

# Alt-Q, then Yes: the program ends.
quit_with_yes() {
  keys M-q
  wait_for "Quit:  Are you sure?"
  keys Left
  keys Enter
  wait_exit
}

# The look of the cell at row, column (1-based) as tmux holds it: "fg=N bg=N bold=B rev=R",
# N a colour number 0-255 or d for the terminal's default. tmux writes only the changes of
# the look, also across line ends, so the capture is followed from its start.
cell_look() {
  tmux -L "$SOCK" capture-pane -e -p | perl -CS -e '
    my ($row, $col) = @ARGV; @ARGV = ();
    my ($fg, $bg, $bold, $rev) = ("d", "d", 0, 0);
    my $r = 0;
    while (my $line = <STDIN>) {
      $r++; my $n = 0; chomp $line;
      while (length $line) {
        if ($line =~ s/^\e\[([0-9;:]*)m//) {
          my @p = split /;/, ($1 eq "" ? "0" : $1);
          while (@p) {
            my $x = shift @p;
            if ($x == 0) { ($fg, $bg, $bold, $rev) = ("d", "d", 0, 0) }
            elsif ($x == 1) { $bold = 1 } elsif ($x == 22) { $bold = 0 }
            elsif ($x == 7) { $rev = 1 } elsif ($x == 27) { $rev = 0 }
            elsif ($x >= 30 && $x <= 37) { $fg = $x - 30 } elsif ($x == 39) { $fg = "d" }
            elsif ($x >= 40 && $x <= 47) { $bg = $x - 40 } elsif ($x == 49) { $bg = "d" }
            elsif ($x >= 90 && $x <= 97) { $fg = $x - 82 } elsif ($x >= 100 && $x <= 107) { $bg = $x - 92 }
            elsif (($x == 38 || $x == 48) && @p >= 2 && $p[0] == 5) {
              shift @p; my $c = shift @p;
              if ($x == 38) { $fg = $c } else { $bg = $c }
            }
          }
          next;
        }
        next if $line =~ s/^\e[^a-zA-Z]*[a-zA-Z]//;
        $line =~ s/^.//s; $n++;
        if ($r == $row && $n == $col) { print "fg=$fg bg=$bg bold=$bold rev=$rev\n"; exit }
      }
    }' "$1" "$2"
}

# PAGE.VYC in $WORK: the built-in configuration with paging on and the swap folder swp.
paging_config() {
  mkdir -p "$WORK/swp"
  awk 'prev ~ /^# Use Swap File\?/ { print "1"; prev = $0; next }
       prev ~ /^# Directory to use for temporary program swap files/ { print "swp"; prev = $0; next }
       { print; prev = $0 }' "$SRC/tests/data/config/DEFAULT.VYC" > "$WORK/PAGE.VYC"
}

# The program's process under the pane's shell.
program_pid() {
  local shell
  shell=$(tmux -L "$SOCK" display-message -p '#{pane_pid}')
  pgrep -P "$shell" -x vinylary
}

# Waits up to 10 s for the process to be gone.
wait_gone() {
  for _ in $(seq 1 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  fail "the program is still running ${2:-}"
}

# Several programs at once, each in a tmux server of its own: starts the program on socket $1
# in folder $2 and closes the start-up box; stop_on kills that server and waits for the
# program to be gone.
run_on() {
  SOCK=$1
  server_gone
  tmux -L "$SOCK" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$2' && TERM=xterm-256color '$BIN'; exec sleep 600"
  tmux -L "$SOCK" set-option -g escape-time 0 >/dev/null
  wait_for "Vinylary! Version v1.00b"
  keys Enter
}
stop_on() {
  SOCK=$1
  local pid
  pid=$(program_pid)
  tmux -L "$SOCK" kill-server 2>/dev/null
  [ -n "$pid" ] && wait_gone "$pid"
  server_gone
}

# A letter typed in front of the first artist's name ($first) in the artist window.
prefix_first() {
  keys -l "$1"
  keys Enter
  wait_for "$1$(printf '%s' "$first" | cut -c 1-19)"
}
first_line() { head -n 1 "$1" | tr -d '\r'; }
# Fails when the pane shows the text at any moment of a second.
never_shown() {
  for _ in $(seq 1 10); do
    pane | grep -qF -- "$1" && fail "showed: $1"
    sleep 0.1
  done
}
