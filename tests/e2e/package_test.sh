# The Debian package: built by CPack from this build (as make deb builds it), with its
# run-time dependencies computed and lintian reporting no error; installed into a scratch
# root with dpkg, started from an empty folder with --version and --demo, then purged,
# leaving nothing behind.
. "$(dirname "$0")/lib.sh"

for tool in dpkg dpkg-deb dpkg-shlibdeps cpack; do
  command -v $tool >/dev/null || { echo "SKIP: no $tool here to build and install a Debian package"; exit 77; }
done

BUILD_DIR=$(cd "$(dirname "$BIN")/.." && pwd)
(cd "$BUILD_DIR" && cpack -G DEB -B "$WORK/deb") >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log"; fail "cpack failed"; }
deb=$(ls "$WORK"/deb/vinylary_*_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no vinylary_<version>_<arch>.deb was made"
case $(basename "$deb") in
  vinylary_*_"$(dpkg --print-architecture)".deb) ;;
  *) fail "unexpected package name $(basename "$deb")" ;;
esac

# Dependencies come from the libraries the program links, not from a list kept by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libncursesw6 libstdc++6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/vinylary ./usr/share/vinylary/MENU.DAT ./usr/share/vinylary/DEMO.VYD \
         ./usr/share/man/man1/vinylary.1.gz ./usr/share/doc/vinylary/README.md \
         ./usr/share/doc/vinylary/copyright ./usr/share/bash-completion/completions/vinylary; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done

if command -v lintian >/dev/null; then
  lintian "$deb" >"$WORK/lintian.log" 2>&1
  grep -v "running with root privileges" "$WORK/lintian.log"
  grep -q "^E:" "$WORK/lintian.log" && fail "lintian reports errors"
else
  echo "lintian is not installed: the package was not checked by it"
fi

# Installed into a root of its own.
ROOT="$WORK/root"
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates"
: >"$ROOT/var/lib/dpkg/status"
dpkg --root="$ROOT" --force-depends --force-not-root -i "$deb" >"$WORK/dpkg.log" 2>&1 ||
  { cat "$WORK/dpkg.log"; fail "dpkg -i failed"; }
[ "$("$ROOT/usr/bin/vinylary" --version)" = "Vinylary!  Music Database System v1.00b" ] ||
  fail "the installed program's --version"

mkdir "$WORK/empty"
first=$(head -n 1 "$SRC/data/DEMO.VYD" | tr -d '\r')
BIN="$ROOT/usr/bin/vinylary"
start "$WORK/empty" --demo
wait_for "Vinylary! Version v1.00b"
keys Enter
wait_for "$first"
cmp -s "$WORK/empty/DEMO.VYD" "$ROOT/usr/share/vinylary/DEMO.VYD" || fail "--demo did not copy the example"
quit_with_yes

dpkg --root="$ROOT" --force-not-root --purge vinylary >>"$WORK/dpkg.log" 2>&1 ||
  { cat "$WORK/dpkg.log"; fail "dpkg --purge failed"; }
left=$(cd "$ROOT" && find . -path ./var -prune -o ! -type d -print)
[ -z "$left" ] || fail "left behind after purge: $left"
dirs=$(cd "$ROOT" && find . -path ./var -prune -o -type d ! -name . -print)
[ -z "$dirs" ] || fail "folders left behind after purge: $dirs"
echo PASS
