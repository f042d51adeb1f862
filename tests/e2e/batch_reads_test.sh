# The commands without a screen meet what a hostile folder holds: files the kernel makes up
# as they are read (linked in as a catalog or as a music file, named as a CSV), a device, a
# sparse catalog of 8 GiB and a sparse MP3 of 20 GiB, a catalog another program writes over
# while it is read; each ends soon with its reason, and a command ended by SIGTERM leaves no
# temporary file. A small library preloaded into the program counts what is read and writes
# over the file.
. "$(dirname "$0")/lib.sh"

SHIM="$(dirname "$BIN")/vy_read_fault.so"
[ -f "$SHIM" ] || { echo "SKIP: $SHIM not built"; exit 77; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:verify_asan_link_order=0
cd "$WORK" || exit 1
cp "$SRC/data/DEMO.VYD" DEMO.VYD

# Runs the program (bounded, so a read without end fails the test); $out, $err and $rc hold
# what it did.
run() {
  timeout 60 "$BIN" "$@" > out 2> err
  rc=$?
  [ "$rc" = 124 ] && fail "vinylary $* did not end"
  return 0
}
said() { grep -qF -- "$1" err || fail "vinylary said: $(cat err), not: $1"; }

# Files the kernel makes up, linked in as catalogs.
ln -s /proc/self/pagemap PAGEMAP.VYD
ln -s /proc/self/mem MEM.VYD
for name in PAGEMAP MEM; do
  run --export-csv "$name"
  [ "$rc" = 1 ] || fail "--export-csv $name: exit $rc"
  said "cannot open $name.VYD: file not found"
  run --export-html "$name"
  [ "$rc" = 1 ] || fail "--export-html $name: exit $rc"
  said "cannot open $name.VYD: file not found"
  run --cd-insert "$name" A R
  [ "$rc" = 1 ] || fail "--cd-insert $name: exit $rc"
  said "cannot open $name.VYD: file not found"
done
# Nor is one, or a device, read as a CSV to import: neither ever ends.
for csv in /proc/self/pagemap /dev/zero; do
  run --import-csv "$csv" FROMCSV
  [ "$rc" = 1 ] || fail "--import-csv $csv: exit $rc"
  said "cannot read $csv: not an ordinary file or a pipe"
done
ls ./*.HTML ./*.PDF FROMCSV.VYD 2>/dev/null && fail "something was written"

# A music folder with a link to such a file under an MP3's name, and 20 GiB of nothing.
mkdir music
ln -s /proc/self/pagemap music/a.mp3
truncate -s 20G music/b.mp3
run --import-folder music FOLDER
[ "$rc" = 1 ] || fail "--import-folder: exit $rc"
said "music/a.mp3: skipped: not an ordinary file"
said "music/b.mp3: skipped: damaged: not readable within 32 MiB"
[ -e FOLDER.VYD ] && fail "a catalog was made of nothing"

# 8 GiB that are a hole after the first artist's name: its style line is missing. No more
# than a few blocks are read (past 64 MiB the preloaded library fails every read).
printf 'Name\r\n' > SPARSE.VYD
truncate -s 8G SPARSE.VYD
VY_FAULT_FILE=SPARSE.VYD VY_FAULT=eio VY_FAULT_AT=67108864 LD_PRELOAD="$SHIM" run --export-csv SPARSE
[ "$rc" = 1 ] || fail "--export-csv SPARSE: exit $rc"
said "SPARSE.VYD line 2: Error in Input File Format."

# Written over half-way: a CSV mixing two versions is never given as good.
awk 'BEGIN { for (a = 1; a <= 3000; a++) { if (a > 1) printf "\r\n"; printf "Alpha %04d\r\n1\r\nAlbum\r\n1999\r\n1 1 1\r\nCo\r\nC-1\r\nP\r\n1\r\n01\r\nSong\r\n3 4 W\r\n", a } }' > MIXED.VYD
sed 's/Alpha/Bravo/' MIXED.VYD > newer
VY_FAULT_FILE=MIXED.VYD VY_FAULT=rewrite VY_FAULT_AT=100000 VY_FAULT_WITH="$WORK/newer" LD_PRELOAD="$SHIM" \
  run --export-csv MIXED -o MIXED.CSV
[ "$rc" = 1 ] || fail "--export-csv of a catalog written over meanwhile: exit $rc"
said "MIXED.VYD was written to while it was read"
[ -e MIXED.CSV ] && fail "the CSV of two versions was written"

# SIGTERM while a command writes its file (the CSV it imports never ends): no .VYTMP-* left.
mkfifo feed
sleep 30 > feed &
feeder=$!
"$BIN" --import-csv - NEW < feed 2> err &
importer=$!
for _ in $(seq 1 50); do ls -a | grep -q '^\.VYTMP-' && break; sleep 0.1; done
ls -a | grep -q '^\.VYTMP-' || fail "the import made no temporary file"
kill -TERM "$importer"
wait "$importer" 2>/dev/null
kill "$feeder" 2>/dev/null
ls -a | grep '^\.VYTMP-' && fail "SIGTERM left the temporary file"
[ -e NEW.VYD ] && fail "a catalog was made"
echo PASS
