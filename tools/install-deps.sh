#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tornelle need; --ci adds what CI
# fuzzes with, --assets what the content generator (tools/assets/make_all.py) needs.
# As root it runs apt-get for whatever is missing; otherwise it prints the exact command and stops.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libfontconfig-dev fonts-vlgothic
  libphysfs-dev libzip-dev zlib1g-dev
  libgtest-dev libbenchmark-dev
)
for option in "$@"; do
  case "$option" in
    # CI-only work: fuzzing with clang's libFuzzer.
    --ci) packages+=(clang libclang-rt-14-dev) ;;
    # The content generator, run with Debian's /usr/bin/python3: Pillow, numpy and the lame MP3
    # encoder (the font it copies and measures with comes with fonts-vlgothic above).
    --assets) packages+=(python3 python3-pil python3-numpy lame) ;;
    *) echo "usage: $0 [--ci] [--assets]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
