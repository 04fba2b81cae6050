#!/bin/sh
# Builds the program and the simulated unit, and starts the program; arguments go to the program (e.g. DEUTSCH).
set -e
cd "$(dirname "$0")/.."
./scripts/build.sh torvik sim_unit
exec ./build/src/torvik "$@"
