#!/usr/bin/env bash
# Builds and runs every test: the normal suite (with the real-display checks under Xvfb and on
# a headless sway), the AddressSanitizer+UBSan suite, the ThreadSanitizer suite and a bounded
# fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

step() { printf '\n=== %s ===\n' "$*"; }

step "debug build and tests"
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug -j "$jobs"

step "address and undefined-behaviour sanitizers"
cmake --preset asan >/dev/null
cmake --build --preset asan
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --preset asan -j "$jobs" -LE 'xvfb|wayland'

step "thread sanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan
TSAN_OPTIONS="suppressions=$root/tests/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1" \
  ctest --preset tsan -j "$jobs" -LE 'xvfb|wayland'

step "fuzzing"
"$root/scripts/fuzz.sh" 60

printf '\nAll tests passed.\n'
