# shellcheck shell=bash
# What the scripts that build third-party libraries from Debian's source packages share (the
# browser's tools/web/build-deps.sh, Windows' tools/windows/build-deps.sh): messages and step
# timings, a private apt configuration that only knows bookworm's deb-src lines, fetching pinned
# source versions, the cache prefix keyed by versions, CMake projects and PhysicsFS built into it.
#
# The sourcing script sets DEPS_NAME (message prefix), cache_root, and defines key_text (the text
# whose hash names the prefix) before calling set_key.
# Linted on its own, this file reads variables its caller sets (cache_root, the CMake command
# lists) and sets ones its caller reads (the libraries' option lists):
# shellcheck disable=SC2154,SC2034

DEBIAN_MIRROR=${TORNELLE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
DEBIAN_SECURITY=${TORNELLE_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
DEBIAN_SUITE=bookworm
DEBIAN_KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg

say() { echo "$DEPS_NAME: $*" >&2; }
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
    printf '%s:   %-22s %10s\n' "$DEPS_NAME" "${step_names[$i]}" "$(fmt_ms "${step_times[$i]}")" >&2
  done
  printf '%s:   %-22s %10s\n' "$DEPS_NAME" "total" "$(fmt_ms $(( $(now_ms) - script_start )))" >&2
}

# install_packages PKG...: as root, installs what is missing; otherwise prints the command and stops.
install_packages() {
  local p missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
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
}

# lock_cache: one run at a time per cache (a second one waits).
lock_cache() {
  mkdir -p "$cache_root"
  exec 9>"$cache_root/lock"
  if ! flock -n 9; then
    say "another run holds $cache_root/lock; waiting for it"
    flock 9
  fi
}

# ---------------------------------------------------------------------------------------------
# A private apt configuration that only knows bookworm's deb-src lines: the system's sources
# stay untouched, and the versions are the ones bookworm (with its updates) ships.
setup_source_lists() {
  apt_dir=$cache_root/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  cat > "$apt_dir/sources.list.new" <<LIST
deb-src [signed-by=$DEBIAN_KEYRING] $DEBIAN_MIRROR $DEBIAN_SUITE main
deb-src [signed-by=$DEBIAN_KEYRING] $DEBIAN_MIRROR $DEBIAN_SUITE-updates main
deb-src [signed-by=$DEBIAN_KEYRING] $DEBIAN_SECURITY $DEBIAN_SUITE-security main
LIST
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
}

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

# The source versions the build uses, by package; read_versions fills it.
declare -gA version

# read_versions PKG...: each package's source version in bookworm's lists into version[].
read_versions() {
  local pkg
  for pkg in "$@"; do
    version[$pkg]=$(source_version "$pkg") || die "no source package '$pkg' in $DEBIAN_SUITE's lists"
  done
}

# library_key_lines PKG...: the key's lines for the libraries: "<package> <version>" for each
# package, then the PhysicsFS line (where it comes from, and its version; see choose_physfs).
library_key_lines() {
  local pkg
  for pkg in "$@"; do echo "$pkg ${version[$pkg]}"; done
  echo "physfs $physfs_from ${version[$physfs_from]}"
}

# ---------------------------------------------------------------------------------------------
# The prefix: named by the hash of key_text, whole once .complete holds that text.
set_key() {
  key=$(key_text | sha256sum | cut -c1-16)
  prefix=$cache_root/$key
  work=$cache_root/work/$key
}
is_complete() { [ -f "$prefix/.complete" ] && [ "$(cat "$prefix/.complete")" = "$(key_text)" ]; }

# tell_key IS_BUILT: says the key and the prefix; with IS_BUILT 1, exits with 0 when the prefix is
# whole and 1 when it is not (the --is-built question).
tell_key() {
  say "key $key:"
  key_text | sed "s/^/$DEPS_NAME:   /" >&2
  say "prefix $prefix"
  [ "$1" = 1 ] || return 0
  if is_complete; then
    say "already built"
    exit 0
  fi
  say "not built yet"
  exit 1
}

# mark_complete: written last, and atomically: only now is the prefix whole.
mark_complete() {
  key_text > "$prefix/key.txt"
  key_text > "$prefix/.complete.new"
  mv "$prefix/.complete.new" "$prefix/.complete"
  rm -rf "$work"
  rmdir "$cache_root/work" 2>/dev/null || true
}

# PhysicsFS comes from bookworm's libphysfs when its tarballs can be fetched. The archive these
# machines reach does not serve them, so the fallback is the copy LÖVE's source package carries
# in src/libraries/physfs (a PhysicsFS 3.1 development snapshot, whose API is a superset of 3.0.2).
# The choice goes into the key (physfs_from), so each prefix says which one it holds.
choose_physfs() {
  physfs_from=libphysfs
  set_key
  is_complete && return 0
  # Probe libphysfs first (it is small): whether it can be fetched decides the key.
  begin_step "fetching libphysfs ${version[libphysfs]}"
  local probe=$cache_root/work/probe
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
      grep '^E:' "$probe/fetch.log" | head -n 3 | sed "s/^/$DEPS_NAME:     /" >&2 || true
      say "         using the PhysicsFS copy inside love ${version[love]} instead"
    fi
  fi
  rm -rf "$probe"
  rmdir "$cache_root/work" 2>/dev/null || true
  end_step "probe libphysfs"
}

# fetch_sources PKG...: every source package at its version into $work/src (started afresh).
fetch_sources() {
  rm -rf "$prefix" "$work"
  mkdir -p "$prefix" "$work/src" "$work/logs"
  begin_step "fetching Debian source packages"
  local pkg
  for pkg in "$@"; do
    say "   $pkg ${version[$pkg]}"
    (cd "$work/src" && fetch_source "$pkg" "${version[$pkg]}" "$work/logs/fetch-$pkg.log") \
      || { tail -n 20 "$work/logs/fetch-$pkg.log" >&2; die "cannot fetch $pkg ${version[$pkg]}"; }
  done
  end_step "fetch sources"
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

# cmake_project NAME SOURCE_DIR OPTIONS...: configure, build and install one CMake project with
# ${cmake_wrapper[@]} before cmake (emcmake, or nothing) and ${cmake_common[@]} options.
cmake_project() {
  local name=$1 srcdir=$2
  shift 2
  local build=$work/build/$name log=$work/logs/$name.log
  begin_step "$name (log: $log)"
  mkdir -p "$build"
  run_logged "$log" "${cmake_wrapper[@]}" cmake -S "$srcdir" -B "$build" "${cmake_common[@]}" "$@"
  run_logged "$log" cmake --build "$build" -j "$JOBS"
  run_logged "$log" cmake --install "$build"
  end_step "$name"
}

# SDL2_image 2.6.3's installed config looks for libpng whenever PNG is on, even with the stb
# backend, which never links it; without libpng, find_package would fail. (A no-op once a newer
# version has the test right.)
sdl2_image_png_fix() {
  sed -i 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED AND NOT TARGET PNG::PNG)/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED AND NOT TARGET PNG::PNG)/' \
    "$1/SDL2_imageConfig.cmake.in"
}

# The options every build of the SDL satellites gets: PNG through the bundled stb_image reader
# (and saving through the bundled miniz), MP3 through the bundled dr_mp3 plus the built-in WAV
# reader; every other format off, so no outside decoder is looked for, and no external music
# command (it would start a process).
sdl2_image_options=(
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF
  -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
)
sdl2_mixer_options=(
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
)
# Only what TrueType/OpenType fonts need; FT_DISABLE_ZLIB keeps FreeType's own copy of zlib's
# inflate (used only for .gz fonts) instead of looking for a system zlib.
freetype_options=(
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_ZLIB=ON
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON
)
# HarfBuzz shapes SDL2_ttf's text as Debian's own SDL2_ttf does (it applies the font's kerning),
# so that text is laid out as on the desktop. Only its FreeType helpers.
harfbuzz_options=(
  -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF
  -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF
)

# build_physfs CC AR LIBS: PhysicsFS compiled directly with CC into a static library: LÖVE's copy
# has no build system of its own, and this way both sources build the same way. Every source file
# is compiled, as PhysicsFS's own CMake does; the platform and archiver files compile to nothing
# unless selected. LIBS goes into its pkg-config file (the system libraries it needs).
build_physfs() {
  local cc=$1 ar=$2 libs=$3 srcdir build=$work/build/PhysicsFS log=$work/logs/PhysicsFS.log f
  case "$physfs_from" in
    libphysfs) srcdir=$work/src/libphysfs/src ;;
    love) srcdir=$work/src/love/src/libraries/physfs ;;
  esac
  begin_step "PhysicsFS from $physfs_from (log: $log)"
  [ -f "$srcdir/physfs.h" ] || die "no physfs.h in $srcdir"
  mkdir -p "$build" "$prefix/lib" "$prefix/include"
  local objs=()
  for f in "$srcdir"/physfs*.c; do
    # ZIP archives only.
    run_logged "$log" "$cc" -O2 -DNDEBUG -DPHYSFS_SUPPORTS_DEFAULT=0 -DPHYSFS_SUPPORTS_ZIP=1 \
      -c "$f" -o "$build/$(basename "${f%.c}").o"
    objs+=("$build/$(basename "${f%.c}").o")
  done
  run_logged "$log" "$ar" rcs "$prefix/lib/libphysfs.a" "${objs[@]}"
  install -m 644 "$srcdir/physfs.h" "$prefix/include/physfs.h"
  local ver
  ver=$(awk '/#define PHYSFS_VER_(MAJOR|MINOR|PATCH)/ {v = v (v == "" ? "" : ".") $3} END {print v}' \
        "$srcdir/physfs.h")
  mkdir -p "$prefix/lib/pkgconfig"
  cat > "$prefix/lib/pkgconfig/physfs.pc" <<PC
prefix=$prefix
exec_prefix=\${prefix}
libdir=\${exec_prefix}/lib
includedir=\${prefix}/include

Name: PhysicsFS
Description: PhysicsFS is a library to provide abstract access to various archives.
URL: https://icculus.org/physfs/
Version: $ver
Libs: -L\${libdir} -lphysfs${libs:+ $libs}
Cflags: -I\${includedir}
PC
  end_step "PhysicsFS"
}
