# Opening a catalog the disk fails to give, or that another program writes over meanwhile: a
# box says so (or the file is read again, and taken whole), and the catalog open before stays
# as it was and is saved under its own name. A small library preloaded into the program stands
# in for the failing disk and the other program.
. "$(dirname "$0")/lib.sh"

SHIM="$(dirname "$BIN")/vy_read_fault.so"
[ -f "$SHIM" ] || { echo "SKIP: $SHIM not built"; exit 77; }
# A sanitized program wants its runtime first; the library does without.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:verify_asan_link_order=0
fault() { VY_RUN_WITH="env LD_PRELOAD=$SHIM VY_FAULT_FILE=$1 VY_FAULT=$2 VY_FAULT_AT=$3 VY_FAULT_WITH=${4:-} VY_FAULT_MS=${5:-}"; }

# OTHER.VYD: 350 artists "Alpha n" of a release of 12 songs (about 150 KB: more than two
# blocks of the reader, and records the default heap holds); NEWER its second version, of the
# same size, by "Bravo n". The faults come in its second block.
make_catalog() {
  awk -v who="$1" 'BEGIN {
    for (a = 1; a <= 350; a++) {
      if (a > 1) printf "\r\n"
      printf "%s %03d\r\n2\r\nAlbum\r\n1999\r\n1 1 1\r\nCo\r\nC-1\r\nP\r\n12\r\n", who, a
      for (s = 10; s < 22; s++) printf "%d\r\nSong of %s\r\n3 4 Writer\r\n", s, who
    }
  }'
}
make_catalog Alpha > "$WORK/OTHER.VYD"
make_catalog Bravo > "$WORK/NEWER"
cp "$WORK/OTHER.VYD" "$WORK/other.orig"
cp "$SRC/data/DEMO.VYD" "$WORK/demo.orig"
half=100000

# DEMO opened, then OTHER: the box, and DEMO still there.
demo_then_other() {
  open_demo
  open_instead OTHER
  wait_for "$1"
  row 12 | grep -qF "$1" || fail "the box does not say: $1"
  row 13 | grep -qF "Returning to Current Database." || fail "the box does not say the catalog stays"
  keys Enter
  wait_for "$first"
  pane | sed -n 7,20p | grep -qF "Alpha" && fail "part of OTHER was taken"
  return 0
}

# The disk fails half-way: no format error, nothing of the file, and Save proposes DEMO.
fault OTHER.VYD eio "$half"
demo_then_other "Disk Read Error!"
keys F10
keys Down
keys Down
keys Enter
wait_for "Save Music Database File"
pane | grep -qF "DEMO" || fail "the save does not propose the catalog's own name"
keys Enter
sleep 1
cmp -s "$WORK/DEMO.VYD" "$WORK/demo.orig" || fail "DEMO saved otherwise than it was"
cmp -s "$WORK/OTHER.VYD" "$WORK/other.orig" || fail "the file that could not be read was written"
quit_with_yes
rm -f "$WORK/rc"

# At the first byte: the same, not an empty catalog.
fault OTHER.VYD eio 0
demo_then_other "Disk Read Error!"
quit_with_yes
rm -f "$WORK/rc"

# Written over all the while it is read: said so.
fault OTHER.VYD rewrite-always "$half" "$WORK/other.orig"
demo_then_other "File Changed While Reading!"
quit_with_yes
rm -f "$WORK/rc"

# Written over once, half-way: read again, the new version whole.
fault OTHER.VYD rewrite "$half" "$WORK/NEWER"
open_demo
open_instead OTHER
wait_for "Bravo 001"
pane | grep -qF "Error" && fail "a box came"
save_catalog_as SAVED
cmp -s "$WORK/SAVED.VYD" "$WORK/NEWER" || fail "the catalog opened is not the new version whole"
quit_with_yes
echo PASS
