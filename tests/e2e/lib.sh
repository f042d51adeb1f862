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
start() {
  local dir=${1:-$WORK}; shift || true
  tmux -L "$SOCK" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$dir' && TERM=xterm-256color '$BIN' $*; echo \$? > '$WORK/rc'; stty -a > '$WORK/stty'; exec sleep 600"
  tmux -L "$SOCK" set-option -g escape-time 0 >/dev/null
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

# Alt-Q, then Yes: the program ends.
quit_with_yes() {
  keys M-q
  wait_for "Quit:  Are you sure?"
  keys Left
  keys Enter
  wait_exit
}
