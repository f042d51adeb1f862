# make install into a temporary prefix: the program, its data files, its man page, its
# documents and its bash completion land in bin/, share/vinylary/, share/man/man1/,
# share/doc/vinylary/ and share/bash-completion/completions/, and the installed program
# started from a folder without data files finds MENU.DAT (and the help file) beside itself.
. "$(dirname "$0")/lib.sh"

BUILD_DIR=$(cd "$(dirname "$BIN")/.." && pwd)
PREFIX="$WORK/prefix with space"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; fail "cmake --install failed"; }

for f in bin/vinylary share/vinylary/MENU.DAT share/vinylary/DEMO.VYD share/man/man1/vinylary.1.gz \
         share/doc/vinylary/README.md share/doc/vinylary/copyright share/bash-completion/completions/vinylary; do
  [ -f "$PREFIX/$f" ] || fail "not installed: $f"
done
[ -x "$PREFIX/bin/vinylary" ] || fail "the installed program is not executable"
cmp -s "$PREFIX/share/vinylary/MENU.DAT" "$SRC/data/MENU.DAT" || fail "MENU.DAT differs"
if [ -f "$SRC/data/VINYLARY.HLP" ]; then
  cmp -s "$PREFIX/share/vinylary/VINYLARY.HLP" "$SRC/data/VINYLARY.HLP" || fail "VINYLARY.HLP not installed"
fi
# Nothing but the program's own data goes into its share folder.
[ -e "$PREFIX/share/vinylary/.keep" ] && fail "the placeholder .keep was installed"

# The man page renders without a warning and names every window's keys.
if command -v man >/dev/null; then
  page=$(MANWIDTH=80 man --warnings -l "$PREFIX/share/man/man1/vinylary.1.gz" 2>"$WORK/man.err")
  [ -s "$WORK/man.err" ] && { cat "$WORK/man.err"; fail "man page warnings"; }
  for s in "Artist window" "Release window" "Mix tape window" "Search mode" "Menu" "Line editor" \
           "Help" "--export-csv" "--import-csv" "--heap=N" "MENU.DAT" "share/vinylary"; do
    grep -qF -- "$s" <<<"$page" || fail "the man page does not mention: $s"
  done
fi

# --help of the installed program names the installed data folder.
"$PREFIX/bin/vinylary" --help | grep -qF "$PREFIX/share/vinylary" || fail "--help does not name $PREFIX/share/vinylary"

# Started from an empty folder: the start-up screen and the menu read from the installed MENU.DAT.
mkdir "$WORK/elsewhere"
BIN="$PREFIX/bin/vinylary"
start "$WORK/elsewhere"
wait_for "Vinylary! Version v1.00b"
keys Enter
keys F10
wait_for "About Vinylary!"
keys Escape
if [ -f "$SRC/data/VINYLARY.HLP" ]; then
  # F1 opens the help from the installed file.
  keys F1
  wait_for "Topic: Artist Window"
  keys Enter
fi
quit_with_yes
[ "$(cat "$WORK/rc")" = 0 ] || fail "exit code $(cat "$WORK/rc")"
# Swap files are the paging layer's own business; nothing else may be left behind.
left=$(ls -A "$WORK/elsewhere" | grep -v '^VYSWP[0-9]*\.SWP$')
[ -n "$left" ] && fail "files were left in the working folder: $left"
echo PASS
