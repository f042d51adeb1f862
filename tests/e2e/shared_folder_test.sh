# Two users, one sticky folder anyone may write to (like /tmp): the attacker plants links
# named like the victim's swap file, catalog and report beforehand, pointing at the
# victim's own files. The victim runs the program there with paging on, opens a catalog,
# saves it as CAT and writes its report: every victim file stays as it was, and every
# refusal is shown.
. "$(dirname "$0")/lib.sh"

[ "$(id -u)" = 0 ] || { echo "SKIP: needs root to act as two users"; exit 77; }
command -v setpriv >/dev/null || { echo "SKIP: no setpriv"; exit 77; }

VICTIM=4201
ATTACKER=4202
chmod 755 "$WORK"
HOME_DIR="$WORK/victim"
SHARED="$WORK/shared"
mkdir -p "$HOME_DIR" "$SHARED"
printf 'my notes\n' > "$HOME_DIR/notes.txt"
printf 'my thesis\n' > "$HOME_DIR/thesis.txt"
chown -R $VICTIM:$VICTIM "$HOME_DIR"
chmod 700 "$HOME_DIR"
chmod 600 "$HOME_DIR"/*.txt
chmod 1777 "$SHARED"

# The victim's own files in the shared folder: the example catalog and a configuration
# with paging on, swap files in the current folder.
cp "$SRC/data/DEMO.VYD" "$SHARED/"
first=$(head -n 1 "$SHARED/DEMO.VYD" | tr -d '\r')
awk 'prev ~ /^# Use Swap File\?/ { print "1"; prev = $0; next }
     prev ~ /^# Directory to use for temporary program swap files/ { print "."; prev = $0; next }
     { print; prev = $0 }' "$SRC/tests/data/config/DEFAULT.VYC" > "$SHARED/PAGE.VYC"
chown $VICTIM:$VICTIM "$SHARED/DEMO.VYD" "$SHARED/PAGE.VYC"

# The attacker's links.
plant() { ln -s "$2" "$SHARED/$1"; chown -h $ATTACKER:$ATTACKER "$SHARED/$1"; }
plant VYSWP0.SWP "$HOME_DIR/notes.txt"
plant CAT.VYD "$HOME_DIR/thesis.txt"
plant DEMO.VYR "$HOME_DIR/thesis.txt"

cat > "$WORK/as-victim" <<EOS
#!/bin/sh
exec setpriv --reuid=$VICTIM --regid=$VICTIM --clear-groups "$BIN" "\$@"
EOS
chmod 755 "$WORK/as-victim"
BIN="$WORK/as-victim"

unchanged() {
  [ "$(cat "$HOME_DIR/notes.txt")" = "my notes" ] || fail "notes.txt was changed"
  [ "$(cat "$HOME_DIR/thesis.txt")" = "my thesis" ] || fail "thesis.txt was changed"
  [ "$(stat -c %a "$HOME_DIR/thesis.txt")" = 600 ] || fail "thesis.txt changed its modes"
}

start "$SHARED" PAGE
wait_for "Vinylary! Version v1.00b"
unchanged
# The planted first swap file was passed over for a series of the victim's own.
[ -f "$SHARED/VYS1_0.SWP" ] || fail "no swap file of the victim's own"
[ "$(stat -c '%u %a' "$SHARED/VYS1_0.SWP")" = "$VICTIM 600" ] || fail "the swap file is not private"
keys Enter
open_from_menu DEMO
wait_for "$first"

# Save as CAT: refused before anything is touched, no backup.
keys F10
keys Down
keys Down
keys Enter
wait_for "Save Music Database File"
type_name CAT
wait_for "File or Drive is Write Protected."
keys Enter
unchanged
[ -e "$SHARED/CAT.VYB" ] && fail "a backup was made through the planted link"
[ -L "$SHARED/CAT.VYD" ] || fail "the planted link itself was replaced"

# The catalog report, proposed as DEMO.VYR: refused.
keys F10
for _ in 1 2 3 4 5; do keys Down; done
keys Enter
wait_for "Complete Report NOT Generated."
keys Enter
unchanged

# Saved under a name of its own, the catalog is the victim's and as private as the original.
keys F10
keys Down
keys Down
keys Enter
wait_for "Save Music Database File"
type_name MINE
wait_file "$SHARED/MINE.VYD"
sleep 0.5
[ "$(stat -c %u "$SHARED/MINE.VYD")" = $VICTIM ] || fail "MINE.VYD is not the victim's"
cmp -s "$SHARED/MINE.VYD" "$SRC/data/DEMO.VYD" || fail "MINE.VYD differs from the catalog opened"
quit_with_yes
unchanged
ls "$SHARED" | grep -q '^\.VYTMP-' && fail "a temporary file was left behind"
echo "PASS"
