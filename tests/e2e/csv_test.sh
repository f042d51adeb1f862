# CSV out and in from the command line: DEMO.VYD exported and imported again comes back byte
# for byte; the collection-export sample becomes a catalog that the program opens and shows.
. "$(dirname "$0")/lib.sh"

cd "$WORK" || fail "no work folder"
cp "$SRC/data/DEMO.VYD" "$WORK/"
"$BIN" --export-csv DEMO >demo.csv 2>err.txt </dev/null || fail "export exited $?: $(cat err.txt)"
[ -s err.txt ] && fail "export said: $(cat err.txt)"
[ "$(head -n 1 demo.csv)" = $'Artist,Style,Release,Year,Media,Type,Quality,Producer,Company,Catalog Number,Track,Title,Writer,Length\r' ] ||
  fail "header row: $(head -n 1 demo.csv)"
"$BIN" --import-csv demo.csv AGAIN 2>err.txt </dev/null || fail "import exited $?: $(cat err.txt)"
cmp -s DEMO.VYD AGAIN.VYD || fail "the round trip changed the catalog"
# -o FILE writes the same bytes (under a name in capitals); a pipe on standard input imports the same.
"$BIN" --export-csv DEMO -o out.csv 2>err.txt </dev/null || fail "export -o exited $?: $(cat err.txt)"
grep -qF "OUT.CSV written: 34 artists" err.txt || fail "export -o said: $(cat err.txt)"
cmp -s demo.csv OUT.CSV || fail "-o wrote other bytes than standard output"
cat demo.csv | "$BIN" --import-csv - PIPED 2>err.txt || fail "import from a pipe exited $?: $(cat err.txt)"
cmp -s DEMO.VYD PIPED.VYD || fail "the round trip through a pipe changed the catalog"
# Again: the catalog is there now and is not overwritten.
"$BIN" --import-csv demo.csv AGAIN 2>err.txt </dev/null && fail "an existing catalog was overwritten"
grep -qF "AGAIN.VYD exists" err.txt || fail "no word of the existing catalog: $(cat err.txt)"

"$BIN" --import-csv "$SRC/tests/data/csv/collection.csv" COLL 2>err.txt </dev/null || fail "collection import: $(cat err.txt)"
grep -qF "COLL.VYD written: 5 artists, 8 releases, 0 songs" err.txt || fail "collection import said: $(cat err.txt)"

start
wait_for "Vinylary! Version v1.00b"
keys Enter
open_from_menu COLL
wait_for "The Copper Lanterns"
expect_row 7 11 "The Copper Lanterns"
expect_row 7 61 "3"
expect_row 10 11 "Björk ?rsted"
keys C-j
wait_for "ESCape to Return to Artist Window"
expect_row 6 4 "Release: Lamplight"
expect_row 8 4 "Company: Brass Records"
keys Escape
quit_with_yes
echo PASS
