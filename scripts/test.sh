#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test group; runs each fuzz target
# briefly (scripts/fuzz.sh); then builds a second tree with the address and undefined-behaviour
# sanitizers and runs the suites again there (about 20 minutes in all on two cores).
# MIRAV_SANITIZE_LABELS="engine data" runs only those groups in the second tree, "none" skips it.
# Extra arguments go to both ctest runs.
# Both trees are built as CI builds them (the "ci" and "sanitize" presets of CMakePresets.json):
# a warning is an error, and a machine without GL fails the GL suites.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
ci="-DMIRAV_REQUIRE_GL=ON -DMIRAV_WERROR=ON"
MIRAV_CMAKE_ARGS="$ci ${MIRAV_CMAKE_ARGS:-}" scripts/build.sh
build=${MIRAV_BUILD_DIR:-build}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
# What the drive files reach: the summary of the coverage report (the whole one is in the file).
if [ -f "$build/coverage/report.txt" ]; then
  tail -n 1 "$build/coverage/report.txt"
  echo "(per subevent: $build/coverage/report.txt)"
fi

# Each fuzz target for a short while (under two minutes in all), so a new crash shows here.
# MIRAV_FUZZ_SECONDS sets the time of each, 0 skips them.
fuzzSeconds=${MIRAV_FUZZ_SECONDS:-10}
[ "$fuzzSeconds" = 0 ] || scripts/fuzz.sh "$fuzzSeconds"

labels=${MIRAV_SANITIZE_LABELS:-all}
[ "$labels" = none ] && exit 0
sanitized=${build}-sanitize
select=()
[ "$labels" != all ] && select=(-L "^($(tr ' ' '|' <<<"$labels"))\$")
# Unoptimised: with the sanitizers, -O2 compiles several times slower than -O0.
MIRAV_BUILD_DIR=$sanitized MIRAV_CMAKE_ARGS="$ci -DCMAKE_BUILD_TYPE=Debug -DMIRAV_SANITIZE=ON -DMIRAV_BUILD_BENCH=OFF" \
  scripts/build.sh
# Any finding fails its test: undefined behaviour stops the process, leaks fail it at exit.
# intercept_tls_get_addr=0: the leak check at exit read a stale dynamic-TLS record of the GL
# driver (a sanitizer fault that comes and goes with the process's memory layout) and died.
export ASAN_OPTIONS=strict_init_order=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/sanitizer-leaks.supp
ctest --test-dir "$sanitized" --output-on-failure -j "$(nproc)" "${select[@]}" "$@"
