#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (seconds, default 60)
# on its committed corpus. Any crash, leak or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
shopt -s nullglob
for fuzzer in build/fuzz/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus=tests/fuzz/corpus/${name#fuzz_}
  mkdir -p "$corpus"
  work=$(mktemp -d)
  echo "fuzzing $name for ${seconds}s"
  if ! TALVANE_DISPLAY=headless TALVANE_AUDIO=record HOME="$work" XDG_CONFIG_HOME="$work" \
      "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$work/" "$work" "$corpus" >"$work/log" 2>&1; then
    # Enough to reproduce it from the CI log alone: the report and the input itself.
    grep -v '^#' "$work/log" | tail -n 40
    for input in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
      [ -f "$input" ] || continue
      echo "input $(basename "$input"), $(stat -c %s "$input") bytes:"
      head -c 4096 "$input" | od -A x -t x1z -v
    done
    rm -rf "$work"
    exit 1
  fi
  tail -n 1 "$work/log"
  rm -rf "$work"
done
