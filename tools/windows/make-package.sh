#!/usr/bin/env bash
# Makes the Windows packages from a Windows build: a zip to unpack anywhere and a per-user
# installer (NSIS), both holding the same staged folder tornelle-<version>-windows-x64/ with the
# programs stripped, and a zip of their debug information beside them.
#   --version V   packages as version V instead of the project's (the tests' older release)
#   --extra FILE  ships FILE too, beside the program (the tests' file that a later version drops)
set -euo pipefail

usage="usage: tools/windows/make-package.sh [--version V] [--extra FILE] BUILD_DIR OUT_DIR"
version=""
extras=()
while [ $# -gt 2 ]; do
  case "$1" in
    --version) version=$2; shift 2 ;;
    --extra) extras+=("$2"); shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
[ $# -eq 2 ] || { echo "$usage" >&2; exit 2; }
script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$script_dir/../.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

die() { echo "make-package: $*" >&2; exit 1; }
mingw=x86_64-w64-mingw32
for tool in zip makensis iconv $mingw-strip $mingw-objcopy; do
  command -v "$tool" >/dev/null || die "$tool is missing (apt-get install zip nsis libc-bin binutils-mingw-w64-x86-64)"
done

if [ -z "$version" ]; then
  version=$(sed -n 's/^project(Tornelle VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
  [ -n "$version" ] || die "no version in $root/CMakeLists.txt"
fi
case "$version" in *[!0-9.]* | "") die "the version '$version' is not made of digits and dots" ;; esac
name=tornelle-$version-windows-x64
zip_file=$out/$name.zip
setup_file=$out/tornelle-$version-setup.exe
debug_zip=$out/$name-debug.zip

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tornelle-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The staged folder's path goes into NSIS strings, where these characters mean something.
case "$scratch" in *'$'* | *'"'*) die "the scratch folder $scratch has \$ or \" in its path" ;; esac
stage=$scratch/$name
mkdir -p "$stage/licences"

# The program, the DLLs it loads and its content.
for f in tornelle.exe SDL2.dll file.dat; do
  [ -f "$build/$f" ] || die "$build/$f is missing (build the Windows build first)"
done
cp "$build/tornelle.exe" "$build/file.dat" "$stage/"
cp "$build"/*.dll "$stage/"
for extra in ${extras[@]+"${extras[@]}"}; do
  cp "$extra" "$stage/"
done

# The programs ship without their debug information, which goes into <name>.debug files of their
# own (zipped beside the packages) that the programs name, so that a debugger finds them.
debug=$scratch/debug/$name
mkdir -p "$debug"
unstripped_exe=$(stat -c %s "$stage/tornelle.exe")
unstripped_sdl2=$(stat -c %s "$stage/SDL2.dll")
for program in "$stage"/*.exe "$stage"/*.dll; do
  base=$(basename "$program")
  $mingw-objcopy --only-keep-debug "$program" "$debug/$base.debug"
  $mingw-strip --strip-debug --strip-unneeded "$program"
  (cd "$debug" && $mingw-objcopy --add-gnu-debuglink="$base.debug" "$program")
done

# The read-me, with Windows line ends.
sed -e "s/@VERSION@/$version/g" -e 's/\r$//' -e 's/$/\r/' \
  "$root/packaging/windows/README.txt.in" >"$stage/README.txt"

# The licences: the game's notice, the font's notes (the Sazanami one is in EUC-JP) and SDL2's.
fonts=$root/file/font
cp "$root/packaging/copyright" "$stage/licences/copyright.txt"
for f in LICENSE README README_J.mplus; do
  cp "$fonts/$f" "$stage/licences/$f.txt"
done
iconv -f EUC-JP -t UTF-8 "$fonts/README.sazanami" >"$stage/licences/README.sazanami.txt"

# SDL2's licence texts come from the prefix the build's SDL2 was installed into (SDL2_DIR is
# <prefix>/lib/cmake/SDL2); the SDL2 libraries built into tornelle.exe have theirs beside it.
sdl2_dir=$(sed -n 's/^SDL2_DIR:PATH=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
licenses=${sdl2_dir:+$sdl2_dir/../../../share/licenses}
if [ -n "$licenses" ] && [ -f "$licenses/SDL2/LICENSE.txt" ]; then
  for dir in "$licenses"/*/; do
    lib=$(basename "$dir")
    [ -f "$dir/LICENSE.txt" ] && cp "$dir/LICENSE.txt" "$stage/licences/$lib.txt"
  done
else
  echo "make-package: SDL2's LICENSE.txt not found beside $sdl2_dir; writing its zlib licence" >&2
  cat >"$stage/licences/SDL2.txt" <<'LICENCE'
Copyright (C) 1997-2023 Sam Lantinga <slouken@libsdl.org>

This software is provided 'as-is', without any express or implied
warranty.  In no event will the authors be held liable for any damages
arising from the use of this software.

Permission is granted to anyone to use this software for any purpose,
including commercial applications, and to alter it and redistribute it
freely, subject to the following restrictions:

1. The origin of this software must not be misrepresented; you must not
   claim that you wrote the original software. If you use this software
   in a product, an acknowledgment in the product documentation would be
   appreciated but is not required.
2. Altered source versions must be plainly marked as such, and must not be
   misrepresented as being the original software.
3. This notice may not be removed or altered from any source distribution.
LICENCE
fi

# FreeType, HarfBuzz and PhysicsFS are linked into tornelle.exe too: their notices as Debian
# gives them (the build's Linux libraries are installed from the same source packages).
for pair in freetype:libfreetype6 harfbuzz:libharfbuzz0b physfs:libphysfs1; do
  notice=/usr/share/doc/${pair#*:}/copyright
  if [ -f "$notice" ]; then
    cp "$notice" "$stage/licences/${pair%%:*}.txt"
  else
    echo "make-package: $notice not found; install ${pair#*:} for its notice" >&2
    exit 1
  fi
done

# Same modes and times on every file, so that the same build makes the same zip: the time of
# SOURCE_DATE_EPOCH, else of the last commit.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 1767225600)}
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage"/*.exe "$stage"/*.dll
find "$stage" -exec touch -h -d "@$epoch" {} +

find "$debug" -exec touch -h -d "@$epoch" {} +
chmod 644 "$debug"/*

# The zips, their entries in a fixed order (zip would otherwise take the directory's order).
make_zip() {
  local folder=$1 target=$2
  rm -f "$target" "$target.tmp"
  (cd "$folder" && find "$name" | LC_ALL=C sort | TZ=UTC zip -9 -X -q -@ "$target.tmp")
  mv "$target.tmp" "$target"
}
make_zip "$scratch" "$zip_file"
make_zip "$scratch/debug" "$debug_zip"

# The installer's file list, from the staged folder: what to install and, folders last and
# deepest first, what the uninstaller removes.
files_nsh=$scratch/files.nsh
{
  echo '!macro TornelleInstallFiles'
  (cd "$stage" && find . -type d | LC_ALL=C sort) | while read -r dir; do
    rel=${dir#.}; rel=${rel#/}
    echo "  SetOutPath \"\$INSTDIR${rel:+\\${rel//\//\\}}\""
    (cd "$stage/$rel" && find . -maxdepth 1 -type f | LC_ALL=C sort) | while read -r f; do
      echo "  File \"\${STAGE_DIR}/${rel:+$rel/}${f#./}\""
    done
  done
  echo '!macroend'
  echo '!macro TornelleUninstallFiles'
  (cd "$stage" && find . -type f | LC_ALL=C sort) | while read -r f; do
    rel=${f#./}
    echo "  Delete \"\$INSTDIR\\${rel//\//\\}\""
  done
  (cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r dir; do
    rel=${dir#./}
    echo "  RMDir \"\$INSTDIR\\${rel//\//\\}\""
  done
  echo '!macroend'
} >"$files_nsh"

# The installer shows the game's icon when the build made one.
defines=(-DVERSION="$version" -DSTAGE_DIR="$stage" -DFILES_NSH="$files_nsh" -DOUT_FILE="$setup_file.tmp")
icon=$build/packaging/windows/tornelle.ico
[ -f "$icon" ] && defines+=(-DICON_FILE="$icon")
rm -f "$setup_file" "$setup_file.tmp"
makensis -V2 -WX "${defines[@]}" "$root/packaging/windows/tornelle.nsi"
mv "$setup_file.tmp" "$setup_file"

echo "windows_exe_bytes: $(stat -c %s "$stage/tornelle.exe") bytes (unstripped $unstripped_exe)"
echo "windows_sdl2_dll_bytes: $(stat -c %s "$stage/SDL2.dll") bytes (unstripped $unstripped_sdl2)"
echo "windows_zip_bytes: $(stat -c %s "$zip_file") bytes"
echo "windows_installer_bytes: $(stat -c %s "$setup_file") bytes"
echo "windows_debug_zip_bytes: $(stat -c %s "$debug_zip") bytes"
