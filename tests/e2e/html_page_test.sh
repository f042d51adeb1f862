# The catalog's web page in headless Chromium: the example catalog's page opened, a filter
# typed key by key, and the rows left checked against the catalog's own songs; a catalog whose
# titles hold markup shows it as text and runs none of it; the printed page holds the songs
# and not the controls. The screenshot goes to doc/ with VY_UPDATE_DOC=1.
. "$(dirname "$0")/lib.sh"

command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
if ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
  echo "SKIP: chromium is not installed (the build installs it: make deps)"
  exit 77
fi
CDP="$SRC/tests/e2e/cdp_page.py"
cd "$WORK" || fail "no work folder"
cp "$SRC/data/DEMO.VYD" "$WORK/"
"$BIN" --export-html DEMO -o PAGE.HTML 2>err.txt </dev/null || fail "--export-html: $(cat err.txt)"
"$BIN" --export-csv DEMO > demo.csv 2>err.txt </dev/null || fail "--export-csv: $(cat err.txt)"

query="reyes fog"
python3 "$CDP" PAGE.HTML --type "$query" --rows rows.json --eval "window.scrollTo(0, 230)" \
  --screenshot shot.png --size 1000x760 >/dev/null || fail "Chromium did not open the page"
python3 - "$query" demo.csv rows.json <<'PY' || fail "the filtered rows are not the catalog's"
import csv, json, sys
terms = sys.argv[1].lower().split()
rows = list(csv.DictReader(open(sys.argv[2], encoding="utf-8", newline="")))
def hit(*fields):
    text = "\n".join(f for f in fields if f).lower()
    return all(t in text for t in terms)
# Consecutive rows of the same release fields are one release, of the same
# artist one artist, as the import reads them.
release_no, artist_no, last_release, last_artist = 0, 0, None, None
for r in rows:
    head = tuple(list(r.values())[:10])
    if r["Artist"] != last_artist:
        artist_no += 1
        last_artist, last_release = r["Artist"], None
    if r["Release"] and head != last_release:
        release_no += 1
        last_release = head
    r["release_no"], r["artist_no"] = release_no, artist_no
songs = [r for r in rows if r["Title"] and hit(r["Artist"], r["Release"], r["Year"], r["Title"], r["Writer"])]
page = json.load(open(sys.argv[3], encoding="utf-8"))
want = "%d of %d songs, %d of %d releases, %d of %d artists" % (
    len(songs), sum(1 for r in rows if r["Title"]),
    len({r["release_no"] for r in songs}), release_no, len({r["artist_no"] for r in songs}), artist_no)
assert page["count"] == want, (page["count"], want)
shown = [r[2] for r in page["rows"] if r[0] == 2]
assert shown == [r["Title"] for r in songs], (shown, [r["Title"] for r in songs])
assert len(songs) > 1, "the query finds too little to tell anything"
kinds = [r[0] for r in page["rows"]]
assert kinds[0] == 0 and kinds[1] == 1, kinds[:3]
PY
[ -s shot.png ] || fail "no screenshot"

# Folding: the first artist folded by a click on its mark hides its releases.
python3 "$CDP" PAGE.HTML --eval "(async () => {
  document.querySelector('#rows .k-artist .c-tog').click();
  await new Promise(r => requestAnimationFrame(() => setTimeout(r, 0)));
  const rows = [...document.querySelectorAll('#rows .row')].filter(r => r.offsetParent !== null);
  return rows[0].dataset.kind + ',' + rows[1].dataset.kind;
})()" > fold.txt || fail "could not fold"
[ "$(cat fold.txt)" = '"0,0"' ] || fail "a folded artist still shows its releases: $(cat fold.txt)"

# Sorting: Length sorts the songs of each release, a second click turns the order round.
python3 "$CDP" PAGE.HTML --eval "(async () => {
  const h = document.querySelector('.columns [data-sort=length]'); h.click(); h.click();
  const frame = () => new Promise(r => requestAnimationFrame(() => setTimeout(r, 0)));
  await frame();
  const rows = [...document.querySelectorAll('#rows .row')].filter(r => r.offsetParent !== null);
  const secs = t => { const [m, s] = t.split(':'); return +m * 60 + +s; };
  const lens = []; for (const r of rows.slice(2)) { if (r.dataset.kind !== '2') break; lens.push(secs(r.children[5].textContent)); }
  return h.getAttribute('aria-sort') + ' ' + lens.every((x, i) => i === 0 || lens[i - 1] >= x) + ' ' + lens.length;
})()" > sort.txt || fail "could not sort"
grep -qE '^"descending true [1-9]' sort.txt || fail "the songs are not in descending length: $(cat sort.txt)"

# Titles that hold markup are shown as text, and none of it runs.
printf '%s\r\n' 'Artist,Style,Release,Year,Media,Type,Quality,Producer,Company,Catalog Number,Track,Title,Writer,Length' \
  '"<img src=x onerror=""document.title=\x27pwned\x27"">",Pop/Rock,"</script><script>document.title=\x27pwned\x27</script>",1990,CD,LP,DDD,,,,1,"<b>bold</b> & more",Me,3:00' \
  | sed "s/\\\\x27/'/g" > xss.csv
"$BIN" --import-csv xss.csv XSS 2>err.txt </dev/null || fail "the markup catalog: $(cat err.txt)"
"$BIN" --export-html XSS 2>err.txt </dev/null || fail "--export-html XSS: $(cat err.txt)"
python3 "$CDP" XSS.HTML --rows xss.json || fail "Chromium did not open the markup page"
python3 - xss.json <<'PY' || fail "markup in the catalog ran or was not shown as text"
import json, sys
page = json.load(open(sys.argv[1], encoding="utf-8"))
assert page["title"] == "XSS \u2014 Vinylary! catalog", page["title"]
names = [r[2] for r in page["rows"]]
assert names[0].startswith("<img src=x onerror="), names
assert names[1] == "</script><script>document.title='pwned'</script>", names
assert names[2] == "<b>bold</b> & more", names
PY

# Printed: the summary and the songs, not the filter and the buttons.
python3 "$CDP" PAGE.HTML --print-pdf print.pdf || fail "could not print"
if command -v pdftotext >/dev/null; then
  pdftotext print.pdf print.txt
  grep -qF "Current Database Statistics" print.txt || fail "the printout has no statistics"
  grep -qF "$(sed -n 11p DEMO.VYD | tr -d '\r')" print.txt || fail "the printout has no songs"
  grep -qF "Fold all" print.txt && fail "the printout shows the buttons"
fi

if [ "${VY_UPDATE_DOC:-}" = 1 ]; then cp shot.png "$SRC/doc/catalog-page.png"; fi
echo PASS
