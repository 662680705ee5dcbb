#!/usr/bin/env bash
# The Windows packages under Wine: the zip's game runs from another folder; the installer installs
# per user with a shortcut and an uninstall entry; the uninstaller removes them and keeps scores.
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
appdata_score=$(unix_path "$appdata_win\\Tornelle\\score.dat")
for f in "$zip_file" "$setup"; do
  [ -f "$f" ] || { echo "package_test: $f is missing (run tools/windows/make-package.sh first)" >&2; exit 2; }
done
if [ -e "$install" ] || [ -e "$shortcut" ]; then
  echo "package_test: Tornelle is already installed in $WINEPREFIX ($install); use a fresh prefix" >&2
  exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tornelle-package-test-XXXXXX")
# Leaves the prefix as it was: what the test installed or wrote goes (a player's own score stays).
wrote_score=0
cleanup() {
  rm -rf "$scratch" "$install"
  rm -f "$shortcut"
  wine reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
  if [ "$wrote_score" = 1 ]; then
    rm -f "$appdata_score"
    rmdir "$(dirname "$appdata_score")" 2>/dev/null || true
  fi
}
trap cleanup EXIT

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
check "zip: tornelle.exe is the build's" cmp -s "$build/tornelle.exe" "$game/tornelle.exe"
check "zip: file.dat is the build's" cmp -s "$build/file.dat" "$game/file.dat"
check "zip: SDL2.dll is the build's" cmp -s "$build/SDL2.dll" "$game/SDL2.dll"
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
check "installed tornelle.exe is the build's" cmp -s "$build/tornelle.exe" "$install/tornelle.exe"
check "installed file.dat is the build's" cmp -s "$build/file.dat" "$install/file.dat"
check "installed SDL2.dll is the build's" cmp -s "$build/SDL2.dll" "$install/SDL2.dll"
check "installed Uninstall.exe" [ -f "$install/Uninstall.exe" ]
check "installed licences/copyright.txt" [ -f "$install/licences/copyright.txt" ]
check "Start-menu shortcut $shortcut" [ -f "$shortcut" ]
check "uninstall entry's DisplayVersion is $version" \
  grep -q "DisplayVersion.*REG_SZ.*$version" <(wine reg query "$uninstall_key" /v DisplayVersion 2>/dev/null)
check "uninstall entry's QuietUninstallString runs Uninstall.exe /S" \
  grep -qF "\"$install_win\\Uninstall.exe\" /S" <(wine reg query "$uninstall_key" /v QuietUninstallString 2>/dev/null)
run_version "$install/tornelle.exe" "installed tornelle.exe"
# Started from the Start menu (in %APPDATA%\Tornelle, which the installer made) or from anywhere
# but its own folder, the installed game finds its content beside it and keeps its scores and
# settings in %APPDATA%\Tornelle.
check "the shortcut's working folder %APPDATA%\\Tornelle exists" [ -d "$(dirname "$appdata_score")" ]
where=$(cd "$(dirname "$appdata_score")" && wine "$install/tornelle.exe" --help 2>/dev/null | tr -d '\r')
check "the installed game finds its content beside it" grep -q "^  content   .*/Programs/Tornelle$" <<<"$where"
check "the installed game keeps its scores in %APPDATA%\\Tornelle" \
  grep -q "^  scores    .*/AppData/Roaming/Tornelle/score.dat$" <<<"$where"
check "the installed game keeps its settings in %APPDATA%\\Tornelle" \
  grep -q "^  settings  .*/AppData/Roaming/Tornelle/settings.ini$" <<<"$where"

# The player's scores: in %APPDATA%\Tornelle (a fake one unless the prefix has a real one) and
# beside the game (where it goes when the game is started from its own folder).
if [ ! -e "$appdata_score" ]; then
  mkdir -p "$(dirname "$appdata_score")"
  printf '\x10\x27\x00\x00\xe8\x03\x00\x00\x64\x00\x00\x00\x0a\x00\x00\x00\x01\x00\x00\x00' >"$appdata_score"
  wrote_score=1
fi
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
check "uninstall removed the uninstall entry" no_uninstall_entry
check "uninstall kept %APPDATA%\\Tornelle\\score.dat byte for byte" cmp -s "$scratch/appdata-score.dat" "$appdata_score"
check "uninstall kept score.dat beside the game byte for byte" cmp -s "$scratch/beside-score.dat" "$install/score.dat"

# Installed again over that score, then uninstalled as the uninstall entry does it (the
# uninstaller copies itself away and returns at once) with nothing of the player's left
# beside the game: the whole folder goes, the uninstaller too (it removes the folder last).
status=0
wine "$setup" /S || status=$?
check "reinstall exits with 0 (got $status)" [ "$status" = 0 ]
check "reinstall kept score.dat beside the game" cmp -s "$scratch/beside-score.dat" "$install/score.dat"
rm -f "$install/score.dat"
status=0
wine "$install/Uninstall.exe" /S || status=$?
check "uninstaller /S (copied away) exits with 0 (got $status)" [ "$status" = 0 ]
for _ in $(seq 600); do [ -e "$install" ] || break; sleep 0.1; done
check "uninstall removed the emptied install folder" absent "$install"
check "uninstall again removed the shortcut" absent "$shortcut"
check "uninstall again removed the uninstall entry" no_uninstall_entry
check "uninstall again kept %APPDATA%\\Tornelle\\score.dat" cmp -s "$scratch/appdata-score.dat" "$appdata_score"

echo "windows_install_seconds: $install_seconds s"
echo "windows_uninstall_seconds: $uninstall_seconds s"
if [ "$failures" -gt 0 ]; then
  echo "package_test: $failures failed"
  exit 1
fi
echo "package_test: all passed"
