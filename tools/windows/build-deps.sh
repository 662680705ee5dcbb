#!/usr/bin/env bash
# Builds the Windows build's third-party libraries with Debian's MinGW-w64 (64-bit, POSIX threads)
# from Debian's source packages, into ${XDG_CACHE_HOME:-$HOME/.cache}/tornelle-windows/<key>/:
# SDL2 as a DLL, the rest static.
set -euo pipefail

# Bump when a change here changes what gets built (options, layout), so old prefixes are not reused.
FORMAT_VERSION=2
# The machines have two cores shared with other builds.
JOBS=${TORNELLE_WINDOWS_JOBS:-2}

usage() {
  cat <<'USAGE'
Usage: tools/windows/build-deps.sh [--print-prefix] [--is-built]
Builds SDL2 (a DLL), FreeType, HarfBuzz, SDL2_ttf, SDL2_image, SDL2_mixer and PhysicsFS for the
game, and libzip, zlib and GoogleTest for its tools and tests, for 64-bit Windows, unless the
prefix for the current key (the compiler's version, the source packages' versions and this
script's format version) is already complete.
  --print-prefix  print the prefix on stdout (every other message goes to stderr).
  --is-built      build nothing: exit with 0 when the prefix for the current key is complete,
                  1 when it is not (CI asks before deciding whether it has the time to build).
USAGE
}

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_root=$(cd "$script_dir/../.." && pwd)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/tornelle-windows
DEPS_NAME=windows-deps
# shellcheck source=../deps/debian-sources.sh
source "$script_dir/../deps/debian-sources.sh"

want_prefix=0
want_is_built=0
for arg in "$@"; do
  case "$arg" in
    --print-prefix) want_prefix=1 ;;
    --is-built) want_is_built=1 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "$DEPS_NAME: unknown argument '$arg' (try --help)" >&2; exit 2 ;;
  esac
done

# The compilers, Debian's zlib built for MinGW-w64, GoogleTest's sources, and what builds the rest.
install_packages g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev \
  googletest cmake make pkg-config dpkg-dev
mingw=x86_64-w64-mingw32
compiler_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
zlib_version=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
googletest_version=$(dpkg-query -W -f='${Version}' googletest)

lock_cache
setup_source_lists

# The libraries built from source, PhysicsFS aside (choose_physfs decides where it comes from).
libraries=(libsdl2 freetype harfbuzz libsdl2-ttf libsdl2-image libsdl2-mixer libzip)
read_versions "${libraries[@]}" libphysfs

# The key: the toolchain, every source version, and this script's format version.
key_text() {
  cat <<KEY
tornelle-windows deps format $FORMAT_VERSION
g++-mingw-w64-x86-64-posix $compiler_version
libz-mingw-w64-dev $zlib_version
googletest $googletest_version
KEY
  library_key_lines "${libraries[@]}"
}
choose_physfs

tell_key "$want_is_built"

# ---------------------------------------------------------------------------------------------
build_all() {
  fetch_sources "${libraries[@]}" "$physfs_from"
  local src=$work/src

  # Debian's static zlib for MinGW-w64, copied into the prefix so that the linker finds it before
  # the import library beside it (whose zlib1.dll Debian does not ship).
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
  cp "/usr/$mingw/lib/libz.a" "$prefix/lib/"
  cp "/usr/$mingw/include/zlib.h" "/usr/$mingw/include/zconf.h" "$prefix/include/"
  sed "s|^prefix=.*|prefix=$prefix|" "/usr/$mingw/lib/pkgconfig/zlib.pc" > "$prefix/lib/pkgconfig/zlib.pc"

  # SDL2 as a DLL: its static build takes three times as long (its configure checks run twice).
  cmake_project SDL2 "$src/libsdl2" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
  # FreeType inflates with the zlib above: its own copy of zlib's code would clash with it in
  # the programs that link both (tornelle-pack, the tests).
  cmake_project FreeType "$src/freetype" "${freetype_options[@]}" -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  # Windows' own shapers stay off: only FreeType's, as on Linux.
  cmake_project HarfBuzz "$src/harfbuzz" "${harfbuzz_options[@]}" \
    -DHB_HAVE_UNISCRIBE=OFF -DHB_HAVE_DIRECTWRITE=OFF -DHB_HAVE_GDI=OFF
  cmake_project SDL2_ttf "$src/libsdl2-ttf" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
  sdl2_image_png_fix "$src/libsdl2-image"
  cmake_project SDL2_image "$src/libsdl2-image" "${sdl2_image_options[@]}"
  cmake_project SDL2_mixer "$src/libsdl2-mixer" "${sdl2_mixer_options[@]}"
  # The Windows platform file needs these system libraries.
  build_physfs "$mingw-gcc-posix" "$mingw-gcc-ar-posix" "-ladvapi32 -lshell32 -lole32 -luuid"

  # For tornelle-pack and the tests: libzip with deflate only (no encryption, no other codecs).
  cmake_project libzip "$src/libzip" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  cmake_project GoogleTest /usr/src/googletest -DBUILD_GMOCK=OFF
  mark_complete
}

cmake_wrapper=()
cmake_common=(
  -DCMAKE_TOOLCHAIN_FILE="$source_root/cmake/mingw-w64.cmake"
  -DTORNELLE_WINDOWS_PREFIX="$prefix"
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_INSTALL_LIBDIR=lib
  -DCMAKE_PREFIX_PATH="$prefix"
  -DBUILD_SHARED_LIBS=OFF
)

if is_complete; then
  say "already built; nothing to do"
else
  build_all
  say "built into $prefix"
fi
print_timings
if [ "$want_prefix" = 1 ]; then
  echo "$prefix"
fi
