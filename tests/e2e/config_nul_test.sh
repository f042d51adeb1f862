# A configuration whose database-folder line holds a NUL byte: the folder ends there, as the
# system reads a path. The start offers no unsaved changes of an unnamed catalog that are not
# there, and the catalogs of the folder before the NUL open as any.
. "$(dirname "$0")/lib.sh"

cp "$SRC/data/DEMO.VYD" "$WORK/"
first=$(head -n 1 "$WORK/DEMO.VYD" | tr -d '\r')
# DEFAULT.VYC with ".<NUL>" on the line after the database folder's comment.
perl -pe 'if ($next) { $_ = ".\0\r\n"; $next = 0 } $next = 1 if /^# Default Music Database Directory Path/' \
  "$SRC/tests/data/config/DEFAULT.VYC" > "$WORK/NUL.VYC"
grep -qaP '^\.\x00\r$' "$WORK/NUL.VYC" || fail "the configuration holds no NUL"

start "$WORK" NUL
wait_for "Vinylary! Version v1.00b"
keys Enter
wait_for "Artist Selection Window"
sleep 0.5
pane | grep -qF "Unsaved changes" && fail "a box offered unsaved changes that were never kept"
pane | grep -qF "Information" && fail "a box stayed open after the start-up box"
open_from_menu DEMO
wait_for "$first"
expect_row 7 11 "$first"
quit_with_yes
[ "$(cat "$WORK/rc")" = 0 ] || fail "exit code $(cat "$WORK/rc")"
echo PASS
