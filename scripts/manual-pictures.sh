#!/usr/bin/env bash
# Draws the user manual's pictures (docs/manual/img) again from the real windows, with a built tree:
#   bash scripts/manual-pictures.sh [BUILD]
# A test run draws them into BUILD/manual/img only; this is the one road that changes the manual's copies. Ends 1
# when a window fails to open or a picture a page of the manual shows was not drawn.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
IMG=$PWD/docs/manual/img
env KALVO_MANUAL_IMG_DIR="$IMG" "$BUILD/bin/launcher_path_tests" --gtest_filter='DbManualTelasTest.*'
missing=0
for name in $(grep -oh 'img/[A-Za-z0-9_-]*\.png' docs/manual/*.md | sort -u); do
  if [ ! -f "docs/manual/$name" ]; then
    echo "not drawn: docs/manual/$name" >&2
    missing=1
  fi
done
exit "$missing"
