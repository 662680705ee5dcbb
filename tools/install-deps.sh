#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tornelle need; --ci adds what CI
# fuzzes with, --assets what the content generator (tools/assets/make_all.py) needs, --mutate what
# make mutate builds with, --web and --windows what those builds need; --no-tests
# leaves out what only the tests and benchmarks need (make install, make package).
# As root it runs apt-get for whatever is missing; otherwise it prints the exact command and stops.
set -euo pipefail

packages=(
  g++ make cmake pkg-config ninja-build lld
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libx11-dev
  libfontconfig-dev fonts-vlgothic
  libphysfs-dev libzip-dev zlib1g-dev
  # tornelle-scoreboard: HTTP, JSON, its SQLite board and names in any script.
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev libicu-dev libcurl4-openssl-dev
)
tests=(libgtest-dev libbenchmark-dev)
# The real-window checks of the tests (an X server with the fonts SDL's message box draws with,
# input driven from outside, window managers for full screen: two that make it, one that cannot). Installed as root like the rest;
# without root their absence only skips those checks.
optional=(xvfb xfonts-base xdotool evilwm openbox twm)
# Making and checking the Debian package and its desktop files (make package, CI); devscripts
# brings hardening-check.
packaging=(dpkg-dev desktop-file-utils appstream lintian devscripts)
# The browser build (make web, web-test, web-bench): Emscripten, and what builds its libraries
# (tools/web/build-deps.sh checks its own list too), cuts the font down, and tests the page in a
# headless browser with node.
web=(emscripten dpkg-dev python3 python3-fonttools nodejs chromium)
# The Windows build (make windows, windows-test, windows-package): MinGW-w64 with POSIX threads
# and its zlib, GoogleTest's sources, Wine to run it on Xvfb (xwd and Pillow read its window),
# NSIS and zip for the packages. tools/windows/build-deps.sh builds the rest.
windows=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest dpkg-dev
         wine wine64 xvfb xdotool x11-apps python3 python3-pil python3-numpy nsis zip unzip)
withTests=1
for option in "$@"; do
  case "$option" in
    --no-tests) withTests=0 ;;
    # CI-only work: fuzzing with clang's libFuzzer, the package, node for the test of the
    # browser build's development server (ctest skips it where node is missing), PostgreSQL's
    # server for the score board's tests (tools/postgres_cluster.sh), and ccache, which keeps
    # CI's objects between runs.
    --ci) packages+=(clang libclang-rt-14-dev nodejs postgresql ccache "${packaging[@]}") ;;
    --package) packages+=("${packaging[@]}") ;;
    # make lint and make format: the C++ layout and checks, shell scripts and the tools' Python.
    --lint) packages+=(clang-format clang-tidy shellcheck python3-pyflakes) ;;
    # make mutate rebuilds once a mutant: Ninja and lld make that about three times quicker.
    --mutate) packages+=(ninja-build lld python3) ;;
    # The content generator, run with Debian's /usr/bin/python3: Pillow, numpy and the lame MP3
    # encoder (the font it copies and measures with comes with fonts-vlgothic above).
    --assets) packages+=(python3 python3-pil python3-numpy lame) ;;
    --web)
      packages+=("${web[@]}")
      # Debian's nodejs comes without npm; other builds of node bring their own.
      command -v npm >/dev/null 2>&1 || packages+=(npm)
      ;;
    --windows) packages+=("${windows[@]}") ;;
    *) echo "usage: $0 [--ci] [--package] [--lint] [--assets] [--mutate] [--web] [--windows] [--no-tests]" >&2; exit 2 ;;
  esac
done
if [ "$withTests" = 1 ]; then
  packages+=("${tests[@]}")
else
  optional=()
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
missingOptional=()
for p in "${optional[@]}"; do
  installed "$p" || missingOptional+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missingOptional[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if [ ${#missing[@]} -eq 0 ]; then
    echo "The real-window checks will be skipped; to run them: sudo apt-get install -y ${missingOptional[*]}" >&2
    exit 0
  fi
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]} ${missingOptional[*]}" >&2
  exit 1
fi
missing+=("${missingOptional[@]}")
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
