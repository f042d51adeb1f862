# The Open and Save prompts list only what they can open by its name: never the program's own
# files (the recovery copies ~NAME.VYD and ~NAME.VYT), a name longer than the prompt's eight
# characters (the dated copy MYCOLL-20270104-183155.VYD, once shown as MYCOLL-2 and then "File
# Not Found!"), or a folder.
. "$(dirname "$0")/lib.sh"

cd "$WORK" || fail "no work folder"
cp "$SRC/data/DEMO.VYD" DEMO.VYD
cp DEMO.VYD MYCOLL.VYD
for own in "~DEMO.VYD" "~MYCOLL.VYD" MYCOLL-20270104-183155.VYD LONGNAME1.VYD; do cp DEMO.VYD "$own"; done
touch -d '2020-01-01' "~DEMO.VYD" "~MYCOLL.VYD"  # older than their catalogs: never offered
mkdir FOLDER.VYD
cp "$SRC/tests/data/mixtape/roadtrip.VYT" ROADTRIP.VYT
cp ROADTRIP.VYT "~ROADTRIP.VYT"
touch -d '2020-01-01' "~ROADTRIP.VYT"
first=$(head -n 1 DEMO.VYD | tr -d '\r')

# The names in the listing's rows 15-20, one a line, in order.
listed() {
  local r line
  for r in 15 16 17 18 19 20; do
    line=$(row $r)
    echo "${line:5:71}"
  done | tr -s ' ' '\n' | grep -v '^$' | sort | tr '\n' ' '
}

start "$WORK"
wait_for "Vinylary! Version v1.00b"
keys Enter
open_prompt ""
[ "$(listed)" = "DEMO MYCOLL " ] || fail "Open lists: $(listed)"
keys -l DEMO
keys Enter
wait_for "$first"

keys F10
keys Down
keys Down
keys Enter
wait_for "Save Music Database File"
[ "$(listed)" = "DEMO MYCOLL " ] || fail "Save lists: $(listed)"
type_name COPY
wait_file "$WORK/COPY.VYD"

mix_command 3
wait_for "Directory: .\\*.VYT"
[ "$(listed)" = "ROADTRIP " ] || fail "the mix tape's Open lists: $(listed)"
keys -l ROADTRIP
keys Enter
wait_for "ESCape to exit Mix Tape Editing"
keys Escape
wait_for "Artist Selection Window"
quit_with_yes
echo PASS
