#!/usr/bin/env bash
# Builds the browser build's third-party libraries as static WebAssembly libraries with Debian's
# Emscripten, from Debian's source packages, into ${XDG_CACHE_HOME:-$HOME/.cache}/tornelle-web/<key>/.
set -euo pipefail

# Bump when a change here changes what gets built (options, layout), so old prefixes are not reused.
FORMAT_VERSION=2
# The machines have two cores shared with other builds.
JOBS=${TORNELLE_WEB_JOBS:-2}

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
DEPS_NAME="build-deps"
# shellcheck source=../deps/debian-sources.sh
source "$script_dir/../deps/debian-sources.sh"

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

# ---------------------------------------------------------------------------------------------
# Debian packages. As root, install what is missing; otherwise print the command and stop.
packages=(emscripten cmake make pkg-config dpkg-dev python3)
if [ "$want_check" = 1 ]; then
  # lame makes the test MP3; the font is the one the game's text uses.
  packages+=(lame fonts-vlgothic)
fi
install_packages "${packages[@]}"

# Debian's Emscripten only works with its frozen library cache, so never point it elsewhere.
unset EM_CACHE
# em++ -O2 runs acorn from Debian's node-acorn, which a non-Debian node does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)

lock_cache
setup_source_lists

# The libraries built from source, PhysicsFS aside (choose_physfs decides where it comes from).
libraries=(libsdl2 freetype harfbuzz libsdl2-ttf libsdl2-image libsdl2-mixer)
read_versions "${libraries[@]}" libphysfs

# The key: the toolchain, every source version, and this script's format version.
key_text() {
  echo "tornelle-web deps format $FORMAT_VERSION"
  echo "emscripten $emscripten_version"
  library_key_lines "${libraries[@]}"
}
choose_physfs

tell_key "$want_is_built"

# ---------------------------------------------------------------------------------------------
build_all() {
  fetch_sources "${libraries[@]}" "$physfs_from"
  local src=$work/src

  cmake_project SDL2 "$src/libsdl2" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  cmake_project FreeType "$src/freetype" "${freetype_options[@]}"
  # No threads in HarfBuzz: a pthread flag would make the whole page need shared memory.
  cmake_project HarfBuzz "$src/harfbuzz" "${harfbuzz_options[@]}" -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON
  cmake_project SDL2_ttf "$src/libsdl2-ttf" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
  sdl2_image_png_fix "$src/libsdl2-image"
  cmake_project SDL2_image "$src/libsdl2-image" "${sdl2_image_options[@]}"
  cmake_project SDL2_mixer "$src/libsdl2-mixer" "${sdl2_mixer_options[@]}"
  # CD-ROM detection is already off for Emscripten in physfs_platforms.h.
  build_physfs emcc emar ""

  # SDL2's Emscripten code calls two JavaScript library functions that only Emscripten's own SDL2
  # port asks for; a program linking this SDL2 must name them. A file spares build systems the
  # '$' (CMake's Makefiles mangle it): -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@<this file>.
  mkdir -p "$prefix/share/tornelle-web"
  # shellcheck disable=SC2016 # the names start with a literal $
  printf '%s\n' '$autoResumeAudioContext' '$dynCall' > "$prefix/share/tornelle-web/sdl2-js-funcs.txt"
  mark_complete
}

# Options every CMake project gets. Emscripten's toolchain file searches only its own sysroot
# and installs into it by default, so the prefix is named as both a search root and the target.
cmake_wrapper=(emcmake)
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
