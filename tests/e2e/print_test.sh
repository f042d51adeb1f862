# The PDF labels and the web page on a real terminal and from the command line: the CD insert
# from the release window (Alt-I) and the File menu, the J-card from the mix tape window (Alt-J)
# and the Mix menu, the web page from the File menu; each file read back and told in a box
# that names it, a blank name writing nothing, and a failure shown in the error box with
# nothing written. The page of a catalog made new and saved is titled by the name it was
# saved under.
. "$(dirname "$0")/lib.sh"

for tool in pdfinfo pdftotext; do
  command -v $tool >/dev/null || { echo "SKIP: $tool (poppler-utils) is not installed"; exit 77; }
done

cd "$WORK" || fail "no work folder"
cp "$SRC/data/DEMO.VYD" "$WORK/"
cp "$SRC/tests/data/mixtape/roadtrip.VYT" "$WORK/ROADTRIP.VYT"
release=$(sed -n 3p DEMO.VYD | tr -d '\r')   # the first artist's first release

# From the command line first.
"$BIN" --export-html DEMO -o CLI.HTML 2>err.txt </dev/null || fail "--export-html: $(cat err.txt)"
grep -qF "<h1>DEMO</h1>" CLI.HTML || fail "the page has no heading"
"$BIN" --paper=letter --cd-insert DEMO "$(head -n 1 DEMO.VYD | tr -d '\r')" "$release" -o CLI.PDF \
  2>err.txt </dev/null || fail "--cd-insert: $(cat err.txt)"
pdfinfo CLI.PDF | grep -qF "612 x 792 pts (letter)" || fail "--paper=letter: $(pdfinfo CLI.PDF | grep size)"
pdftotext CLI.PDF - | grep -qF "$release" || fail "the insert does not name $release"
"$BIN" --j-card ROADTRIP 2>err.txt </dev/null || fail "--j-card: $(cat err.txt)"
pdftotext ROADTRIP.PDF - | grep -qF "Highway Song" || fail "the J-card lacks its songs"
rm ROADTRIP.PDF
"$BIN" --export-html DEMO -o nope/PAGE.HTML 2>err.txt </dev/null && fail "a page into a missing folder"
grep -qF "nothing was written" err.txt || fail "the failure said: $(cat err.txt)"
[ -e nope ] && fail "a folder or file was made"

open_demo
# The release window on the first artist's first release: Alt-I, a name, the insert.
keys C-j
wait_for "ESCape to Return to Artist Window"
keys M-i
wait_for "Print CD Insert to PDF"
expect_row 6 24 "Enter filename (xxxxxxxx)[.PDF]):"
keys -l ins
keys Enter
wait_file "$WORK/INS.PDF"
# The box that names the file, closed by the Enter meant for it: no editor opens under it.
wait_for "CD Insert Output to File"
wait_for ".\INS.PDF"
keys Enter
sleep 0.3
pane | grep -qF "CD Insert Output to File" && fail "the box stayed open"
pane | grep -qF "INSert Mode" && fail "the Enter that closed the box opened an editor"
expect_row 25 22 "ESCape to Return to Artist Window"
pdftotext INS.PDF - | grep -qF "$release" || fail "INS.PDF does not name $release"
pdfinfo INS.PDF | grep -qF "Pages:           1" || fail "INS.PDF is not one page"
# Enter on the blank the prompt proposes, and blanks typed: no file, no box.
keys M-i
wait_for "Print CD Insert to PDF"
keys Enter
sleep 0.3
keys M-i
wait_for "Print CD Insert to PDF"
keys -l "   "
keys Enter
sleep 0.3
pane | grep -qF "Output to File" && fail "a box for no file"
ls "$WORK" | grep -q '^ *\.PDF$' && fail "a file of no name was written: $(ls "$WORK")"
expect_row 25 22 "ESCape to Return to Artist Window"
# Its songs onto the mix tape, for the J-card below.
keys M-t
wait_for "Release Added to Mix Tape."
keys Enter
keys Escape
wait_for "Artist Selection Window"

# File menu, 11th command: the insert of the release last shown.
keys F10
for _ in $(seq 2 11); do keys Down; done
keys Enter
wait_for "Print CD Insert to PDF"
keys -l menu
keys Enter
wait_file "$WORK/MENU.PDF"
wait_for "CD Insert Output to File"
keys Enter
sleep 0.3
pdftotext MENU.PDF - | grep -qF "$release" || fail "the menu's insert is of another release"

# File menu, 12th command: the web page, named after the catalog; the same page as the command
# line's.
keys F10
for _ in $(seq 2 12); do keys Down; done
keys Enter
wait_for "Write Catalog as Web Page"
keys Enter
wait_for "Catalog Output to Web Page"
keys Enter
wait_file "$WORK/DEMO.HTML"
cmp -s DEMO.HTML CLI.HTML || fail "the menu's page differs from the command line's"

# The mix tape window: Alt-J prints its J-card under the tape's name.
mix_command 1
wait_for "ESCape to exit Mix Tape Editing"
keys M-j
wait_for "Print Mix Tape J-Card to PDF"
keys Enter
wait_for "Mix Tape J-Card Output to File"
keys Enter
wait_file "$WORK/UNTITLED.PDF"
sleep 0.3
song=$(sed -n 11p DEMO.VYD | tr -d '\r')
pdftotext UNTITLED.PDF - | grep -qF "$song" || fail "the J-card lacks $song"
keys Escape
wait_for "Artist Selection Window"
# The Mix menu's 12th command, a name of our own.
mix_command 12
wait_for "Print Mix Tape J-Card to PDF"
type_name jcard
wait_for "Mix Tape J-Card Output to File"
keys Enter
wait_file "$WORK/JCARD.PDF"
pdfinfo JCARD.PDF | grep -qF "Pages:           1" || fail "JCARD.PDF is not one page"
quit_with_yes
[ "$(cat "$WORK/rc")" = 0 ] || fail "exit code $(cat "$WORK/rc")"

# A CD label folder that is not there: the error box, and no file.
awk 'prev ~ /^# Default CD Label Output Directory Path/ { print "nope"; prev = $0; next }
     { print; prev = $0 }' "$SRC/tests/data/config/DEFAULT.VYC" > "$WORK/NOPE.VYC"
rm -f "$WORK/rc" "$WORK"/~*   # the tape's unsaved changes kept aside would be offered first
tmux -L "$SOCK" kill-server 2>/dev/null
open_demo NOPE
keys C-j
wait_for "ESCape to Return to Artist Window"
keys M-i
wait_for "Print CD Insert to PDF"
keys -l gone
keys Enter
wait_for "CD Insert NOT written."
pane | grep -qF "Error Writing to file!" || fail "no error box"
keys Enter
sleep 0.3
pane | grep -qF "Error Message" && fail "the box stayed open"
ls "$WORK"/GONE* "$WORK"/nope 2>/dev/null && fail "a file was left"
keys Escape
quit_with_yes

# A catalog made new at the start and saved as MYCOLL: its page is titled MYCOLL, the name
# proposed for it too.
rm -f "$WORK/rc" "$WORK"/~*
tmux -L "$SOCK" kill-server 2>/dev/null
start
wait_for "Vinylary! Version v1.00b"
keys Enter
wait_for "Artist Selection Window"
save_catalog_as MYCOLL
keys F10
for _ in $(seq 2 12); do keys Down; done
keys Enter
wait_for "Write Catalog as Web Page"
expect_row 7 36 "MYCOLL"
keys Enter
wait_for "Catalog Output to Web Page"
keys Enter
wait_file "$WORK/MYCOLL.HTML"
grep -qF "<h1>MYCOLL</h1>" MYCOLL.HTML || fail "the page is titled $(grep -o '<h1>[^<]*</h1>' MYCOLL.HTML)"
quit_with_yes
echo PASS
