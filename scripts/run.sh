#!/usr/bin/env bash
# Installs what is needed, builds Kalvo and starts it on its embedded database
# (an SQLite file in the user's data folder, created on first start).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD=${KALVO_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
exec "$BUILD/bin/Kalvo" "$@"
