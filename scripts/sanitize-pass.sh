#!/usr/bin/env bash
# The sanitizer pass: the suite built with AddressSanitizer and UndefinedBehaviorSanitizer, then each test binary of
# that build run whole once (shuffled, on SQLite). A memory error, a leak or undefined behaviour ends the binary with a
# report. Leaks are suppressed only for the system's and Qt's own libraries (scripts/sanitizer-leaks.supp gives the
# reason of each). scripts/test.sh starts it beside its test passes, at a lower priority.
# Usage: scripts/sanitize-pass.sh BUILD_DIR JOBS BUILD_LOG
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${1:?usage: scripts/sanitize-pass.sh BUILD_DIR JOBS BUILD_LOG}
JOBS=${2:?}
BUILD_LOG=${3:?}
T0=$(date +%s)

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVO_SANITIZE=ON >"$BUILD_LOG" 2>&1
if ! nice -n 10 cmake --build "$BUILD" -j "$JOBS" >>"$BUILD_LOG" 2>&1; then
  tail -n 100 "$BUILD_LOG"
  echo "sanitizer build failed after $(( $(date +%s) - T0 ))s"
  exit 1
fi
echo "sanitizer build done in $(( $(date +%s) - T0 ))s"
if [ "${CI:-}" = true ]; then
  find "$BUILD" -name '*.o' -delete
fi

# The binaries start as soon as their build ends, while the other passes may still run: a few at a time, so that the
# other passes' clocks are not disturbed much. A sanitized binary runs slower: it gets a longer limit.
env LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC \
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0:strict_init_order=1 \
  LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizer-leaks.supp:print_suppressions=0" \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  KALVO_WHOLE_TIMEOUT="${KALVO_SANITIZE_WHOLE_TIMEOUT:-4200}" \
  nice -n 5 bash scripts/run-whole.sh "$BUILD" "${KALVO_SANITIZE_JOBS:-4}"
