#!/usr/bin/env bash
# Makes the score board's Debian package from a release build of tornelle-scoreboard (make
# scoreboard-package): the program, its systemd unit, its defaults file, its documentation, and the
# scripts that make its system user and data folder. It depends on the game's package for the
# content it verifies against.
#   tools/make_scoreboard_deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: tools/make_scoreboard_deb.sh BUILD_DIR OUT_DIR}" && pwd)
out=$(mkdir -p "${2:?usage: tools/make_scoreboard_deb.sh BUILD_DIR OUT_DIR}" && cd "$2" && pwd)
version=$(sed -n 's/^project(Tornelle VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "make_scoreboard_deb: no version in CMakeLists.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)
stage=$(mktemp -d "${TMPDIR:-/tmp}/tornelle-scoreboard-deb-XXXXXX")
trap 'rm -rf "$stage"' EXIT

install -D -m 0755 "$build/tornelle-scoreboard" "$stage/usr/bin/tornelle-scoreboard"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage/usr/bin/tornelle-scoreboard"
install -D -m 0644 "$root/packaging/scoreboard/tornelle-scoreboard.service" \
  "$stage/lib/systemd/system/tornelle-scoreboard.service"
install -D -m 0644 "$root/packaging/scoreboard/default" "$stage/etc/default/tornelle-scoreboard"
install -D -m 0644 "$root/docs/scoreboard.md" "$stage/usr/share/doc/tornelle-scoreboard/scoreboard.md"
install -D -m 0644 "$root/packaging/copyright" "$stage/usr/share/doc/tornelle-scoreboard/copyright"
gzip -9nc "$root/packaging/changelog" >"$stage/usr/share/doc/tornelle-scoreboard/changelog.gz"
chmod 0644 "$stage/usr/share/doc/tornelle-scoreboard/changelog.gz"

mkdir -p "$stage/DEBIAN"
for script in postinst prerm postrm; do install -m 0755 "$root/packaging/scoreboard/$script" "$stage/DEBIAN/$script"; done
echo "/etc/default/tornelle-scoreboard" >"$stage/DEBIAN/conffiles"
# The libraries the program links, as dpkg-shlibdeps finds them.
mkdir -p "$stage/debian"
printf 'Source: tornelle\n\nPackage: tornelle-scoreboard\nArchitecture: any\n' >"$stage/debian/control"
depends=$(cd "$stage" && dpkg-shlibdeps -O -e usr/bin/tornelle-scoreboard 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
rm -rf "$stage/debian"
size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
cat >"$stage/DEBIAN/control" <<CONTROL
Package: tornelle-scoreboard
Version: $version
Architecture: $arch
Maintainer: Tornelle developers <developers@tornelle.github.io>
Installed-Size: $size
Depends: ${depends:+$depends, }adduser, tornelle (= $version)
Section: net
Priority: optional
Homepage: https://tornelle.github.io/
Description: shared score board for the cooking game Tornelle
 A server that takes the replay of a finished game of Tornelle, plays it
 again with the game's own rules, and puts the score it measured on a
 shared board, in SQLite or PostgreSQL, with a daily game for everyone.
CONTROL
deb="$out/tornelle-scoreboard_${version}_${arch}.deb"
dpkg-deb --root-owner-group --build "$stage" "$deb" >/dev/null
echo "$deb"
