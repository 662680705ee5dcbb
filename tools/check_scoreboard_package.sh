#!/usr/bin/env bash
# Checks the score board's Debian package (make scoreboard-package): its control fields and files,
# lintian finding no error, and the program unpacked into a scratch root serving from there (the
# game's package unpacked beside it for the content) until SIGTERM ends it with status 0.
# Usage: tools/check_scoreboard_package.sh SCOREBOARD_DEB GAME_DEB
set -euo pipefail
deb=${1:?usage: tools/check_scoreboard_package.sh SCOREBOARD_DEB GAME_DEB}
game=${2:?usage: tools/check_scoreboard_package.sh SCOREBOARD_DEB GAME_DEB}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tornelle-scoreboard-check-XXXXXX")
pid=
cleanup() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "check_scoreboard_package: $*" >&2; exit 1; }

# Listed into files first: a grep that stops reading early would fail dpkg-deb's pipe.
dpkg-deb -f "$deb" Depends >"$scratch/depends"
grep -q 'tornelle (= ' "$scratch/depends" || fail "the package does not depend on the game's"
dpkg-deb -c "$deb" >"$scratch/contents"
for file in ./usr/bin/tornelle-scoreboard ./lib/systemd/system/tornelle-scoreboard.service \
            ./etc/default/tornelle-scoreboard ./usr/share/doc/tornelle-scoreboard/copyright; do
  grep -q " $file\$" "$scratch/contents" || fail "the package lacks $file"
done
for script in postinst prerm postrm; do
  dpkg-deb -I "$deb" "$script" >/dev/null || fail "the package lacks its $script"
done
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fail "lintian found errors in $deb"
fi

dpkg-deb -x "$deb" "$scratch/root"
dpkg-deb -x "$game" "$scratch/root"
program=$scratch/root/usr/bin/tornelle-scoreboard
content=$(dirname "$(find "$scratch/root" -name file.dat -print -quit)")
[ -n "$content" ] || fail "the game's package holds no file.dat"
"$program" --help | grep -q -- '--database' || fail "--help does not list the options"
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
(cd / && exec "$program" --data "$scratch/board" --content "$content" --port "$port") 2>"$scratch/log" &
pid=$!
answered=
for _ in $(seq 100); do
  if body=$(/usr/bin/python3 -c "import urllib.request; print(urllib.request.urlopen('http://127.0.0.1:$port/api/daily').read().decode())" 2>/dev/null); then
    answered=$body
    break
  fi
  sleep 0.1
done
[ -n "$answered" ] || fail "the unpacked server did not answer: $(cat "$scratch/log")"
echo "$answered" | grep -q '"seed"' || fail "/api/daily answered $answered"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "SIGTERM ended the server with status $status: $(cat "$scratch/log")"
[ -f "$scratch/board/board.sqlite3" ] || fail "the server made no board"
echo "check_scoreboard_package: $deb installs, serves from its unpacked root and stops cleanly"
