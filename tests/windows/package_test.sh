#!/usr/bin/env bash
# The Windows packages under Wine: the zip's game runs from another folder and its programs carry
# no debug information (that is in the debug zip); the installer installs per user with shortcuts
# and an uninstall entry; neither it nor the uninstaller does anything while the game runs; an
# upgrade leaves nothing of the older version and a downgrade is refused unless asked for; the
# uninstaller removes everything it installed and keeps the player's files.
set -euo pipefail
# The caller sets DISPLAY (an X server such as Xvfb) and WINEPREFIX (a 64-bit prefix).
usage="usage: tests/windows/package_test.sh BUILD_DIR OUT_DIR (after tools/windows/make-package.sh)"
[ $# -eq 2 ] || { echo "$usage" >&2; exit 2; }
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "$1" && pwd)
out=$(cd "$2" && pwd)
for var in DISPLAY WINEPREFIX; do
  [ -n "${!var:-}" ] || { echo "package_test: $var must be set (an Xvfb and a 64-bit Wine prefix)" >&2; exit 2; }
done
version=$(sed -n 's/^project(Tornelle VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip_file=$out/tornelle-$version-windows-x64.zip
setup=$out/tornelle-$version-setup.exe
debug_zip=$out/tornelle-$version-windows-x64-debug.zip
mingw=x86_64-w64-mingw32
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tornelle'

failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# check DESCRIPTION COMMAND...: ok when the command succeeds.
check() { local what=$1; shift; if "$@"; then ok "$what"; else fail "$what"; fi; }
absent() { [ ! -e "$1" ]; }
no_uninstall_entry() { ! wine reg query "$uninstall_key" >/dev/null 2>&1; }
has_crlf_lines() { [ -s "$1" ] && ! grep -q $'[^\r]$\|^$' "$1"; }
seconds_since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'; }

# A Windows environment variable's value, and a Windows path as a path here.
win_var() { wine cmd /c "echo %$1%" | tr -d '\r'; }
unix_path() { realpath -m "$(winepath -u "$1" | tr -d '\r')"; }

local_win=$(win_var LOCALAPPDATA)
appdata_win=$(win_var APPDATA)
case "$local_win$appdata_win" in
  [A-Za-z]:\\*[A-Za-z]:\\*) ;;
  *) echo "package_test: Wine gave no LOCALAPPDATA or APPDATA ('$local_win', '$appdata_win')" >&2; exit 2 ;;
esac
install_win="$local_win\\Programs\\Tornelle"
install=$(unix_path "$install_win")
shortcut=$(unix_path "$appdata_win\\Microsoft\\Windows\\Start Menu\\Programs\\Tornelle.lnk")
desktop_shortcut=$(unix_path "$(win_var USERPROFILE)\\Desktop\\Tornelle.lnk")
appdata_score=$(unix_path "$appdata_win\\Tornelle\\score.dat")
for f in "$zip_file" "$setup" "$debug_zip"; do
  [ -f "$f" ] || { echo "package_test: $f is missing (run tools/windows/make-package.sh first)" >&2; exit 2; }
done
if [ -e "$install" ] || [ -e "$shortcut" ]; then
  echo "package_test: Tornelle is already installed in $WINEPREFIX ($install); use a fresh prefix" >&2
  exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tornelle-package-test-XXXXXX")
# The player's folder as the test found it is set aside (the test starts without one) and put back.
appdata_folder=$(dirname "$appdata_score")
[ ! -e "$appdata_folder" ] || mv "$appdata_folder" "$scratch/appdata-before"
# Leaves the prefix as it was: what the test installed or wrote goes.
cleanup() {
  wine_game_stop
  rm -rf "$install"
  rm -f "$shortcut" "$desktop_shortcut"
  wine reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
  rm -rf "$appdata_folder"
  [ ! -e "$scratch/appdata-before" ] || mv "$scratch/appdata-before" "$appdata_folder"
  rm -rf "$scratch"
}
trap cleanup EXIT

# A game started in the background (wine_game_start EXE), and stopped.
game_pid=""
wine_game_start() {
  (cd "$(dirname "$1")" && exec wine "$1" --mute >/dev/null 2>&1) &
  game_pid=$!
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name '^Tornelle$' >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
wine_game_stop() {
  [ -n "$game_pid" ] || return 0
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  # The game under Wine ends with its launcher; its window goes with it.
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Tornelle$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  wine taskkill /f /im tornelle.exe >/dev/null 2>&1 || true
}

# The bytes a program's code and data sections hold (what stripping must not change).
# (objcopy writes a file it can seek in, not a pipe.)
sections() {
  $mingw-objcopy -O binary --only-section=.text --only-section=.data --only-section=.rdata "$1" "$scratch/sections.bin" &&
    sha256sum <"$scratch/sections.bin"
}
# The name of the debug file a program's .gnu_debuglink section holds.
debug_link() {
  # --dump-section writes the section's bytes whether or not it is loaded (-O binary writes only
  # what is, which a debug link is not); the copy it also writes is thrown away.
  $mingw-objcopy --dump-section .gnu_debuglink="$scratch/debuglink.bin" "$1" "$scratch/debuglink.exe" &&
    tr -d '\000' <"$scratch/debuglink.bin" | head -c 200
}
# No .debug section is left in a program.
stripped() { ! $mingw-objdump -h "$1" | grep -q ' \.debug'; }
same_code() { [ "$(sections "$1")" = "$(sections "$2")" ]; }

# run_version EXE NAME: the program's --version from another folder prints the version, exit 0.
run_version() {
  local exe=$1 name=$2 status=0
  mkdir -p "$scratch/elsewhere"
  (cd "$scratch/elsewhere" && wine "$exe" --version >"$scratch/version.out" 2>"$scratch/version.err") || status=$?
  check "$name --version exits with 0 (got $status)" [ "$status" = 0 ]
  check "$name --version prints 'tornelle $version'" grep -qx "tornelle $version" <(tr -d '\r' <"$scratch/version.out")
}

# The zip: its folder holds the game, the read-me with Windows line ends and the licences.
unzip -q "$zip_file" -d "$scratch/zip"
game=$scratch/zip/tornelle-$version-windows-x64
for f in tornelle.exe SDL2.dll; do
  check "zip: $f is the build's, stripped" same_code "$build/$f" "$game/$f"
  check "zip: $f carries no debug information" stripped "$game/$f"
done
check "zip: file.dat is the build's" cmp -s "$build/file.dat" "$game/file.dat"
check "zip: no portable.txt (the player's files go to %APPDATA%\\Tornelle)" absent "$game/portable.txt"
unzip -q "$debug_zip" -d "$scratch/debug"
for f in tornelle.exe SDL2.dll; do
  check "debug zip: $f.debug holds the build's debug information" \
    grep -q ' \.debug_info' <($mingw-objdump -h "$scratch/debug/tornelle-$version-windows-x64/$f.debug")
  check "zip: $f names its debug file" grep -qa "$f.debug" <(debug_link "$game/$f")
done
check "zip: README.txt has CRLF line ends" has_crlf_lines "$game/README.txt"
check "zip: README.txt names version $version" grep -q "Tornelle $version" "$game/README.txt"
for f in copyright.txt LICENSE.txt README.txt README_J.mplus.txt README.sazanami.txt SDL2.txt freetype.txt harfbuzz.txt physfs.txt; do
  check "zip: licences/$f is there" [ -s "$game/licences/$f" ]
done
check "zip: licences/README.sazanami.txt is UTF-8" iconv -f UTF-8 -t UTF-8 -o /dev/null "$game/licences/README.sazanami.txt"
check "zip: licences/SDL2.txt is SDL2's zlib licence" grep -q "Sam Lantinga" "$game/licences/SDL2.txt"
run_version "$game/tornelle.exe" "zip's tornelle.exe"

# The installer, silent: the files, the shortcut and the uninstall entry.
start=$(date +%s.%N)
status=0
wine "$setup" /S || status=$?
install_seconds=$(seconds_since "$start")
check "installer /S exits with 0 (got $status)" [ "$status" = 0 ]
check "installed tornelle.exe is the zip's" cmp -s "$game/tornelle.exe" "$install/tornelle.exe"
check "installed file.dat is the build's" cmp -s "$build/file.dat" "$install/file.dat"
check "installed SDL2.dll is the zip's" cmp -s "$game/SDL2.dll" "$install/SDL2.dll"
check "installed Uninstall.exe" [ -f "$install/Uninstall.exe" ]
check "installed licences/copyright.txt" [ -f "$install/licences/copyright.txt" ]
check "Start-menu shortcut $shortcut" [ -f "$shortcut" ]
check "desktop shortcut $desktop_shortcut (chosen by default)" [ -f "$desktop_shortcut" ]
check "the installer did not make %APPDATA%\\Tornelle" absent "$(dirname "$appdata_score")"
check "uninstall entry's DisplayVersion is $version" \
  grep -q "DisplayVersion.*REG_SZ.*$version" <(wine reg query "$uninstall_key" /v DisplayVersion 2>/dev/null)
check "uninstall entry's QuietUninstallString runs Uninstall.exe /S" \
  grep -qF "\"$install_win\\Uninstall.exe\" /S" <(wine reg query "$uninstall_key" /v QuietUninstallString 2>/dev/null)
run_version "$install/tornelle.exe" "installed tornelle.exe"
# Started from its own folder (a double-click in Explorer) or from anywhere else, the installed
# game finds its content beside it and keeps its scores and settings in %APPDATA%\Tornelle.
for where in "$install" "$scratch/elsewhere"; do
  said=$(cd "$where" && wine "$install/tornelle.exe" --help 2>/dev/null | tr -d '\r')
  check "started in $(basename "$where"), the installed game finds its content beside it" \
    grep -q "^  content   .*/Programs/Tornelle$" <<<"$said"
  check "started in $(basename "$where"), it keeps its scores in %APPDATA%\\Tornelle" \
    grep -q "^  scores    .*/AppData/Roaming/Tornelle/score.dat$" <<<"$said"
  check "started in $(basename "$where"), it keeps its settings in %APPDATA%\\Tornelle" \
    grep -q "^  settings  .*/AppData/Roaming/Tornelle/settings.ini$" <<<"$said"
done

# While the game runs, neither the uninstaller nor the installer changes anything: silent, they
# end with exit code 3 (the uninstaller run in place, so that its own code is the one seen).
if wine_game_start "$install/tornelle.exe"; then
  status=0
  wine "$install/Uninstall.exe" /S "_?=$install_win" || status=$?
  check "uninstaller /S while the game runs exits with 3 (got $status)" [ "$status" = 3 ]
  status=0
  wine "$setup" /S || status=$?
  check "installer /S while the game runs exits with 3 (got $status)" [ "$status" = 3 ]
  # Copied away, as the uninstall entry runs it: it returns at once, and still removes nothing.
  wine "$install/Uninstall.exe" /S || true
  sleep 3
  for f in tornelle.exe SDL2.dll file.dat Uninstall.exe; do
    check "while the game runs, $f stays" [ -f "$install/$f" ]
  done
  check "while the game runs, the shortcut stays" [ -f "$shortcut" ]
  check "while the game runs, the uninstall entry stays" wine reg query "$uninstall_key" /v DisplayVersion
else
  fail "the installed game did not open its window"
fi
wine_game_stop

# The player's scores: %APPDATA%\Tornelle\score.dat (made by the game that ran above) and a table
# beside the game, where an earlier version kept it when started from its own folder.
[ -f "$appdata_score" ] || printf '\x10\x27\x00\x00\xe8\x03\x00\x00\x64\x00\x00\x00\x0a\x00\x00\x00\x01\x00\x00\x00' >"$appdata_score"
cp "$appdata_score" "$scratch/appdata-score.dat"
printf '\x40\x42\x0f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$install/score.dat"
cp "$install/score.dat" "$scratch/beside-score.dat"

# The uninstaller, silent and in place (_?= keeps it from copying itself away and returning
# at once), so that the time is the uninstall's own.
start=$(date +%s.%N)
status=0
wine "$install/Uninstall.exe" /S "_?=$install_win" || status=$?
uninstall_seconds=$(seconds_since "$start")
check "uninstaller /S exits with 0 (got $status)" [ "$status" = 0 ]
for f in tornelle.exe SDL2.dll file.dat README.txt licences; do
  check "uninstall removed $f" absent "$install/$f"
done
check "uninstall removed the shortcut" absent "$shortcut"
check "uninstall removed the desktop shortcut" absent "$desktop_shortcut"
check "uninstall removed the uninstall entry" no_uninstall_entry
check "uninstall kept %APPDATA%\\Tornelle\\score.dat byte for byte" cmp -s "$scratch/appdata-score.dat" "$appdata_score"
check "uninstall kept score.dat beside the game byte for byte" cmp -s "$scratch/beside-score.dat" "$install/score.dat"

# Installed again over that score and started: the table beside the game goes into the player's
# one (its 1000000 now first) and is removed from beside the game.
status=0
wine "$setup" /S || status=$?
check "reinstall exits with 0 (got $status)" [ "$status" = 0 ]
check "reinstall kept score.dat beside the game" cmp -s "$scratch/beside-score.dat" "$install/score.dat"
wine_game_start "$install/tornelle.exe" || fail "the reinstalled game did not open its window"
wine_game_stop
first_score() { od -An -t d4 -N 4 "$1" | tr -d ' '; }
check "the game merged the table beside it into %APPDATA%\\Tornelle" [ "$(first_score "$appdata_score")" = 1000000 ]
check "... and removed it from beside the game" absent "$install/score.dat"

# An upgrade from an older version that shipped a file this one does not: nothing of it is left.
# Going back to that version is refused in silent mode.
printf 'shipped by 0.9.0 alone\r\n' >"$scratch/old-notes.txt"
"$root/tools/windows/make-package.sh" --version 0.9.0 --extra "$scratch/old-notes.txt" "$build" "$scratch/old" >/dev/null
old_setup=$scratch/old/tornelle-0.9.0-setup.exe
status=0
wine "$install/Uninstall.exe" /S "_?=$install_win" || status=$?
rm -f "$install/Uninstall.exe"
rmdir "$install" 2>/dev/null || true
check "uninstalled before the older version goes in (got $status)" [ "$status" = 0 ]
installed_version() { wine reg query "$uninstall_key" /v DisplayVersion 2>/dev/null | tr -d '\r' | awk '$1 == "DisplayVersion" {print $3}'; }
status=0
wine "$old_setup" /S || status=$?
check "the 0.9.0 installer exits with 0 (got $status)" [ "$status" = 0 ]
check "0.9.0 installed its own file" [ -f "$install/old-notes.txt" ]
status=0
wine "$setup" /S || status=$?
check "the upgrade to $version exits with 0 (got $status)" [ "$status" = 0 ]
check "the upgrade left nothing of 0.9.0's own" absent "$install/old-notes.txt"
check "the upgrade installed $version" [ "$(installed_version)" = "$version" ]
check "the upgrade's tornelle.exe is the zip's" cmp -s "$game/tornelle.exe" "$install/tornelle.exe"
status=0
wine "$old_setup" /S || status=$?
check "the 0.9.0 installer over $version, silent, refuses with 4 (got $status)" [ "$status" = 4 ]
check "... and leaves $version installed" [ "$(installed_version)" = "$version" ]
check "... its files too" cmp -s "$game/tornelle.exe" "$install/tornelle.exe"

# Uninstalled as the uninstall entry does it (the uninstaller copies itself away and returns at
# once): the whole install folder goes, the uninstaller too (it removes the folder last), and
# %APPDATA%\Tornelle stays with the player's files.
status=0
wine "$install/Uninstall.exe" /S || status=$?
check "uninstaller /S (copied away) exits with 0 (got $status)" [ "$status" = 0 ]
for _ in $(seq 600); do [ -e "$install" ] || break; sleep 0.1; done
check "uninstall removed the emptied install folder" absent "$install"
check "uninstall again removed the shortcut" absent "$shortcut"
check "uninstall again removed the uninstall entry" no_uninstall_entry
check "uninstall again kept %APPDATA%\\Tornelle\\score.dat" [ "$(first_score "$appdata_score")" = 1000000 ]

# With none of the player's files in it, %APPDATA%\Tornelle goes with the game.
rm -rf "$(dirname "$appdata_score")"
mkdir -p "$(dirname "$appdata_score")"
wine "$setup" /S || fail "the last install failed"
wine "$install/Uninstall.exe" /S "_?=$install_win" || fail "the last uninstall failed"
check "an empty %APPDATA%\\Tornelle goes with the game" absent "$(dirname "$appdata_score")"

echo "windows_install_seconds: $install_seconds s"
echo "windows_uninstall_seconds: $uninstall_seconds s"
if [ "$failures" -gt 0 ]; then
  echo "package_test: $failures failed"
  exit 1
fi
echo "package_test: all passed"
