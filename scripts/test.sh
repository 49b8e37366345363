#!/usr/bin/env bash
# Installs what is needed, builds Kalvo and runs the whole test suite:
# every test on SQLite, the database tests again on a throwaway PostgreSQL
# server, and the suite once more under Brazilian conditions (pt_BR, São Paulo).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# The build and the test server need a few gigabytes; say what there is.
df -h . "${TMPDIR:-/tmp}" | sed 's/^/disk: /'
BUILD=${KALVO_BUILD_DIR:-build}
JOBS=$(nproc)

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$JOBS"
# A CI machine builds once from a clean clone: the object files (two thirds of
# the build's space) are not needed to run the tests.
if [ "${CI:-}" = true ]; then
  find "$BUILD" -name '*.o' -delete
fi

# First pass: C locale and UTC; SQLite and PostgreSQL.
env LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC \
  bash scripts/with-postgres.sh ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 600

# Second pass: Brazilian locale and time zone, SQLite only.
env LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 TZ=America/Sao_Paulo \
  ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 600 -LE postgres
