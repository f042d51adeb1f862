# A terminal that cannot show the screen is refused as an unknown one is: one line naming what
# it needs, exit code 1, nothing drawn, the terminal's modes as they were. A dumb terminal
# cannot move the cursor; a VT52 shows no highlight, so nothing could be seen chosen.
. "$(dirname "$0")/lib.sh"

refused() {  # TERM, what the line must say after "cannot use this terminal (TERM=...)"
  VY_TERM=$1
  SOCK="vy-e2e-$$-$1"
  : >"$WORK/rc"
  start
  wait_exit
  [ "$(cat "$WORK/rc")" = 1 ] || fail "TERM=$1: exit code $(cat "$WORK/rc")"
  sleep 0.3
  local said
  said=$(pane | tr -d '\n')
  case $said in
    *"vinylary: cannot use this terminal (TERM=$1)$2"*) ;;
    *) fail "TERM=$1 said: $said" ;;
  esac
  pane | grep -qF "Vinylary!" && fail "TERM=$1: the screen was drawn"
  grep -q -- ' icanon' "$WORK/stty" || fail "TERM=$1: terminal left without icanon"
  grep -q -- ' echo ' "$WORK/stty" || fail "TERM=$1: terminal left without echo"
  tmux -L "$SOCK" kill-server 2>/dev/null
}

refused nosuchterm ""
refused dumb ": it needs cursor addressing (cup) and reverse video or colours (rev or setaf)"
refused vt52 ": it needs reverse video or colours (rev or setaf)"
echo PASS
