# What one key changes on the screen reaches the terminal in one write, however many
# cursor jumps it takes: watched with strace on the program's writes to the terminal.
. "$(dirname "$0")/lib.sh"

command -v strace >/dev/null || { echo "SKIP: no strace"; exit 77; }
strace -qq -e trace=none true 2>/dev/null || { echo "SKIP: strace cannot trace here"; exit 77; }

cp "$SRC/data/DEMO.VYD" "$WORK/"
TRACE="$WORK/trace"
cat > "$WORK/traced" <<TRACED
#!/bin/sh
exec strace -qq -y -e trace=write -e signal=none -o '$TRACE' '$BIN' "\$@"
TRACED
chmod +x "$WORK/traced"
BIN="$WORK/traced"
start
wait_for "Vinylary! Version v1.00b"
keys Enter
open_from_menu DEMO
first=$(head -n 1 "$WORK/DEMO.VYD" | tr -d '\r')
wait_for "${first:0:20}"
sleep 0.5

# Writes that went to the terminal itself (strace -y names the pty).
terminal_writes() { grep -c '^write([0-9]*</dev/pts/' "$TRACE"; }

for key in Down PgDn Up PgUp; do
  before=$(terminal_writes)
  keys "$key"
  sleep 0.4
  after=$(terminal_writes)
  [ $(( after - before )) = 1 ] || fail "$key took $(( after - before )) writes to the terminal"
done
quit_with_yes
echo PASS
