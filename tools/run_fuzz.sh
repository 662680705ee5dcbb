#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzz build (make fuzz) for a bounded time each, starting
# from its target's committed corpus fuzz/corpus/<target>/; new inputs go to a working corpus
# in the build folder, failing ones to <build>/crashes/<target>/.
# Usage: tools/run_fuzz.sh [BUILD_DIR [SECONDS]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-fuzz}
seconds=${2:-30}

# Every input is written to a temporary file; memory-backed storage runs several times faster.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

shopt -s nullglob
programs=("$build"/fuzz/*_fuzz)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no fuzz programs in $build/fuzz: build with -DTORNELLE_FUZZ=ON first" >&2
  exit 1
fi

status=0
for program in "${programs[@]}"; do
  target=$(basename "$program" _fuzz)
  work="$build/corpus/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$work" "$crashes"
  options=(-max_total_time="$seconds" -max_len=8192 -rss_limit_mb=1024 -malloc_limit_mb=64 -timeout=10
           -print_final_stats=1 -artifact_prefix="$crashes/")
  if [ -f "$root/fuzz/$target.dict" ]; then options+=(-dict="$root/fuzz/$target.dict"); fi
  # A picture within the bounds may decode to 64 MiB of pixels, plus the decoder's own rows.
  if [ "$target" = picture ]; then options+=(-malloc_limit_mb=256 -rss_limit_mb=2048); fi
  echo "== fuzzing $target for $seconds s"
  if ! "$program" "${options[@]}" "$work" "$root/fuzz/corpus/$target"; then
    echo "== $target FAILED: the input is in $crashes/; once mended, commit it to fuzz/corpus/$target/" >&2
    status=1
  fi
done
exit $status
