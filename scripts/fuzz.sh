#!/bin/sh
# Fuzzes the targets of the sanitizer build (build-asan/fuzz, made by
# ./scripts/build.sh --sanitize) with a fixed seed, starting from each one's
# seed corpus in fuzz/corpus, as many targets at a time as there are cores.
# Without arguments each target tries the number of inputs fuzz/runs.txt
# gives it, so that two runs try the same inputs; with a number of seconds
# each named target (default: all) fuzzes that long. What the run finds is
# kept out of the tree: a failing input is copied to build-asan/fuzz-findings/.
#
#   ./scripts/fuzz.sh [seconds per target [target ...]]
#
# Fails when any target fails.
set -e
cd "$(dirname "$0")/.."
bin=build-asan/fuzz
found=build-asan/fuzz-findings
export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0 as for the tests (see cmake/Marvolen.cmake).
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One target: fuzz_one <work folder> <target> [seconds]; the result goes to
# <work folder>/<target>.result, the fuzzer's output to <target>.log.
if [ "$1" = "--one" ]; then
    work=$2 t=$3 secs=$4
    mkdir -p "$work/$t"
    if [ -n "$secs" ]; then
        bound="-max_total_time=$secs"
    else
        runs=$(awk -v t="$t" '$1 == t { print $2 }' fuzz/runs.txt)
        # A guard for a very slow machine; the count ends the run.
        bound="-runs=${runs:-1000} -max_total_time=300"
    fi
    start=$(date +%s)
    if "$bin/fuzz_$t" -seed=1 $bound -timeout=20 -rss_limit_mb=3072 \
            -artifact_prefix="$work/$t-" "$work/$t" "fuzz/corpus/$t" >"$work/$t.log" 2>&1; then
        echo "fuzz_$t: $(grep -o 'Done [0-9]* runs' "$work/$t.log" | tail -1) in $(($(date +%s) - start)) s, nothing found" \
            >"$work/$t.result"
    else
        echo "FAILED" >"$work/$t.result"
    fi
    exit 0
fi

secs=$1
[ $# -gt 0 ] && shift
targets="$*"
[ -z "$targets" ] && targets=$(ls fuzz/corpus)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
jobs=$(nproc 2>/dev/null || echo 2)
for t in $targets; do echo "$t"; done | xargs -P "$jobs" -I{} "$0" --one "$work" {} "$secs"
status=0
for t in $targets; do
    if [ "$(cat "$work/$t.result" 2>/dev/null)" = "FAILED" ] || [ ! -f "$work/$t.result" ]; then
        status=1
        mkdir -p "$found"
        for a in "$work/$t-"*; do
            [ -f "$a" ] && cp "$a" "$found/" && echo "fuzz_$t: failing input kept as $found/$(basename "$a")"
        done
        echo "fuzz_$t FAILED:"
        grep -v '^#\|^INFO\|^MS:\|^base64\|^Base64\|^0x' "$work/$t.log" 2>/dev/null | tail -40
    else
        cat "$work/$t.result"
    fi
done
exit $status
