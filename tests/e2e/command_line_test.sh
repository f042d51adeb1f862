# --help and --version print to standard output and exit 0 without a terminal; an unknown
# option or a bad --heap prints the reason and a usage line to standard error and exits 2,
# before any screen.
. "$(dirname "$0")/lib.sh"

out=$("$BIN" --help </dev/null 2>"$WORK/err"); rc=$?
[ $rc = 0 ] || fail "--help exited $rc"
[ -s "$WORK/err" ] && fail "--help wrote to standard error"
for s in "Usage: vinylary" "--heap=N" "--export-csv" "--import-csv" "--demo" "MENU.DAT" "VINYLARY.HLP" ".VYD"; do
  grep -qF -- "$s" <<<"$out" || fail "--help does not mention $s"
done

out=$("$BIN" --version </dev/null 2>/dev/null); rc=$?
[ $rc = 0 ] || fail "--version exited $rc"
[ "$out" = "Vinylary!  Music Database System v1.00b" ] || fail "--version printed '$out'"

for bad in --bogus -x --heap --heap=0 --heap=lots --heap=99999999999999 "--import-csv only.csv"; do
  # shellcheck disable=SC2086
  "$BIN" $bad </dev/null >"$WORK/out" 2>"$WORK/err"; rc=$?
  [ $rc = 2 ] || fail "$bad exited $rc"
  [ -s "$WORK/out" ] && fail "$bad wrote to standard output"
  head -n 1 "$WORK/err" | grep -q "^vinylary: " || fail "$bad: no reason on standard error"
  grep -qF "Usage: vinylary" "$WORK/err" || fail "$bad: no usage on standard error"
  # The reason, one usage line and where to read more, not the whole help.
  [ "$(wc -l <"$WORK/err")" = 3 ] || fail "$bad: $(wc -l <"$WORK/err") lines on standard error"
  tail -n 1 "$WORK/err" | grep -qxF "Try 'vinylary --help' for more information." || fail "$bad: no pointer to --help"
done

# Piped, the program says what it needs instead of drawing.
"$BIN" </dev/null 2>"$WORK/err" | cat >"$WORK/out"; rc=${PIPESTATUS[0]}
[ "$rc" = 1 ] || fail "a piped start exited $rc"
grep -qxF "vinylary: standard input and output must be a terminal" "$WORK/err" ||
  fail "a piped start said: $(cat "$WORK/err")"
[ -s "$WORK/out" ] && fail "a piped start wrote to standard output"
echo PASS
