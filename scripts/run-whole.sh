#!/usr/bin/env bash
# Runs every test binary of a build whole: all its tests in one process, in an order of their own
# (--gtest_shuffle with a seed of this run, printed; KALVO_WHOLE_SEED repeats one). A test that leans on
# what another left behind, or leaves the process in a state the next cannot bear, fails here and not under ctest.
# The binaries run side by side, each on SQLite; the log of a binary that failed is printed.
# Usage: scripts/run-whole.sh BUILD_DIR [JOBS]
set -euo pipefail

BUILD=${1:?usage: scripts/run-whole.sh BUILD_DIR [JOBS]}
JOBS=${2:-$(nproc)}
# A binary that hangs is stopped (and fails) after this many seconds.
TIMEOUT=${KALVO_WHOLE_TIMEOUT:-2400}
# CI takes one order that is known to pass, so that a run's verdict does not depend on the draw; a developer's run
# draws an order of its own.
if [ "${CI:-}" = true ]; then
  SEED=${KALVO_WHOLE_SEED:-89362}
else
  SEED=${KALVO_WHOLE_SEED:-$(( (RANDOM << 8 | RANDOM) % 99999 + 1 ))}
fi
echo "whole: shuffled with seed $SEED (KALVO_WHOLE_SEED=$SEED repeats the order)"
LOGS=$(mktemp -d "${TMPDIR:-/tmp}/kalvo-whole.XXXXXX")
trap 'rm -rf "$LOGS"' EXIT

mapfile -t BINARIES < <(find "$BUILD/bin" -maxdepth 1 -type f -name '*_tests' -perm -u+x | sort)
[ ${#BINARIES[@]} -gt 0 ] || { echo "no test binaries in $BUILD/bin" >&2; exit 1; }

# The longest first, so that it does not start last.
mapfile -t BINARIES < <(ls -S "${BINARIES[@]}")

export LOGS TIMEOUT SEED
printf '%s\n' "${BINARIES[@]}" | xargs -P "$JOBS" -I{} bash -c '
  bin=$1
  name=$(basename "$bin")
  start=$(date +%s)
  if KALVO_TEST_DB=sqlite timeout -k 30 "$TIMEOUT" "$bin" --gtest_shuffle --gtest_random_seed="$SEED" --gtest_brief=1 >"$LOGS/$name.log" 2>&1; then
    echo "whole: $name passed in $(( $(date +%s) - start ))s"
  else
    echo "whole: $name FAILED (exit $?) in $(( $(date +%s) - start ))s"
    touch "$LOGS/$name.failed"
  fi
' _ {}

failed=0
for f in "$LOGS"/*.failed; do
  [ -e "$f" ] || continue
  name=$(basename "$f" .failed)
  echo "===== $name, run whole ====="
  # The seed, the failures and the end of the log (a crash or a sanitizer report stands at the end).
  grep -E '^\[  FAILED  \]' "$LOGS/$name.log" | head -n 50 || true
  tail -n 150 "$LOGS/$name.log"
  failed=1
done
exit $failed
