#!/usr/bin/env bash
# Checks the game as it is installed: `cmake --install` into a scratch DESTDIR (and, with --deb,
# the Debian package unpacked into a scratch root), each run from / on SDL's offscreen driver
# until SIGTERM, which must end it with status 0 having made score.dat in a scratch
# XDG_DATA_HOME. The desktop entry and the AppStream metadata are validated where the tools are
# installed; `make uninstall` must then remove all of the install and nothing else. The package
# must recommend a libdecor plugin, its program must have the hardening features hardening-check
# looks for (control flow marks aside, see below), and lintian must find no error in it.
# Usage: tools/check_install.sh BUILD_DIR [--deb]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: tools/check_install.sh BUILD_DIR [--deb]}" && pwd)
deb=${2:-}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tornelle-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() { echo "check_install: $*" >&2; exit 1; }

# Runs an installed program from / for a few seconds and ends it as a desktop would.
run_installed() {
  local program=$1 xdg=$scratch/xdg-$2
  mkdir -p "$xdg"
  (cd / && SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_VIDEO_EGL_DRIVER=none SDL_AUDIODRIVER=dummy \
     XDG_DATA_HOME=$xdg/data XDG_CONFIG_HOME=$xdg/config exec "$program") 2>"$xdg/stderr" &
  local pid=$!
  # Loading makes the score file; the game then runs until it is asked to end.
  for _ in $(seq 100); do [ -f "$xdg/data/tornelle/score.dat" ] && break; sleep 0.1; done
  sleep 1
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$xdg/stderr" >&2; fail "$program ended with $status after SIGTERM"; }
  [ "$(stat -c %s "$xdg/data/tornelle/score.dat" 2>/dev/null)" = 20 ] || fail "$program made no score.dat in XDG_DATA_HOME"
  [ "$(stat -c %a "$xdg/data/tornelle")" = 700 ] || fail "the score folder is not the player's alone"
  echo "check_install: $program runs from / and keeps its scores in XDG_DATA_HOME"
}

DESTDIR=$scratch/dest cmake --install "$build" --prefix /usr >/dev/null
run_installed "$scratch/dest/usr/games/tornelle" install
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch/dest/usr/share/applications/tornelle.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$scratch"/dest/usr/share/metainfo/*.metainfo.xml >/dev/null ||
    fail "AppStream metadata does not validate"
fi

# make uninstall, given the build folder the install came from: with another prefix it removes
# nothing; with the install's own it removes every file and the game's folders, but not a file
# of someone else's in a folder it shares.
uninstall() {
  env -u MAKEFLAGS -u MFLAGS make -s -C "$root" uninstall RELEASE_BUILD="$build" DESTDIR="$scratch/dest" PREFIX="$1"
}
touch "$scratch/dest/usr/share/applications/someone-else.desktop"
uninstall /usr/local >/dev/null 2>&1 && fail "make uninstall with another prefix succeeded"
[ -f "$scratch/dest/usr/games/tornelle" ] || fail "make uninstall with another prefix removed the program"
uninstall /usr >/dev/null
left=$(find "$scratch/dest" \( ! -type d ! -name someone-else.desktop -o -name '*tornelle*' \) -print)
[ -z "$left" ] || fail "make uninstall left: $left"
[ -f "$scratch/dest/usr/share/applications/someone-else.desktop" ] || fail "make uninstall removed a file not its own"
echo "check_install: make uninstall removes the install and only it"

if [ "$deb" = --deb ]; then
  (cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
  package=$(ls -t "$build"/package/tornelle_*.deb | head -1)
  dpkg-deb -x "$package" "$scratch/root"
  run_installed "$scratch/root/usr/games/tornelle" deb
  dpkg-deb -f "$package" Depends Recommends Section
  # Without a libdecor plugin a window on Wayland has no title bar.
  dpkg-deb -f "$package" Recommends | grep -qw libdecor-0-plugin-1-cairo ||
    fail "the package does not recommend the libdecor plugin"
  # Debian 12's C library start files carry no control flow marks, so no program linked with them
  # can have them (hardening-check says so of Debian's own programs too).
  command -v hardening-check >/dev/null || fail "hardening-check (devscripts) is needed to check $package"
  hardening-check --nocfprotection "$scratch/root/usr/games/tornelle" ||
    fail "the packaged program lacks hardening"
  if command -v lintian >/dev/null; then
    lintian --fail-on error "$package" || fail "lintian found errors in $package"
  fi
fi
echo "check_install: passed"
