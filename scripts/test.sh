#!/bin/sh
# Builds and runs every test (add --sanitize for the ASan/UBSan build).
set -e
cd "$(dirname "$0")/.."
./scripts/build.sh "$@"
dir=build
[ "$1" = "--sanitize" ] && dir=build-asan
jobs=$(nproc 2>/dev/null || echo 2)
QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$jobs"
