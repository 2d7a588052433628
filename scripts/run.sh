#!/usr/bin/env bash
# Builds what is missing and runs the game. With a display ($DISPLAY or $WAYLAND_DISPLAY) it opens
# the window; without one it plays a short drive file headless and writes a screenshot of the
# first screen. Extra arguments go to the program (see `build/src/main/mirav --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MIRAV_BUILD_DIR:-build}
scripts/build.sh mirav mirav_content >/dev/null
program="$build/src/main/mirav"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

out=${MIRAV_RUN_DIR:-$build/run}
mkdir -p "$out"
echo "No display: running headless with scripts/first-screen.drive"
status=0
"$program" --headless --drive scripts/first-screen.drive --screenshot "$out/first-screen.png" \
  --log "$out/mirav.log" "$@" 2>"$out/stderr.log" || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 20 "$out/stderr.log" >&2
  echo "mirav stopped with status $status (log: $out/mirav.log)" >&2
  exit "$status"
fi
echo "Log: $out/mirav.log"
