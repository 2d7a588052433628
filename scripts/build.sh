#!/usr/bin/env bash
# Configures (once) and builds the tree into build/ with Ninja. Extra arguments go to ninja.
# MIRAV_CMAKE_ARGS are cache settings for cmake, applied to a new tree or to an existing one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MIRAV_BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${MIRAV_CMAKE_ARGS:-}
elif [ -n "${MIRAV_CMAKE_ARGS:-}" ]; then
  cmake -S . -B "$build" ${MIRAV_CMAKE_ARGS} > /dev/null
fi
cmake --build "$build" -- "$@"
