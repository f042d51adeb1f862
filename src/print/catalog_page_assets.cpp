/*
 * Three raw strings that depend on one another through element ids, class names and the row
 * height, so a change in one often needs its match in another. The script parses the catalog's
 * JSON into flat arrays. A new filter text or a click on a fold mark changes the terms or the fold
 * flags; a click on a column first reorders the index arrays through resort. Each then calls
 * rebuild, which lists the visible rows in rowKind and rowRef, and render fills elements for the
 * part in view. Scrolling only runs render, and printing walks the same row list from end to end.
 */
#include "print/catalog_page_assets.h"

namespace print {

// The --row height must equal rowHeight in the script, 24 in both, because the list's height and
// the offset of #rows are computed as rows times that number. Rows therefore stay on one line with
// cut-off text, and border-box keeps the bottom border inside the 24 pixels. The rule for
// .row[hidden] is needed because .grid sets display and would otherwise show pool rows the script
// has hidden. #rows lies absolutely inside #list, whose height alone gives the scroll bar its full
// length. In print #print-list takes the place of #list, and there rows may wrap and grow.
const char* const kPageStyle = R"VYCSS(
:root { --ink: #1d2330; --soft: #5b6475; --line: #d9dde5; --artist: #e6f0e8; --release: #f4f6f9;
        --accent: #1f7a3a; --row: 24px; }
* { box-sizing: border-box; }
body { margin: 0; font: 14px/1.4 "DejaVu Sans", system-ui, sans-serif; color: var(--ink);
       background: #fff; display: flex; flex-direction: column; }
.page-head { order: 0; padding: 16px 24px 4px; }
.page-head h1 { margin: 0; font-size: 26px; }
.updated { margin: 2px 0 0; color: var(--soft); }
.summary { order: 1; padding: 0 24px 8px; }
.summary h2 { font-size: 17px; margin: 10px 0 6px; }
.figures { display: flex; flex-wrap: wrap; gap: 8px 22px; align-items: flex-start; }
.figures table { border-collapse: collapse; font-size: 13px; line-height: 1.3; }
.figures caption { text-align: left; font-weight: bold; color: var(--accent); padding-bottom: 2px; }
.figures th { text-align: left; font-weight: normal; padding: 0 10px 0 0; white-space: nowrap; }
.figures td { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.charts { display: flex; flex-wrap: wrap; gap: 4px 28px; margin-top: 8px; align-items: flex-start; }
.chart { margin: 0; }
.chart figcaption { font-weight: bold; font-size: 13px; color: var(--accent); }
.chart svg { display: block; font: 11px "DejaVu Sans", sans-serif; }
.chart rect { fill: var(--accent); }
.chart text { fill: var(--ink); }
.browse { order: 2; padding: 0 24px 24px; }
.controls { position: sticky; top: 0; z-index: 2; background: #fff; padding: 10px 0 6px;
            display: flex; flex-wrap: wrap; gap: 8px; align-items: center; }
#filter { flex: 1 1 320px; font: inherit; padding: 5px 8px; border: 1px solid #9aa3b2; border-radius: 4px; }
.controls button, .columns button { font: inherit; }
#count { color: var(--soft); font-size: 13px; }
.columns { position: sticky; top: 46px; z-index: 2; background: #fff; border-bottom: 2px solid var(--line); }
.columns button { background: none; border: 0; padding: 4px 6px; text-align: left; font-weight: bold;
                  cursor: pointer; color: var(--ink); white-space: nowrap; overflow: hidden; }
.columns button[aria-sort="ascending"]::after { content: " \25B2"; }
.columns button[aria-sort="descending"]::after { content: " \25BC"; }
.grid { display: grid; grid-template-columns: 3.4em minmax(8em, 3fr) 4em 9em minmax(6em, 2fr) 5em; }
#list { position: relative; }
#rows { position: absolute; left: 0; right: 0; top: 0; }
#rows .row[hidden] { display: none; }
.row { height: var(--row); align-items: center; border-bottom: 1px solid #eef0f4; }
.row > span { padding: 0 6px; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
.row .c-len, .row .c-year, .columns .c-len, .columns .c-year { text-align: right; font-variant-numeric: tabular-nums; }
.k-artist { background: var(--artist); font-weight: bold; }
.k-release { background: var(--release); }
.k-release .c-name { padding-left: 18px; font-weight: bold; }
.k-song .c-name { padding-left: 30px; }
.k-song .c-tog { text-align: right; color: var(--soft); }
.c-tog[role="button"] { cursor: pointer; text-align: center; color: var(--accent); }
.c-tog[role="button"]:focus { outline: 2px solid var(--accent); }
.empty { padding: 12px 6px; color: var(--soft); }
#print-list { display: none; }
@media print {
  body { display: block; font-size: 10pt; }
  .controls, .columns, #list { display: none !important; }
  #print-list { display: block; }
  .summary { break-after: page; }
  .row { height: auto; min-height: 0; border-bottom: 0; }
  .row > span { white-space: normal; }
  .k-artist { background: none; border-top: 1px solid #000; margin-top: 6pt; break-after: avoid; }
  .k-release { background: none; break-after: avoid; }
  .chart rect { fill: #555; }
}
)VYCSS";

// The script looks these ids up as soon as it runs, so this markup must stand before it in the
// page, as must the catalog-names and catalog-data elements it parses. The six column buttons
// share their classes and order with the cells makeRow creates, and both use the .grid columns,
// which keeps headings above their values. Each data-sort value is compared by name in resort; one
// unknown there would leave catalog order. "Fold all" folds only the releases, so artists that are
// open keep showing theirs, while "Unfold all" opens both levels. #print-list is empty except
// while printing.
const char* const kPageBrowser = R"VYHTML(<section id="browse" class="browse" aria-label="Artists, releases and songs">
<div class="controls">
<input id="filter" type="search" placeholder="Filter: artist, title, song, writer, year" aria-label="Filter the catalog" autocomplete="off">
<button type="button" id="fold-all">Fold all</button>
<button type="button" id="unfold-all">Unfold all</button>
<span id="count" role="status" aria-live="polite"></span>
</div>
<div class="columns grid" role="row">
<button type="button" class="c-tog" data-sort="catalog" title="Catalog order">#</button>
<button type="button" class="c-name" data-sort="name">Artist / Release / Song</button>
<button type="button" class="c-year" data-sort="year">Year</button>
<button type="button" class="c-media" data-sort="media">Style / Media</button>
<button type="button" class="c-writer" data-sort="writer">Writer / Company</button>
<button type="button" class="c-len" data-sort="length">Length</button>
</div>
<div id="list" role="table"><div id="rows"></div></div>
<div id="print-list"></div>
<noscript><p class="empty">The list of artists, releases and songs needs JavaScript.</p></noscript>
</section>
)VYHTML";

// Each artist arrives as name, style, releases; a release holds its songs at index 8 as one flat
// run of track, title, writer, seconds. The songs of release r run from rFirst[r] up to rFirst[r +
// 1], hence the extra last entry. Sorting moves indices only within such a slice, with ties in
// catalog order. A filter keeps one bit per term, at most 30 to fit 32-bit integers. For "blue
// 1971" all is 3: a release of 1971 gives 2, and its song with "blue" adds 1 and shows. Parent
// rows are written first and dropped by resetting n if nothing matched.
const char* const kPageScript = R"VYJS(
(function () {
'use strict';
const names = JSON.parse(document.getElementById('catalog-names').textContent);
let data = JSON.parse(document.getElementById('catalog-data').textContent);

// The catalog as flat tables: an artist's releases and a release's songs lie
// side by side, so one pass over them answers a filter.
const A = data.length;
let R = 0, S = 0;
for (const a of data) { R += a[2].length; for (const r of a[2]) S += r[8].length / 4; }
const aName = new Array(A), aKey = new Array(A), aStyle = new Int16Array(A), aFirst = new Int32Array(A + 1), aLen = new Float64Array(A);
const rTitle = new Array(R), rKey = new Array(R), rYear = new Int32Array(R), rMedia = new Int16Array(R), rType = new Int16Array(R),
      rCompany = new Array(R), rCatno = new Array(R), rFirst = new Int32Array(R + 1), rLen = new Int32Array(R);
const sTrack = new Array(S), sTitle = new Array(S), sWriter = new Array(S), sKey = new Array(S), sSecs = new Int32Array(S);
{
  let r = 0, s = 0;
  for (let a = 0; a < A; a++) {
    const ar = data[a];
    aName[a] = ar[0]; aKey[a] = ar[0].toLowerCase(); aStyle[a] = ar[1]; aFirst[a] = r;
    let alen = 0;
    for (const re of ar[2]) {
      rTitle[r] = re[0]; rYear[r] = re[1]; rMedia[r] = re[2]; rType[r] = re[3];
      rCompany[r] = re[6]; rCatno[r] = re[7]; rFirst[r] = s;
      rKey[r] = (re[1] ? re[0] + '\n' + re[1] : re[0]).toLowerCase();
      const songs = re[8];
      let len = 0;
      for (let k = 0; k < songs.length; k += 4) {
        sTrack[s] = songs[k]; sTitle[s] = songs[k + 1]; sWriter[s] = songs[k + 2]; sSecs[s] = songs[k + 3];
        sKey[s] = (songs[k + 1] + '\n' + songs[k + 2]).toLowerCase();
        len += songs[k + 3]; s++;
      }
      rLen[r] = len; alen += len; r++;
    }
    aLen[a] = alen;
  }
  aFirst[A] = r; rFirst[R] = s;
}
data = null;

const aOrder = identity(A), rOrder = identity(R), sOrder = identity(S);
const aFold = new Uint8Array(A), rFold = new Uint8Array(R);
const rowKind = new Uint8Array(A + R + S), rowRef = new Int32Array(A + R + S);
let rowCount = 0, terms = [];
let sortKey = 'catalog', sortDir = 1;

function identity(n) { const o = new Int32Array(n); for (let i = 0; i < n; i++) o[i] = i; return o; }
function time(secs) { const m = Math.floor(secs / 60), s = secs % 60; return m + ':' + (s < 10 ? '0' : '') + s; }
function styleName(i) { return names.styles[i - 1] || ''; }
function mediaName(i) { return names.media[i - 1] || ''; }
function join(a, b) { return a && b ? a + ' \u00b7 ' + b : a || b; }

// Which rows are shown: every term of the filter must be found in the song,
// its release or its artist; folded artists and releases hide what they hold.
const list = document.getElementById('list'), rowsEl = document.getElementById('rows');
const count = document.getElementById('count'), filter = document.getElementById('filter');
function rebuild() {
  const T = terms.length, all = (1 << T) - 1;
  let n = 0, shownA = 0, shownR = 0, shownS = 0;
  for (let i = 0; i < A; i++) {
    const a = aOrder[i], artistRow = n, folded = aFold[a];
    let am = 0;
    for (let t = 0; t < T; t++) if (aKey[a].includes(terms[t])) am |= 1 << t;
    rowKind[n] = 0; rowRef[n] = a; n++;
    let any = false;
    for (let j = aFirst[a], je = aFirst[a + 1]; j < je; j++) {
      const r = rOrder[j];
      let rm = am;
      if (rm !== all) for (let t = 0; t < T; t++) if (!(rm >> t & 1) && rKey[r].includes(terms[t])) rm |= 1 << t;
      const releaseRow = n;
      if (!folded) { rowKind[n] = 1; rowRef[n] = r; n++; }
      const whole = rm === all, hidden = folded || rFold[r];
      let songs = 0;
      for (let k = rFirst[r], ke = rFirst[r + 1]; k < ke; k++) {
        const s = sOrder[k];
        let ok = whole;
        if (!ok) {
          let sm = rm;
          for (let t = 0; t < T; t++) if (!(sm >> t & 1) && sKey[s].includes(terms[t])) sm |= 1 << t;
          ok = sm === all;
        }
        if (ok) { songs++; if (!hidden) { rowKind[n] = 2; rowRef[n] = s; n++; } }
      }
      if (whole || songs) { shownR++; shownS += songs; any = true; } else n = releaseRow;
    }
    if (any || am === all) shownA++; else n = artistRow;
  }
  rowCount = n;
  count.textContent = shownS + ' of ' + S + ' songs, ' + shownR + ' of ' + R + ' releases, ' + shownA + ' of ' + A + ' artists';
  list.style.height = (rowCount * rowHeight) + 'px';
  if (rowCount === 0) list.style.height = '0px';
  render(true);
}

// Only the rows in view (and a few around) exist as elements.
const rowHeight = 24, overscan = 12, pool = [];
function makeRow() {
  const row = document.createElement('div');
  for (const c of ['c-tog', 'c-name', 'c-year', 'c-media', 'c-writer', 'c-len']) {
    const cell = document.createElement('span'); cell.className = c; row.appendChild(cell);
  }
  return row;
}
function fill(row, kind, ref) {
  const c = row.children;
  row.className = 'row grid ' + (kind === 0 ? 'k-artist' : kind === 1 ? 'k-release' : 'k-song');
  row.dataset.kind = kind; row.dataset.ref = ref;
  let tog = '', name, year = '', media = '', writer = '', len;
  if (kind === 2) {
    tog = sTrack[ref]; name = sTitle[ref]; writer = sWriter[ref]; len = time(sSecs[ref]);
    c[0].removeAttribute('role'); c[0].removeAttribute('tabindex'); c[0].removeAttribute('aria-expanded');
  } else {
    const open = kind === 0 ? !aFold[ref] : !rFold[ref];
    tog = open ? '\u25be' : '\u25b8';
    c[0].setAttribute('role', 'button'); c[0].tabIndex = 0; c[0].setAttribute('aria-expanded', open);
    c[0].setAttribute('aria-label', open ? 'Fold' : 'Unfold');
    if (kind === 0) {
      const nr = aFirst[ref + 1] - aFirst[ref];
      name = aName[ref]; media = styleName(aStyle[ref]); writer = nr + (nr === 1 ? ' release' : ' releases'); len = time(aLen[ref]);
    } else {
      name = rTitle[ref]; year = rYear[ref] ? String(rYear[ref]) : ''; len = time(rLen[ref]);
      media = join(mediaName(rMedia[ref]), names.types[rType[ref] - 1] || ''); writer = join(rCompany[ref], rCatno[ref]);
    }
  }
  c[0].textContent = tog; c[1].textContent = name; c[1].title = name; c[2].textContent = year;
  c[3].textContent = media; c[4].textContent = writer; c[4].title = writer; c[5].textContent = len;
}
let lastFirst = -1, lastLast = -1, pending = false;
function render(force) {
  const top = list.getBoundingClientRect().top;
  const first = Math.max(0, Math.floor(-top / rowHeight) - overscan);
  const last = Math.min(rowCount, Math.ceil((window.innerHeight - top) / rowHeight) + overscan);
  if (!force && first === lastFirst && last === lastLast) return;
  lastFirst = first; lastLast = last;
  const want = Math.max(0, last - first);
  while (pool.length < want) { const r = makeRow(); pool.push(r); rowsEl.appendChild(r); }
  for (let i = 0; i < pool.length; i++) {
    const r = pool[i];
    if (i < want) { fill(r, rowKind[first + i], rowRef[first + i]); r.hidden = false; } else r.hidden = true;
  }
  rowsEl.style.transform = 'translateY(' + (first * rowHeight) + 'px)';
}
window.addEventListener('scroll', function () {
  if (pending) return;
  pending = true;
  requestAnimationFrame(function () { pending = false; render(false); });
}, { passive: true });
window.addEventListener('resize', function () { render(true); });

filter.addEventListener('input', function () {
  terms = filter.value.toLowerCase().split(/\s+/).filter(Boolean).slice(0, 30);
  rebuild();
});

function toggle(kind, ref) {
  if (kind === 0) aFold[ref] ^= 1; else if (kind === 1) rFold[ref] ^= 1;
  rebuild();
}
rowsEl.addEventListener('click', function (e) {
  const cell = e.target.closest('.c-tog[role="button"]');
  if (!cell) return;
  const row = cell.parentElement;
  toggle(+row.dataset.kind, +row.dataset.ref);
});
rowsEl.addEventListener('keydown', function (e) {
  if (e.key !== 'Enter' && e.key !== ' ') return;
  const cell = e.target.closest('.c-tog[role="button"]');
  if (!cell) return;
  e.preventDefault();
  const row = cell.parentElement;
  toggle(+row.dataset.kind, +row.dataset.ref);
});
document.getElementById('fold-all').addEventListener('click', function () { rFold.fill(1); rebuild(); });
document.getElementById('unfold-all').addEventListener('click', function () { aFold.fill(0); rFold.fill(0); rebuild(); });

// A click on a column sorts every level by what it holds there; a second
// click turns the order round.
const lower = {};
function keyOf(table, source) { return lower[table] || (lower[table] = source.map(function (x) { return x.toLowerCase(); })); }
function compare(x, y) { return x < y ? -1 : x > y ? 1 : 0; }
function sortSlices(order, starts, n, by) {
  for (let i = 0; i < n; i++) {
    const b = starts[i], e = starts[i + 1];
    if (e - b > 1) order.subarray(b, e).sort(function (x, y) { return by(x, y) * sortDir || x - y; });
  }
}
function resort() {
  for (const o of [aOrder, rOrder, sOrder]) for (let i = 0; i < o.length; i++) o[i] = i;
  if (sortKey === 'catalog') return;
  let artistBy = null, releaseBy = null, songBy = null;
  if (sortKey === 'name') {
    const ak = aKey, rk = keyOf('r', rTitle), sk = keyOf('s', sTitle);
    artistBy = function (x, y) { return compare(ak[x], ak[y]); };
    releaseBy = function (x, y) { return compare(rk[x], rk[y]); };
    songBy = function (x, y) { return compare(sk[x], sk[y]); };
  } else if (sortKey === 'year') {
    releaseBy = function (x, y) { return rYear[x] - rYear[y]; };
  } else if (sortKey === 'media') {
    artistBy = function (x, y) { return compare(styleName(aStyle[x]).toLowerCase(), styleName(aStyle[y]).toLowerCase()); };
    releaseBy = function (x, y) { return compare(mediaName(rMedia[x]).toLowerCase(), mediaName(rMedia[y]).toLowerCase()); };
  } else if (sortKey === 'writer') {
    const wk = keyOf('w', sWriter);
    songBy = function (x, y) { return compare(wk[x], wk[y]); };
  } else if (sortKey === 'length') {
    artistBy = function (x, y) { return aLen[x] - aLen[y]; };
    releaseBy = function (x, y) { return rLen[x] - rLen[y]; };
    songBy = function (x, y) { return sSecs[x] - sSecs[y]; };
  }
  if (artistBy) aOrder.sort(function (x, y) { return artistBy(x, y) * sortDir || x - y; });
  if (releaseBy) sortSlices(rOrder, aFirst, A, releaseBy);
  if (songBy) sortSlices(sOrder, rFirst, R, songBy);
}
const headers = document.querySelectorAll('.columns button');
for (const h of headers) {
  h.addEventListener('click', function () {
    const key = h.dataset.sort;
    sortDir = key === sortKey && key !== 'catalog' ? -sortDir : 1;
    sortKey = key;
    for (const o of headers) o.removeAttribute('aria-sort');
    if (key !== 'catalog') h.setAttribute('aria-sort', sortDir > 0 ? 'ascending' : 'descending');
    resort();
    rebuild();
  });
}

// Printed, the page shows every row left by the filter and the folds.
const printList = document.getElementById('print-list');
function buildPrint() {
  const frag = document.createDocumentFragment();
  for (let i = 0; i < rowCount; i++) { const r = makeRow(); fill(r, rowKind[i], rowRef[i]); frag.appendChild(r); }
  printList.replaceChildren(frag);
}
window.addEventListener('beforeprint', buildPrint);
window.addEventListener('afterprint', function () { printList.replaceChildren(); });

rebuild();
document.body.dataset.ready = '1';
})();
)VYJS";

}  // namespace print
