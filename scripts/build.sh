#!/bin/sh
# Configures and builds into build/ (GCC, Release), or with --sanitize into
# build-asan/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer, with
# the fuzz targets of fuzz/; there each test executable runs as four
# processes, a quarter of its tests each, as starting a process costs more
# than most tests). Further arguments name the only targets to build (the
# run command builds just the program and the simulated unit).
set -e
cd "$(dirname "$0")/.."
sanitize=
[ "$1" = "--sanitize" ] && { sanitize=--sanitize; shift; }
"./scripts/setup-debian.sh" $sanitize
dir=build
opts="-DCMAKE_BUILD_TYPE=Release"
if [ -n "$sanitize" ]; then
    dir=build-asan
    opts="-DMARV_SANITIZE=ON -DMARV_FUZZ=ON -DMARV_BENCH=OFF -DMARV_TEST_SHARDS=4 -DCMAKE_BUILD_TYPE=Debug"
    opts="$opts -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++"
    # A folder configured for another compiler is made afresh.
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$dir/CMakeCache.txt"; then
        rm -rf "$dir"
    fi
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" -G Ninja $opts >/dev/null
targets=
for t in "$@"; do targets="$targets --target $t"; done
cmake --build "$dir" -j "$jobs" $targets
