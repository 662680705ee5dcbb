#!/usr/bin/env bash
# make windows-test: the Windows build proven under Wine, headless on Xvfb. The programs' kind
# (GUI or console), the game's icon, version and application manifest; the unit tests of the
# portable parts and of what differs on Windows; the golden replays byte for byte; the score file
# (two games at once, a read-only file, folders named in Japanese); where the player's files go
# (%APPDATA%\Tornelle, or beside a portable copy); the checker and the packer; the real window's
# frames against the Linux build's, on the software renderer and on the one players get, through
# full screen, a resize and a minimise, and the notice of scores not saved; the game and a real score
# board through WinHTTP (a run watched by its address, bad addresses, a game sent, an exit with a
# request under way); a start-up failure's message box; the zip and the installer when made.
# Prints figures as "name: value unit" lines.
#   tests/windows/windows_test.sh WINDOWS_BUILD LINUX_BUILD
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
usage="usage: windows_test.sh WINDOWS_BUILD LINUX_BUILD"
win=$(cd "${1:?$usage}" && pwd)
linux=$(cd "${2:?$usage}" && pwd)
scratch=$(mktemp -d)

# Wine reads the arguments and the environment it passes on as UTF-8, writes no menu entries,
# and says nothing of its own.
export LC_ALL=C.UTF-8
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=" WINEPREFIX=$scratch/prefix
# The renderer is SDL's default, as a player's; the window's test adds a run on the software one.
export SDL_AUDIODRIVER=dummy
display=91
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
seconds_since() { awk -v from="$1" -v to="$(date +%s%N)" 'BEGIN { printf "%.2f", (to - from) / 1e9 }'; }

started=$(date +%s%N)
wineboot -i >/dev/null 2>&1
echo "wine_prefix_seconds: $(seconds_since "$started") s"

echo "== the programs"
# tornelle.exe is a GUI program (no console window beside the game) carrying the game's icon and
# its version; the tools are console programs.
subsystem() { x86_64-w64-mingw32-objdump -p "$win/$1" | awk '$1 == "Subsystem" {print $3, $4}'; }
version=$("$linux/tornelle" --version | awk '{print $2}')  # "tornelle 1.0.0": the desktop build's own
resources=$(x86_64-w64-mingw32-windres -i "$win/tornelle.exe" -O rc 2>/dev/null || true)
if [ "$(subsystem tornelle.exe)" = "(Windows GUI)" ]; then
  echo "ok   tornelle.exe is a GUI program"
else
  fail "tornelle.exe is not a GUI program: $(subsystem tornelle.exe)"
fi
for tool in tornelle-replay.exe tornelle-check.exe tornelle-pack.exe; do
  if [ "$(subsystem "$tool")" = "(Windows CUI)" ]; then
    echo "ok   $tool is a console program"
  else
    fail "$tool is not a console program: $(subsystem "$tool")"
  fi
done
if grep -q "RT_GROUP_ICON" <<<"$resources" && grep -q "VALUE \"FileVersion\", \"$version\"" <<<"$resources"; then
  echo "ok   tornelle.exe carries the game's icon and version $version"
else
  fail "tornelle.exe lacks the icon or the version $version in its resources"
fi

# The manifest Windows reads at start: per-monitor DPI awareness (v2), the supported versions, long
# paths, UTF-8 as the code page and no elevation.
x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc "$win/tornelle.exe" "$scratch/rsrc.bin"
if manifest_problems=$(python3 - "$scratch/rsrc.bin" <<'PY'
import re, sys
import xml.etree.ElementTree as tree
data = open(sys.argv[1], "rb").read()
found = re.search(rb"<assembly .*?</assembly>", data, re.S)
if not found:
    sys.exit("no manifest in the resources")
root = tree.fromstring(found.group(0))
def text(name):
    return [e.text.strip() for e in root.iter() if e.tag.endswith("}" + name)]
wanted = {
    "dpiAwareness": lambda v: v and v[0].startswith("PerMonitorV2"),
    "dpiAware": lambda v: v == ["true/pm"],
    "longPathAware": lambda v: v == ["true"],
    "activeCodePage": lambda v: v == ["UTF-8"],
}
problems = [f"{name} is {text(name)}" for name, good in wanted.items() if not good(text(name))]
levels = [e.get("level") for e in root.iter() if e.tag.endswith("}requestedExecutionLevel")]
if levels != ["asInvoker"]:
    problems.append(f"requestedExecutionLevel is {levels}")
systems = {e.get("Id") for e in root.iter() if e.tag.endswith("}supportedOS")}
if "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" not in systems or len(systems) != 5:
    problems.append(f"supportedOS lists {sorted(systems)}")
print("; ".join(problems))
sys.exit(1 if problems else 0)
PY
); then
  echo "ok   tornelle.exe's manifest: PerMonitorV2, Vista to 11, long paths, UTF-8, asInvoker"
else
  fail "tornelle.exe's manifest: $manifest_problems"
fi

echo "== unit tests"
mkdir -p "$scratch/tests"
if ! TORNELLE_TEST_TMPDIR="$scratch/tests" wine "$win/tornelle_tests.exe" --gtest_brief=1 >"$scratch/tests.log" 2>&1; then
  cat "$scratch/tests.log"
  fail "the unit tests under Wine"
else
  echo "ok   $(grep -E '^\[  PASSED  \]' "$scratch/tests.log")"
fi

echo "== golden replays"
"$root/tests/check_replays.sh" "wine $win/tornelle-replay.exe" "$linux" || failures=$((failures + 1))

echo "== the score file"
replay_field() { awk -v k="$1" '$1 == k {print $2}' "$root/tests/replays/won_game.replay"; }
# A small game laid out as the Linux tests lay it out, in a folder with Japanese and accented names.
game=$scratch/料理/Ünïcode
mkdir -p "$game/file/font"
cp -r "$root/tests/fixtures/replay/file/." "$game/file/"
cp /usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf "$game/file/font/font.ttf"
# won TOOL DIR TRACE: the won game played by a replay tool in a game folder.
won_with() {
  $1 --dir "$2" --seed "$(replay_field seed)" --press "$(replay_field press)" \
    --frames "$(replay_field frames)" --trace "$3" 2>"$3.err"
}
won() { won_with "wine $win/tornelle-replay.exe" "$game" "$1"; }
scores() { od -An -v -t d4 "$1" | tr -s ' ' '\n' | grep -v '^$' | tr '\n' ' '; }
# What two won games one after the other leave on Linux: both scores in the table.
mkdir -p "$scratch/linux-game"
cp -r "$game/file" "$scratch/linux-game/"
won_with "$linux/tornelle-replay" "$scratch/linux-game" "$scratch/linux1.trace"
won_with "$linux/tornelle-replay" "$scratch/linux-game" "$scratch/linux2.trace"
both=$(scores "$scratch/linux-game/score.dat")
won "$scratch/first.trace" & first=$!
won "$scratch/second.trace" & second=$!
wait "$first" || fail "the first of two won games at once did not end well"
wait "$second" || fail "the second of two won games at once did not end well"
if cmp -s "$scratch/first.trace" "$root/tests/replays/won_game.trace" \
   && cmp -s "$scratch/second.trace" "$root/tests/replays/won_game.trace"; then
  echo "ok   a game in a folder named 料理/Ünïcode plays as recorded"
else
  fail "the won game in 料理/Ünïcode differs from its recorded trace"
fi
if [ -f "$game/score.dat" ] && [ "$(scores "$game/score.dat")" = "$both" ]; then
  echo "ok   two won games at once keep both scores: $both"
else
  fail "two won games at once: the table is $(scores "$game/score.dat" 2>/dev/null), not $both as one after the other"
fi
before=$(od -An -tx1 "$game/score.dat")
chmod a-w "$game/score.dat"
won "$scratch/third.trace" || fail "the won game beside a read-only score.dat did not end well"
if [ "$(od -An -tx1 "$game/score.dat")" = "$before" ] && grep -q "is read-only" "$scratch/third.trace.err"; then
  echo "ok   a read-only score.dat is left as it was, and the player is told"
else
  fail "a read-only score.dat was changed, or nothing was said: $(cat "$scratch/third.trace.err")"
fi
chmod u+w "$game/score.dat"

# The game itself takes a Unicode folder from its command line and finds the content there.
if (cd "$scratch" && wine "$win/tornelle.exe" --data "$game" --help 2>&1) | grep -q "content   .*料理/Ünïcode"; then
  echo "ok   tornelle.exe --data 料理/Ünïcode finds the content there"
else
  fail "tornelle.exe --data 料理/Ünïcode does not find the content"
fi

echo "== where the player's files go"
# Started from its own folder (a double-click) or elsewhere, the game keeps the scores, settings and
# replays in %APPDATA%\Tornelle; with portable.txt beside it, beside itself.
player=$scratch/player
mkdir -p "$player/program" "$player/elsewhere"
cp "$win/tornelle.exe" "$win"/*.dll "$win/file.dat" "$player/program/"
places() { (cd "$1" && wine "$player/program/tornelle.exe" --help 2>/dev/null | tr -d '\r' | awk '$1 == "scores" || $1 == "settings" || $1 == "replays" {print $2}'); }
# --help names them as Windows paths with '/' between names: C:/users/... and Z:/tmp/... for here.
appdata_unix=$(wine cmd /c 'echo %APPDATA%' | tr -d '\r' | tr '\\' '/')
for where in program elsewhere; do
  said=$(places "$player/$where" | tr '\n' ' ')
  if [ "$said" = "$appdata_unix/Tornelle/score.dat $appdata_unix/Tornelle/settings.ini $appdata_unix/Tornelle/replays " ]; then
    echo "ok   started in its $where folder, the game keeps the player's files in %APPDATA%\\Tornelle"
  else
    fail "started in its $where folder, the game keeps the player's files in: $said"
  fi
done
touch "$player/program/portable.txt"
said=$(places "$player/elsewhere" | tr '\n' ' ')
if [ "$said" = "Z:$player/program/score.dat Z:$player/program/settings.ini Z:$player/program/replays " ]; then
  echo "ok   with portable.txt, the game keeps the player's files beside itself"
else
  fail "with portable.txt, the game keeps the player's files in: $said"
fi

echo "== the tools"
if (cd "$scratch" && wine "$win/tornelle-check.exe" "$root/file" 2>&1) | grep -q ": no problems"; then
  echo "ok   tornelle-check.exe finds no problem in the shipped content"
else
  fail "tornelle-check.exe does not pass the shipped content"
fi
mkdir -p "$scratch/料理/pack"
cp -r "$root/file" "$scratch/料理/pack/file"
if wine "$win/tornelle-pack.exe" "$scratch/料理/pack/file" >/dev/null 2>&1 \
   && cmp -s "$scratch/料理/pack/file.dat" "$win/file.dat"; then
  echo "ok   tornelle-pack.exe in 料理/ packs the file.dat the Linux build packs"
else
  fail "tornelle-pack.exe in 料理/ does not pack the Linux build's file.dat"
fi

echo "== the window"
"$root/tests/windows/window_frames.py" "$win" "$linux" "$scratch/window" || failures=$((failures + 1))

echo "== the score board"
# The Linux build's tornelle-scoreboard on loopback, verifying the Windows game's runs.
if [ -x "$linux/tornelle-scoreboard" ]; then
  "$root/tests/windows/board_exchange.py" "$win" "$linux" "$scratch/board" || failures=$((failures + 1))
else
  fail "no $linux/tornelle-scoreboard to talk to (make scoreboard builds it)"
fi

echo "== a start-up failure"
# The game without its content, started from an empty folder: the player is told in the system's
# message box (the text also on standard error), and the game ends once the box is closed.
bare=$scratch/bare
mkdir -p "$bare/program" "$bare/here"
cp "$win/tornelle.exe" "$win"/*.dll "$bare/program/"
(cd "$bare/here" && { wine "$bare/program/tornelle.exe" >/dev/null 2>"$bare/stderr" && echo 0 || echo $?; } >"$bare/status") &
box=""
for _ in $(seq 1 200); do
  # The box is the window titled Tornelle that is not the game's own 640x480 one.
  for window in $(xdotool search --onlyvisible --name '^Tornelle$' 2>/dev/null || true); do
    xdotool getwindowgeometry "$window" 2>/dev/null | grep -q "Geometry: 640x480" || box=$window
  done
  [ -n "$box" ] && break
  sleep 0.1
done
if [ -z "$box" ]; then
  fail "no message box told the player of the missing content: $(cat "$bare/stderr")"
  wineserver -k 2>/dev/null || true
else
  # Its one button, OK, sits in the middle of its bottom edge; clicked again while a box that has
  # just appeared does not yet take clicks.
  size=$(xdotool getwindowgeometry "$box" | sed -n 's/ *Geometry: //p')
  for _ in $(seq 1 20); do
    xdotool mousemove --window "$box" $((${size%x*} / 2)) $((${size#*x} - 16)) click 1 2>/dev/null || true
    for _ in $(seq 1 10); do [ -s "$bare/status" ] && break 2; sleep 0.1; done
  done
  # In a player's words, with Windows paths: the files are missing, reinstall; the details after.
  if [ "$(cat "$bare/status" 2>/dev/null)" = 255 ] \
     && grep -q "The game's files are missing: there is no file.dat beside tornelle.exe in [A-Z]:\\\\" "$bare/stderr" \
     && grep -q "^Reinstall Tornelle, or unpack the whole zip again" "$bare/stderr" \
     && grep -q "^Details: cannot load file\\\\font\\\\font.ttf; looked in [A-Z]:\\\\" "$bare/stderr" \
     && ! grep -q "/" "$bare/stderr"; then
    echo "ok   no content: a message box ($size) says so, and OK ends the game"
  else
    fail "no content: after the box the game ended with '$(cat "$bare/status" 2>/dev/null)', saying $(cat "$bare/stderr")"
    wineserver -k 2>/dev/null || true
  fi
fi

echo "== replay speed"
started=$(date +%s%N)
won "$scratch/timed.trace" || true
echo "windows_won_replay_under_wine: $(seconds_since "$started") s"
started=$(date +%s%N)
won_with "$linux/tornelle-replay" "$scratch/linux-game" "$scratch/linux.trace" || true
echo "linux_won_replay: $(seconds_since "$started") s"

zip=$(ls "$win"/package/tornelle-*-windows-x64.zip 2>/dev/null | head -n 1 || true)
if [ -n "$zip" ]; then
  echo "== the zip and the installer"
  "$root/tests/windows/package_test.sh" "$win" "$win/package" || failures=$((failures + 1))
else
  echo "(no packages in $win/package: make windows-package makes them)"
fi

if [ "$failures" -gt 0 ]; then
  echo "windows-test: $failures failed"
  exit 1
fi
echo "windows-test: all passed"
