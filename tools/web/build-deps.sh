#!/usr/bin/env bash
# Builds the browser build's third-party libraries as static WebAssembly libraries with Debian's
# Emscripten, from Debian's source packages, into ${XDG_CACHE_HOME:-$HOME/.cache}/tornelle-web/<key>/.
set -euo pipefail

# Bump when a change here changes what gets built (options, layout), so old prefixes are not reused.
FORMAT_VERSION=2
# The machines have two cores shared with other builds.
JOBS=${TORNELLE_WEB_JOBS:-2}
DEBIAN_MIRROR=${TORNELLE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
DEBIAN_SECURITY=${TORNELLE_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
DEBIAN_SUITE=bookworm
DEBIAN_KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg

usage() {
  cat <<'EOF'
Usage: tools/web/build-deps.sh [--check] [--print-prefix] [--is-built]
Builds SDL2, FreeType, HarfBuzz, SDL2_ttf, SDL2_image, SDL2_mixer and PhysicsFS for Emscripten, unless the
prefix for the current key (Emscripten's version, the source packages' versions and this
script's format version) is already complete.
  --check         then link a small program against all the libraries and run it under node:
                  it decodes a PNG, an MP3, a font and a zip.
  --print-prefix  print the prefix on stdout (every other message goes to stderr).
  --is-built      build nothing: exit with 0 when the prefix for the current key is complete,
                  1 when it is not (CI asks before deciding whether it has the time to build).
EOF
}

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/tornelle-web

want_check=0
want_prefix=0
want_is_built=0
for arg in "$@"; do
  case "$arg" in
    --check) want_check=1 ;;
    --print-prefix) want_prefix=1 ;;
    --is-built) want_is_built=1 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "build-deps: unknown argument '$arg' (try --help)" >&2; exit 2 ;;
  esac
done

say() { echo "build-deps: $*" >&2; }
die() { say "error: $*"; exit 1; }

# ---------------------------------------------------------------------------------------------
# Timing: every step is recorded and the table is printed at the end.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
fmt_ms() { printf '%d.%d s' $(( $1 / 1000 )) $(( ($1 % 1000) / 100 )); }
step_names=()
step_times=()
script_start=$(now_ms)
step_start=0
begin_step() { step_start=$(now_ms); say "== $1"; }
end_step() {
  local ms=$(( $(now_ms) - step_start ))
  step_names+=("$1")
  step_times+=("$ms")
  say "   $1 done in $(fmt_ms "$ms")"
}
print_timings() {
  local i
  say "timings:"
  for i in "${!step_names[@]}"; do
    printf 'build-deps:   %-22s %10s\n' "${step_names[$i]}" "$(fmt_ms "${step_times[$i]}")" >&2
  done
  printf 'build-deps:   %-22s %10s\n' "total" "$(fmt_ms $(( $(now_ms) - script_start )))" >&2
}

# ---------------------------------------------------------------------------------------------
# Debian packages. As root, install what is missing; otherwise print the command and stop.
packages=(emscripten cmake make pkg-config dpkg-dev python3)
if [ "$want_check" = 1 ]; then
  # lame makes the test MP3; the font is the one the game's text uses.
  packages+=(lame fonts-vlgothic)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  begin_step "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  end_step "apt-get install"
fi

# Debian's Emscripten only works with its frozen library cache, so never point it elsewhere.
unset EM_CACHE
# em++ -O2 runs acorn from Debian's node-acorn, which a non-Debian node does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)

mkdir -p "$cache_root"
exec 9>"$cache_root/lock"
if ! flock -n 9; then
  say "another build-deps run holds $cache_root/lock; waiting for it"
  flock 9
fi

# ---------------------------------------------------------------------------------------------
# A private apt configuration that only knows bookworm's deb-src lines: the system's sources
# stay untouched, and the versions are the ones bookworm (with its updates) ships.
apt_dir=$cache_root/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
cat > "$apt_dir/sources.list.new" <<EOF
deb-src [signed-by=$DEBIAN_KEYRING] $DEBIAN_MIRROR $DEBIAN_SUITE main
deb-src [signed-by=$DEBIAN_KEYRING] $DEBIAN_MIRROR $DEBIAN_SUITE-updates main
deb-src [signed-by=$DEBIAN_KEYRING] $DEBIAN_SECURITY $DEBIAN_SUITE-security main
EOF
mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
apt_opts=(
  -o "Dir::Etc::sourcelist=$apt_dir/sources.list"
  -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Acquire::Languages=none"
)
if [ "$(id -u)" -eq 0 ]; then
  # The download folders are private to this user; apt's _apt sandbox user could not write there.
  apt_opts+=(-o "APT::Sandbox::User=root")
fi

begin_step "refreshing the source package lists"
if ! apt-get "${apt_opts[@]}" update -qq >"$apt_dir/update.log" 2>&1 \
   || grep -q '^[EW]:' "$apt_dir/update.log"; then
  if compgen -G "$apt_dir/lists/*Sources*" >/dev/null; then
    say "warning: apt-get update failed (see $apt_dir/update.log); using the lists from last time"
  else
    cat "$apt_dir/update.log" >&2
    die "cannot fetch the deb-src lists from $DEBIAN_MIRROR"
  fi
fi
end_step "source lists"

# Prints the version apt would fetch for a source package (read from its .dsc file name).
source_version() {
  local pkg=$1 dsc
  dsc=$(apt-get "${apt_opts[@]}" source --print-uris --only-source "$pkg" 2>/dev/null \
        | awk '$2 ~ /\.dsc$/ {print $2; exit}')
  [ -n "$dsc" ] || return 1
  dsc=${dsc%.dsc}
  echo "${dsc#"${pkg}"_}"
}

# Fetches one source package at the given version into the current folder and unpacks it
# (Debian's patches applied) into ./<pkg>. apt checks the files against the signed lists.
fetch_source() {
  local pkg=$1 version=$2 log=$3
  apt-get "${apt_opts[@]}" source --download-only --only-source "$pkg=$version" >>"$log" 2>&1 \
    || return 1
  # The .dsc signature cannot be checked without debian-keyring; apt already verified its hash.
  dpkg-source -x "${pkg}_${version#*:}.dsc" "$pkg" >>"$log" 2>&1
}

declare -A version
for pkg in libsdl2 freetype harfbuzz libsdl2-ttf libsdl2-image libsdl2-mixer libphysfs; do
  version[$pkg]=$(source_version "$pkg") || die "no source package '$pkg' in $DEBIAN_SUITE's lists"
done

# PhysicsFS comes from bookworm's libphysfs when its tarballs can be fetched. The archive these
# machines reach does not serve them, so the fallback is the copy LÖVE's source package carries
# in src/libraries/physfs (a PhysicsFS 3.1 development snapshot, whose API is a superset of 3.0.2).
# The choice goes into the key, so each prefix says which one it holds.
key_text() {
  cat <<EOF
tornelle-web deps format $FORMAT_VERSION
emscripten $emscripten_version
libsdl2 ${version[libsdl2]}
freetype ${version[freetype]}
harfbuzz ${version[harfbuzz]}
libsdl2-ttf ${version[libsdl2-ttf]}
libsdl2-image ${version[libsdl2-image]}
libsdl2-mixer ${version[libsdl2-mixer]}
physfs $physfs_from ${version[$physfs_from]}
EOF
}
set_key() {
  key=$(key_text | sha256sum | cut -c1-16)
  prefix=$cache_root/$key
  work=$cache_root/work/$key
}
is_complete() { [ -f "$prefix/.complete" ] && [ "$(cat "$prefix/.complete")" = "$(key_text)" ]; }

physfs_from=libphysfs
set_key
if ! is_complete; then
  # Probe libphysfs first (it is small): whether it can be fetched decides the key.
  begin_step "fetching libphysfs ${version[libphysfs]}"
  probe=$cache_root/work/probe
  rm -rf "$probe"
  mkdir -p "$probe"
  if ! (cd "$probe" && fetch_source libphysfs "${version[libphysfs]}" "$probe/fetch.log"); then
    version[love]=$(source_version love) || die "no source package 'love' in $DEBIAN_SUITE's lists"
    physfs_from=love
    set_key
    if is_complete; then
      say "   libphysfs cannot be fetched; PhysicsFS comes from love ${version[love]}"
    else
      say "warning: libphysfs ${version[libphysfs]} cannot be fetched:"
      grep '^E:' "$probe/fetch.log" | head -n 3 | sed 's/^/build-deps:     /' >&2 || true
      say "         using the PhysicsFS copy inside love ${version[love]} instead"
    fi
  fi
  rm -rf "$probe"
  rmdir "$cache_root/work" 2>/dev/null || true
  end_step "probe libphysfs"
fi

say "key $key:"
key_text | sed 's/^/build-deps:   /' >&2
say "prefix $prefix"
if [ "$want_is_built" = 1 ]; then
  if is_complete; then
    say "already built"
    exit 0
  fi
  say "not built yet"
  exit 1
fi

# ---------------------------------------------------------------------------------------------
build_all() {
  local src=$work/src logs=$work/logs
  # Whatever a failed or interrupted run left behind is started over.
  rm -rf "$prefix" "$work"
  mkdir -p "$prefix" "$src" "$logs"

  begin_step "fetching Debian source packages"
  local pkg
  for pkg in libsdl2 freetype harfbuzz libsdl2-ttf libsdl2-image libsdl2-mixer "$physfs_from"; do
    say "   $pkg ${version[$pkg]}"
    (cd "$src" && fetch_source "$pkg" "${version[$pkg]}" "$logs/fetch-$pkg.log") \
      || { tail -n 20 "$logs/fetch-$pkg.log" >&2; die "cannot fetch $pkg ${version[$pkg]}"; }
  done
  end_step "fetch sources"

  cmake_project SDL2 "$src/libsdl2" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

  # Only what TrueType/OpenType fonts need; FT_DISABLE_ZLIB keeps FreeType's own copy of
  # zlib's inflate (used only for .gz fonts) instead of looking for a system zlib.
  cmake_project FreeType "$src/freetype" \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON

  # HarfBuzz shapes SDL2_ttf's text as Debian's own SDL2_ttf does (it applies the font's kerning),
  # so that text is laid out as on the desktop. Only its FreeType helpers; no threads (a pthread
  # flag would make the whole page need shared memory).
  cmake_project HarfBuzz "$src/harfbuzz" \
    -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON

  cmake_project SDL2_ttf "$src/libsdl2-ttf" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF

  # SDL2_image 2.6.3's installed config looks for libpng whenever PNG is on, even with the stb
  # backend, which never links it; without libpng for the browser, find_package would fail.
  # (A no-op once a newer version has the test right.)
  sed -i 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED AND NOT TARGET PNG::PNG)/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED AND NOT TARGET PNG::PNG)/' \
    "$src/libsdl2-image/SDL2_imageConfig.cmake.in"
  # PNG through the bundled stb_image reader (and saving through the bundled miniz); every other
  # format off, so no image library is looked for.
  cmake_project SDL2_image "$src/libsdl2-image" \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

  # MP3 through the bundled dr_mp3, plus the built-in WAV reader; no external decoders, and no
  # external music command (it would fork a process).
  cmake_project SDL2_mixer "$src/libsdl2-mixer" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF

  build_physfs

  # SDL2's Emscripten code calls two JavaScript library functions that only Emscripten's own SDL2
  # port asks for; a program linking this SDL2 must name them. A file spares build systems the
  # '$' (CMake's Makefiles mangle it): -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@<this file>.
  mkdir -p "$prefix/share/tornelle-web"
  # shellcheck disable=SC2016 # the names start with a literal $
  printf '%s\n' '$autoResumeAudioContext' '$dynCall' > "$prefix/share/tornelle-web/sdl2-js-funcs.txt"

  # Written last, and atomically: only now is the prefix whole.
  key_text > "$prefix/key.txt"
  key_text > "$prefix/.complete.new"
  mv "$prefix/.complete.new" "$prefix/.complete"
  rm -rf "$work"
  rmdir "$cache_root/work" 2>/dev/null || true
}

# Options every CMake project gets. Emscripten's toolchain file searches only its own sysroot
# and installs into it by default, so the prefix is named as both a search root and the target.
cmake_common=(
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_INSTALL_LIBDIR=lib
  -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DBUILD_SHARED_LIBS=OFF
  # Position-independent code only matters for dynamic linking, which the page never does.
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  # Emscripten's default USE_SDL=1 puts its own SDL 1 headers (SDL.h, SDL_mixer.h, SDL_ttf.h,
  # SDL_image.h ...) on the include path; with 0 a missing -I fails instead of picking them.
  -DCMAKE_C_FLAGS=-sUSE_SDL=0
  -DCMAKE_CXX_FLAGS=-sUSE_SDL=0
)

# cmake_project NAME SOURCE_DIR OPTIONS...: configure, build and install one CMake project.
cmake_project() {
  local name=$1 srcdir=$2
  shift 2
  local build=$work/build/$name log=$work/logs/$name.log
  begin_step "$name (log: $log)"
  mkdir -p "$build"
  run_logged "$log" emcmake cmake -S "$srcdir" -B "$build" "${cmake_common[@]}" "$@"
  run_logged "$log" cmake --build "$build" -j "$JOBS"
  run_logged "$log" cmake --install "$build"
  end_step "$name"
}

# PhysicsFS is compiled directly: LÖVE's copy has no build system of its own, and this way both
# sources build the same way. Every source file is compiled, as PhysicsFS's own CMake does; the
# platform and archiver files compile to nothing unless selected.
build_physfs() {
  local srcdir build=$work/build/PhysicsFS log=$work/logs/PhysicsFS.log f
  case "$physfs_from" in
    libphysfs) srcdir=$work/src/libphysfs/src ;;
    love) srcdir=$work/src/love/src/libraries/physfs ;;
  esac
  begin_step "PhysicsFS from $physfs_from (log: $log)"
  [ -f "$srcdir/physfs.h" ] || die "no physfs.h in $srcdir"
  mkdir -p "$build"
  local objs=()
  for f in "$srcdir"/physfs*.c; do
    # ZIP archives only; CD-ROM detection is already off for Emscripten in physfs_platforms.h.
    run_logged "$log" emcc -O2 -DNDEBUG -DPHYSFS_SUPPORTS_DEFAULT=0 -DPHYSFS_SUPPORTS_ZIP=1 \
      -c "$f" -o "$build/$(basename "${f%.c}").o"
    objs+=("$build/$(basename "${f%.c}").o")
  done
  run_logged "$log" emar rcs "$prefix/lib/libphysfs.a" "${objs[@]}"
  install -m 644 "$srcdir/physfs.h" "$prefix/include/physfs.h"
  local ver
  ver=$(awk '/#define PHYSFS_VER_(MAJOR|MINOR|PATCH)/ {v = v (v == "" ? "" : ".") $3} END {print v}' \
        "$srcdir/physfs.h")
  mkdir -p "$prefix/lib/pkgconfig"
  cat > "$prefix/lib/pkgconfig/physfs.pc" <<EOF
prefix=$prefix
exec_prefix=\${prefix}
libdir=\${exec_prefix}/lib
includedir=\${prefix}/include

Name: PhysicsFS
Description: PhysicsFS is a library to provide abstract access to various archives.
URL: https://icculus.org/physfs/
Version: $ver
Libs: -L\${libdir} -lphysfs
Cflags: -I\${includedir}
EOF
  end_step "PhysicsFS"
}

# run_logged LOG COMMAND...: run a command with its output in LOG; on failure show the end of it.
run_logged() {
  local log=$1
  shift
  echo "+ $*" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    say "$1 failed; the end of $log:"
    tail -n 40 "$log" | sed 's/^/    /' >&2
    die "see $log (the work folder $work is kept)"
  fi
}

if is_complete; then
  say "already built; nothing to do"
else
  build_all
  say "built into $prefix"
fi

# ---------------------------------------------------------------------------------------------
run_check() {
  local dir=$cache_root/check
  rm -rf "$dir"
  mkdir -p "$dir"
  begin_step "check: compile, link and run deps-smoke.c"

  # A 13x7 PNG whose pixel (x, y) is (x*16, y*32, 200, 255), a half-second 440 Hz tone at half
  # scale, and a zip with one deflated entry; deps-smoke.c expects exactly these.
  python3 - "$dir" <<'EOF'
import math, struct, sys, wave, zipfile, zlib
d = sys.argv[1]
w, h = 13, 7
rows = b"".join(b"\0" + bytes(v for x in range(w) for v in (x * 16, y * 32, 200, 255)) for y in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
with open(f"{d}/smoke.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
rate = 44100
with wave.open(f"{d}/smoke.wav", "wb") as f:
    f.setnchannels(1); f.setsampwidth(2); f.setframerate(rate)
    f.writeframes(b"".join(struct.pack("<h", int(16383 * math.sin(2 * math.pi * 440 * i / rate)))
                           for i in range(rate // 2)))
with zipfile.ZipFile(f"{d}/smoke.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("hello/greeting.txt", "Tornelle archive entry\n")
EOF
  lame --quiet -b 128 "$dir/smoke.wav" "$dir/smoke.mp3"

  # Built the way the game's CMake finds its libraries: the SDL packages' CMake configs, and
  # pkg-config for FreeType and PhysicsFS. The satellite SDL libraries install only static
  # targets (SDL2_image::SDL2_image-static ...); SDL2's config adds SDL2::SDL2 itself.
  cp "$script_dir/deps-smoke.c" "$dir/"
  cat > "$dir/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(deps_smoke C)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PHYSFS REQUIRED IMPORTED_TARGET physfs)
add_executable(deps-smoke deps-smoke.c)
set_target_properties(deps-smoke PROPERTIES SUFFIX .js)
target_link_libraries(deps-smoke PRIVATE SDL2_image::SDL2_image-static SDL2_mixer::SDL2_mixer-static
                      SDL2_ttf::SDL2_ttf-static PkgConfig::FREETYPE PkgConfig::PHYSFS SDL2::SDL2)
# NODERAWFS lets the program read the host files it is given; EXIT_RUNTIME makes node's exit
# status the program's.
target_link_options(deps-smoke PRIVATE -sUSE_SDL=0
                    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$prefix/share/tornelle-web/sdl2-js-funcs.txt"
                    -sNODERAWFS=1 -sEXIT_RUNTIME=1)
EOF
  # emcmake hands pkg-config only Emscripten's sysroot plus EM_PKG_CONFIG_PATH.
  if ! EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig emcmake cmake -S "$dir" -B "$dir/build" \
         -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
         -DCMAKE_C_FLAGS=-sUSE_SDL=0 >"$dir/build.log" 2>&1 \
     || ! cmake --build "$dir/build" --verbose >>"$dir/build.log" 2>&1; then
    tail -n 40 "$dir/build.log" >&2
    die "building deps-smoke.c failed (kept $dir)"
  fi
  # The link line, with CMake's response files spelled out, for whoever writes the game's.
  local cmd rsp=$dir/build/CMakeFiles/deps-smoke.dir
  cmd=$(cat "$rsp/link.txt")
  cmd=${cmd//@CMakeFiles\/deps-smoke.dir\/objects1/deps-smoke.c.o}
  cmd=${cmd//@CMakeFiles\/deps-smoke.dir\/linkLibs.rsp/$(cat "$rsp/linkLibs.rsp")}
  say "   link: $cmd"
  local font=/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf
  # node 20 tries fetch() for the .wasm file unless told not to.
  if node --no-experimental-fetch "$dir/build/deps-smoke.js" \
       "$dir/smoke.png" "$dir/smoke.mp3" "$font" "$dir/smoke.zip" >"$dir/run.log" 2>&1 \
     && grep -q '^SMOKE OK$' "$dir/run.log"; then
    sed 's/^/build-deps:   /' "$dir/run.log" >&2
    end_step "check"
    rm -rf "$dir"
    say "check passed"
  else
    sed 's/^/build-deps:   /' "$dir/run.log" >&2
    die "the smoke program failed (kept $dir)"
  fi
}

if [ "$want_check" = 1 ]; then
  run_check
fi
print_timings
if [ "$want_prefix" = 1 ]; then
  echo "$prefix"
fi
