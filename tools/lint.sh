#!/usr/bin/env bash
# The project's gates, each failing on any finding: the C++ layout (clang-format, .clang-format),
# the C++ checks (clang-tidy, .clang-tidy, on the sources of a build folder's compile commands),
# the shell scripts (shellcheck) and the tools' Python (pyflakes).
#   tools/lint.sh BUILD_DIR      (make lint: the build folder configured with compile commands)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
build=${1:?usage: tools/lint.sh BUILD_DIR}
status=0
fail() { echo "lint: $1" >&2; status=1; }

mapfile -t cpp < <(git ls-files '*.cpp' '*.h')
echo "== clang-format: ${#cpp[@]} files =="
clang-format --dry-run --Werror "${cpp[@]}" || fail "the layout differs from .clang-format (make format mends it)"

# The sources this build compiles (the browser's and Windows' own are another build's).
mapfile -t units < <(/usr/bin/python3 -c '
import json, os, sys
root = os.getcwd()
for entry in json.load(open(sys.argv[1])):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if not path.startswith(("build", "..")): print(path)' "$build/compile_commands.json" | sort -u)
echo "== clang-tidy: ${#units[@]} files =="
printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null \
  | grep -E "(warning|error):" && fail "clang-tidy found the above"

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
echo "== shellcheck: ${#scripts[@]} scripts =="
shellcheck -x -P SCRIPTDIR -S warning "${scripts[@]}" || fail "shellcheck found the above"

mapfile -t python < <(git ls-files '*.py')
echo "== pyflakes: ${#python[@]} files =="
/usr/bin/python3 -m pyflakes "${python[@]}" || fail "pyflakes found the above"
exit $status
