#!/usr/bin/env bash
# The golden replays run by another build's tornelle-replay (WebAssembly under node, Windows under
# Wine): each trace must equal the recorded one byte for byte, from the content's folder and from
# its archive, and the won game must leave the same score file as the Linux build does.
#   tests/check_replays.sh "REPLAY COMMAND" LINUX_BUILD
# e.g. "node --no-experimental-fetch build-web/tornelle-replay.js" or "wine build-windows/tornelle-replay.exe".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: check_replays.sh \"REPLAY COMMAND\" LINUX_BUILD"
tool=${1:?$usage}
desktop=$(cd "${2:?$usage}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A small game as the desktop tests lay it out: the replay fixture's tables and the system font.
prepare() {
  mkdir -p "$1/file/font"
  cp -r "$root/tests/fixtures/replay/file/." "$1/file/"
  cp /usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf "$1/file/font/font.ttf"
}

# replay TOOL DIR NAME: runs a golden replay with a replay tool in a game folder.
replay() {
  local tool=$1 dir=$2 name=$3 seed press frames
  seed=$(awk '$1 == "seed" {print $2}' "$root/tests/replays/$name.replay")
  press=$(awk '$1 == "press" {print $2}' "$root/tests/replays/$name.replay")
  frames=$(awk '$1 == "frames" {print $2}' "$root/tests/replays/$name.replay")
  # The fixture has no pictures or sounds: what the game says of them goes to a log.
  $tool --dir "$dir" --seed "$seed" --press "$press" --frames "$frames" --trace "$dir/trace.txt" 2>"$dir/stderr.txt" \
    || { cat "$dir/stderr.txt" >&2; return 1; }
}

failures=0
check() {
  local name=$1 how=$2 dir=$scratch/$1-$2
  prepare "$dir"
  if [ "$how" = archive ]; then
    # --force: the fixture has no pictures or sounds, which the content check counts as errors.
    "$desktop/tornelle-pack" --force "$dir/file" >/dev/null 2>&1
    rm -rf "$dir/file"
  fi
  if ! replay "$tool" "$dir" "$name"; then
    echo "FAIL $name ($how): $tool failed"
    failures=$((failures + 1))
  elif ! cmp -s "$dir/trace.txt" "$root/tests/replays/$name.trace"; then
    echo "FAIL $name ($how): the trace differs from tests/replays/$name.trace; first difference:"
    diff "$root/tests/replays/$name.trace" "$dir/trace.txt" | head -n 3
    failures=$((failures + 1))
  else
    echo "ok   $name ($how): $(wc -l <"$dir/trace.txt") frames as recorded"
  fi
}

for replayFile in "$root"/tests/replays/*.replay; do
  check "$(basename "$replayFile" .replay)" folder
done
check won_game archive

# The score file the won game leaves, against the desktop build's for the same game.
mkdir -p "$scratch/desktop"
prepare "$scratch/desktop"
replay "$desktop/tornelle-replay" "$scratch/desktop" won_game
if cmp -s "$scratch/desktop/score.dat" "$scratch/won_game-folder/score.dat"; then
  echo "ok   won_game: score.dat as the Linux build writes it"
else
  echo "FAIL won_game: score.dat differs from the Linux build's"
  failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
  echo "check_replays: $failures failed"
  exit 1
fi
echo "check_replays: all passed"
