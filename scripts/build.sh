#!/bin/sh
# Configures and builds into build/ (or build-asan/ with --sanitize).
set -e
cd "$(dirname "$0")/.."
"./scripts/setup-debian.sh"
dir=build
opts=""
if [ "$1" = "--sanitize" ]; then
    dir=build-asan
    opts="-DMARV_SANITIZE=ON -DMARV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" -G Ninja $opts >/dev/null
cmake --build "$dir" -j "$jobs"
