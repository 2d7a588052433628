#!/usr/bin/env bash
# Configures (once) and builds the tree into build/ with Ninja. Extra arguments go to ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MIRAV_BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${MIRAV_CMAKE_ARGS:-}
fi
cmake --build "$build" -- "$@"
