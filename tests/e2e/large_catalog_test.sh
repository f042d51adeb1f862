# A real collection, about 32 MB (5,000 artists, 50,000 releases, 600,000 songs). On one
# processor opening it takes visible time, and the status row shows the artists being read
# while it runs; saving it shows the spinner and the percentage moving and writes the same
# bytes back, the old file kept as backup. On all of them (read in parts at once) it opens to
# the very same screen, the process then holds less than 1.5 times the accounted heap, and
# saving what was read so writes the same bytes again.
. "$(dirname "$0")/lib.sh"

awk -v artists=5000 '
function r(m) { seed = (seed * 1103515245 + 12345) % 2147483648; return 1 + int(seed / 65536) % m }
BEGIN {
  n = split("Blue Night River Stone Golden Silver Broken Summer Winter Rain Fire Heart Road Dream Shadow Light Velvet Thunder Ocean Wild Empty Street Morning Dust Glass Electric Lonely Desert Echo Paper Crystal Midnight", w, " ")
  seed = 7
  for (a = 1; a <= artists; a++) {
    if (a > 1) printf "\r\n"
    printf "The %s %s %d\r\n%d\r\n", w[r(n)], w[r(n)], a, r(11)
    for (k = 1; k <= 10; k++) {
      printf "%s %s %s\r\n%d\r\n%d %d %d\r\n%s Music\r\nVY-%05d\r\n%s %s\r\n12\r\n", w[r(n)], w[r(n)], w[r(n)], 1959 + r(40), r(3), r(5), r(5), w[r(n)], r(99999), w[r(n)], w[r(n)]
      for (s = 1; s <= 12; s++)
        printf "%02d\r\n%s %s %s\r\n%d %d %s %s %s\r\n", s, w[r(n)], w[r(n)], w[r(n)], 1 + r(6), r(60) - 1, w[r(n)], w[r(n)], w[r(n)]
    }
  }
}' > "$WORK/LARGE.VYD"
cp "$WORK/LARGE.VYD" "$WORK/original"
first=$(head -n 1 "$WORK/LARGE.VYD" | tr -d '\r')

heap_kib=131072
# Opens LARGE from the File menu, watching the status row as fast as tmux lets us until the
# first page is there; what the row showed is in $WORK/status.
open_large() {
  start "$WORK" --heap=$heap_kib
  wait_for "Vinylary! Version v1.00b"
  keys Enter
  open_prompt LARGE
  : > "$WORK/status"
  tmux -L "$SOCK" send-keys Enter
  for _ in $(seq 1 3000); do
    p=$(pane)
    printf '%s\n' "$p" | sed -n 25p >> "$WORK/status"
    printf '%s\n' "$p" | sed -n 7p | grep -qF "$first" &&
      ! printf '%s\n' "$p" | sed -n 25p | grep -qE 'Reading|Loading' && break
  done
  sleep 0.3
  pane | sed -n 7p | grep -qF "$first" || fail "the catalog did not open"
}

# Saves it under its own name, with what rows 2 and 25 showed meanwhile in $WORK/progress; the
# file written is the one opened, and the file opened is kept as the backup.
save_large() {
  keys F10
  keys Down
  keys Down
  : > "$WORK/progress"
  tmux -L "$SOCK" send-keys Enter
  wait_for "Save Music Database File"
  tmux -L "$SOCK" send-keys Enter
  for _ in $(seq 1 3000); do
    p=$(pane)
    printf '%s|%s\n' "$(printf '%s\n' "$p" | sed -n 2p | cut -c1-9)" "$(printf '%s\n' "$p" | sed -n 25p)" >> "$WORK/progress"
    printf '%s\n' "$p" | sed -n 2p | grep -qF "100% Done" && break
  done
  for _ in $(seq 1 100); do [ ! -e "$WORK"/.VYTMP-* ] && break; sleep 0.1; done
  sleep 0.5
  cmp -s "$WORK/LARGE.VYD" "$WORK/original" || fail "the saved catalog differs from the file opened"
  cmp -s "$WORK/LARGE.VYB" "$WORK/original" || fail "the backup is not the previous file"
}

# On one processor the file is read one artist after another, slowly enough to watch.
one_cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
VY_RUN_WITH="taskset -c $one_cpu" open_large
# An artist named while reading, and not the last one: the row changed before the end.
grep -oE 'Reading The [A-Za-z]+ [A-Za-z]+ [0-9]+\.\.\.' "$WORK/status" | sort -u > "$WORK/seen"
[ -s "$WORK/seen" ] || fail "the status row never showed an artist being read"
grep -qvE ' 5000\.\.\.$' "$WORK/seen" || fail "only the last artist was ever shown"
echo "seen while reading: $(wc -l < "$WORK/seen") artist names: $(tr "\n" " " < "$WORK/seen")"
pane > "$WORK/screen_one_cpu"
# And written so: the spinner and the percentage move while it runs.
save_large
grep -qE '^ *[0-9]{1,2}% Done\|.*Saving File\.\.\. ' "$WORK/progress" ||
  fail "no percentage below 100 was shown while saving"
quit_with_yes

# On every processor it is read in parts at once: the same screen, figures and all.
open_large
pane > "$WORK/screen_all_cpus"
diff "$WORK/screen_one_cpu" "$WORK/screen_all_cpus" || fail "the catalog read in parts shows another screen"

# Resident memory against the heap the records take in their DOS layout.
free_kib=$(row 2 | grep -oE '[0-9]+K Free' | grep -oE '[0-9]+')
used_kib=$(( heap_kib - free_kib ))
pid=$(pgrep -P "$(tmux -L "$SOCK" display -p '#{pane_pid}')" -x "$(basename "$BIN")")
rss_kib=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
echo "heap used ${used_kib}K, resident ${rss_kib}K"
[ "$used_kib" -gt 60000 ] || fail "only ${used_kib}K of the heap in use"
# A sanitizer's shadow memory and red zones are no part of the program's own.
if ldd "$BIN" 2>/dev/null | grep -qE 'lib(a|ub)san'; then
  echo "sanitized build: resident memory not compared"
else
  [ $(( rss_kib * 2 )) -le $(( used_kib * 3 )) ] || fail "resident ${rss_kib}K is more than 1.5 x ${used_kib}K"
fi

# What was read in parts is saved as the same file again.
save_large
quit_with_yes
echo PASS
