# Catalogs a read could hang on or drown in: files the kernel makes up as they are read
# (refused like a missing file, and the program goes on), 8 GiB that are nearly all a hole
# (read at once), a read that goes slowly (SIGTERM still ends the program at once, in good
# order) and a file far larger than the heap (the process never holds far more memory than the
# heap allows). A small library preloaded into the program makes the slow disk.
. "$(dirname "$0")/lib.sh"

SHIM="$(dirname "$BIN")/vy_read_fault.so"
[ -f "$SHIM" ] || { echo "SKIP: $SHIM not built"; exit 77; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:verify_asan_link_order=0

# Files the kernel makes up: refused like a missing file, and the program goes on (Alt-Q).
# 8 GiB that are nearly all a hole: read at once, the file's first line being all of it.
ln -s /proc/self/pagemap "$WORK/PAGEMAP.VYD"
ln -s /proc/self/mem "$WORK/MEM.VYD"
truncate -s 8G "$WORK/SPARSE.VYD"
open_demo
for name in PAGEMAP MEM; do
  open_instead "$name"
  wait_for "File Not Found!"
  keys Enter
  wait_for "$first"
done
open_instead SPARSE
wait_for "Error in Input File Format."
keys Enter
quit_with_yes
rm -f "$WORK/rc"

# A read that goes slowly (each block of the file waits 1.5 s, some 15 blocks) still answers
# SIGTERM at once: the program ends, the terminal given back. The artists' names are long
# lines, cut as they are read, so the file is large and its records few.
awk 'BEGIN {
  pad = sprintf("%380s", ""); gsub(/ /, "x", pad)
  for (a = 1; a <= 2400; a++) { if (a > 1) printf "\r\n"; printf "Slow %04d %s\r\n1\r\n", a, pad }
}' > "$WORK/SLOW.VYD"
size=$(stat -c %s "$WORK/SLOW.VYD")
[ "$size" -gt 900000 ] && [ "$size" -lt 1048576 ] || fail "SLOW.VYD is read in other blocks than meant"
VY_RUN_WITH="env LD_PRELOAD=$SHIM VY_FAULT_FILE=SLOW.VYD VY_FAULT=slow VY_FAULT_AT=0 VY_FAULT_MS=1500"
open_demo
open_instead SLOW
wait_for "Reading Slow"
pid=$(program_pid)
kill -TERM "$pid"
wait_gone "$pid" "after SIGTERM while it read"
wait_exit
grep -q -- ' icanon' "$WORK/stty" || fail "terminal left without icanon"
rm -f "$WORK/rc" "$WORK/stty"
VY_RUN_WITH=

# Far larger than the heap: read in parts, the parts stop where the heap is full and the
# memory runs out as for a read one artist after another; the process never holds the
# records of the whole file (some 45 MB more than the program itself).
awk -v artists=3000 '
function r(m) { seed = (seed * 1103515245 + 12345) % 2147483648; return 1 + int(seed / 65536) % m }
BEGIN {
  seed = 7
  for (a = 1; a <= artists; a++) {
    if (a > 1) printf "\r\n"
    printf "Large %d\r\n%d\r\n", a, r(11)
    for (k = 1; k <= 10; k++) {
      printf "Release %d\r\n%d\r\n1 1 1\r\nCo\r\nVY-%05d\r\nProducer\r\n12\r\n", k, 1959 + r(40), r(99999)
      for (s = 1; s <= 12; s++) printf "%02d\r\nSong %d %d\r\n%d %d Writer %d\r\n", s, k, s, r(6), r(59), r(99)
    }
  }
}' > "$WORK/LARGE.VYD"
start "$WORK"
wait_for "Vinylary! Version v1.00b"
keys Enter
open_from_menu LARGE
wait_for "Not Enough Memory"
keys Enter
wait_for "Entire Database NOT Loaded."
keys Enter
pid=$(program_pid)
peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
echo "peak resident ${peak}K"
if ldd "$BIN" 2>/dev/null | grep -qE 'lib(a|ub)san'; then
  echo "sanitized build: resident memory not compared"
else
  [ "$peak" -lt 32768 ] || fail "the read held ${peak}K at its peak"
fi
quit_with_yes
echo PASS
