#!/usr/bin/env bash
# Installs what is needed, builds Kalvo and runs the whole test suite:
# every test on SQLite, the database tests again on a throwaway PostgreSQL
# server, the suite once more under Brazilian conditions (pt_BR, São Paulo),
# each test binary run whole and shuffled, and (KALVO_SANITIZE_PASS=1) each binary
# whole once more built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# The build and the test server need a few gigabytes; say what there is.
df -h . "${TMPDIR:-/tmp}" | sed 's/^/disk: /'
BUILD=${KALVO_BUILD_DIR:-build}
SANITIZE_BUILD=${KALVO_SANITIZE_BUILD_DIR:-$BUILD-sanitize}
# KALVO_SANITIZE_PASS=1: the sanitizer pass too (a second build and run; see below).
SANITIZE=${KALVO_SANITIZE_PASS:-0}
JOBS=$(nproc)
# Time of each step, for the log.
T0=$(date +%s)
step() { echo "== $1 ($(( $(date +%s) - T0 ))s since the start)"; }

# A CI machine builds once from a clean clone: the object files (two thirds of
# the build's space) are not needed to run the tests.
drop_objects() {
  if [ "${CI:-}" = true ]; then
    find "$1" -name '*.o' -delete
  fi
}

step "build"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVO_SANITIZE=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS"
drop_objects "$BUILD"

# The sanitizer pass (its build, then its binaries run whole) goes on beside the test passes below, at a lower
# priority: those passes mostly wait (timeouts, loopback peers), so it takes the idle processors without slowing the
# tests' own clocks much. It runs in a process group of its own, stopped if this script ends first.
if [ "$SANITIZE" = 1 ]; then
  step "sanitizer pass, beside the tests"
  SANITIZE_LOG=$(mktemp "${TMPDIR:-/tmp}/kalvo-sanitize.XXXXXX")
  SANITIZE_BUILD_LOG=$(mktemp "${TMPDIR:-/tmp}/kalvo-sanitize-build.XXXXXX")
  setsid bash scripts/sanitize-pass.sh "$SANITIZE_BUILD" "$JOBS" "$SANITIZE_BUILD_LOG" >"$SANITIZE_LOG" 2>&1 &
  SANITIZE_PID=$!
  trap 'kill -- -"$SANITIZE_PID" 2>/dev/null || true; rm -f "$SANITIZE_LOG" "$SANITIZE_BUILD_LOG"' EXIT
fi

# First pass: C locale and UTC; SQLite and PostgreSQL.
step "ctest, C locale, SQLite and PostgreSQL"
env LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC \
  bash scripts/with-postgres.sh ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 600

# Second pass: Brazilian locale and time zone, SQLite only.
step "ctest, Brazilian locale, SQLite"
env LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 TZ=America/Sao_Paulo \
  ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 600 -LE postgres

# Third pass: each test binary whole, in one process, shuffled.
step "each test binary whole"
env LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC bash scripts/run-whole.sh "$BUILD" "$JOBS"
if [ "$SANITIZE" != 1 ]; then
  step "done"
  exit 0
fi

# The sanitizer pass's end: its log (the build's time, then one line per binary and the report of each that failed).
step "waiting for the sanitizer pass"
SANITIZE_RC=0
wait "$SANITIZE_PID" || SANITIZE_RC=$?
cat "$SANITIZE_LOG"
if [ "$SANITIZE_RC" -ne 0 ]; then
  step "sanitizer pass failed (exit $SANITIZE_RC)"
  exit 1
fi
step "done"
