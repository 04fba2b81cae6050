#!/bin/sh
# Fuzzes the targets of the sanitizer build (build-asan/fuzz, made by
# ./scripts/build.sh --sanitize), each for a bounded time with a fixed seed,
# starting from its seed corpus in fuzz/corpus. What the run finds is kept
# out of the tree: a failing input is copied to build-asan/fuzz-findings/.
#
#   ./scripts/fuzz.sh [seconds per target, default 30] [target ...]
#
# Fails when any target fails.
set -e
cd "$(dirname "$0")/.."
secs=${1:-30}
[ $# -gt 0 ] && shift
targets="$*"
[ -z "$targets" ] && targets=$(ls fuzz/corpus)
bin=build-asan/fuzz
found=build-asan/fuzz-findings
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in $targets; do
    mkdir -p "$work/$t"
    if "$bin/fuzz_$t" -seed=1 -max_total_time="$secs" -timeout=20 -rss_limit_mb=3072 \
            -artifact_prefix="$work/$t-" "$work/$t" "fuzz/corpus/$t" >"$work/$t.log" 2>&1; then
        echo "fuzz_$t: $(grep -o 'Done [0-9]* runs' "$work/$t.log" | tail -1) in $secs s, nothing found"
    else
        status=1
        mkdir -p "$found"
        for a in "$work/$t-"*; do
            [ -f "$a" ] && cp "$a" "$found/" && echo "fuzz_$t: failing input kept as $found/$(basename "$a")"
        done
        echo "fuzz_$t FAILED:"
        grep -v '^#\|^INFO\|^MS:\|^base64' "$work/$t.log" | tail -40
    fi
done
exit $status
