#!/bin/sh
# Builds and starts the program; arguments go to the program (e.g. DEUTSCH).
set -e
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/src/torvik "$@"
