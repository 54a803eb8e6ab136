#!/usr/bin/env bash
# Builds and runs every test: the normal suite (with the real-display checks under Xvfb and on
# a headless sway), the Debian package and the checks of what it holds, the
# AddressSanitizer+UBSan suite, the ThreadSanitizer suite and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

step() { printf '\n=== %s ===\n' "$*"; }

step "debug build and tests"
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug -j "$jobs"

step "Debian package"
# Built once here rather than in the debug suite: it is a whole second build of the game.
"$root/scripts/package.sh"
bash "$root/tests/install/package_contents.sh" "$root"/build/package/talvane_*_amd64.deb \
  "$root/build/debug/tests/xvfb_SettingsProgram"

step "address and undefined-behaviour sanitizers"
cmake --preset asan >/dev/null
cmake --build --preset asan
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --preset asan -j "$jobs" -LE '^(xvfb|wayland)$'

step "thread sanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan
TSAN_OPTIONS="suppressions=$root/tests/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1" \
  ctest --preset tsan -j "$jobs" -LE '^(xvfb|wayland)$'

step "fuzzing"
"$root/scripts/fuzz.sh" 60

printf '\nAll tests passed.\n'
