#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (tree build-fuzz/, the whole game instrumented
# with the address and undefined-behaviour sanitizers) and runs each for SECONDS (default 10) on
# its corpus: build-fuzz/corpus/NAME, which grows from run to run, seeded from the built demo pack
# (and fuzz/seeds/ where the pack has no such file). A finding stops its target and fails the
# script; the input that caused it is kept as build-fuzz/findings/NAME/crash-*.
#   MIRAV_FUZZ_TARGETS="plist image"  runs only those targets (names: fuzz/CMakeLists.txt)
#   MIRAV_FUZZ_JOBS=N                 runs N targets at once (default 1)
# Extra arguments go to every target (libFuzzer options, e.g. -jobs=2 -workers=2).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
tree=build-fuzz
content=${MIRAV_BUILD_DIR:-build}/content   # the demo pack the main tree builds

[ -d "$content/story" ] || scripts/build.sh mirav_content
if [ ! -f "$tree/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRAV_FUZZ=ON \
    -DMIRAV_BUILD_TESTS=OFF -DMIRAV_BUILD_BENCH=OFF -DMIRAV_FUZZ_CONTENT="$PWD/$content" >/dev/null
fi
cmake --build "$tree" --target mirav_fuzz

# The seed files of one target, one path a line.
seeds() {
  case $1 in
    plist) find "$content" fuzz/seeds/spritesheet -name '*.plist' ;;
    table) ls "$content"/other/*.tg "$content"/idacc/reakmark.tg "$content"/idacc/voice00[1-7].tg ;;
    script) ls "$content"/story/*.tg ;;
    expression) ;;  # written by expressionSeeds
    bmfont) ls "$content"/testFont.fnt "$content"/../tests/fixtures/engine/text/*.fnt 2>/dev/null || true ;;
    spritesheet) ls fuzz/seeds/spritesheet/* ;;
    particle) find "$content/particle" -name '*.plist' ;;
    image) find "$content" -name '*.pg' -size -8k; ls fuzz/seeds/image/* tests/fixtures/engine/*.jpg tests/fixtures/engine/*.png ;;
    json) find "$content/crono" -name '*.json' ;;
    drive) find tests/fixtures -name '*.drive' ;;
  esac
}

# The operands a script hands the store: variable names, values, and the checks' texts.
expressionSeeds() {
  local dir=$1 script
  for script in "$content"/story/*.tg; do
    grep -oE '(変数名|値|引数1|引数2)="[^"]*"|<(調査|代入|減算)[^>]*>[^<]*' "$script" |
      sed -E 's/^[^"]*="([^"]*)"$/\1/; s/^<[^>]*>//; s/ (==|!=|>=|<=|>|<) /\n/g' >"$dir/$(basename "$script").txt" || true
  done
}

# Every target the tree built, so a new one runs without a change here.
all=$(cd "$tree/fuzz" && ls mirav_fuzz_* | sed 's/^mirav_fuzz_//')
targets=${MIRAV_FUZZ_TARGETS:-$all}

run() {
  local name=$1 corpus=$tree/corpus/$1 seedDir=$tree/seeds/$1 findings=$tree/findings/$1
  shift
  mkdir -p "$corpus" "$findings"
  rm -rf "$seedDir" && mkdir -p "$seedDir"
  if [ "$name" = expression ]; then expressionSeeds "$seedDir"; fi
  seeds "$name" | while read -r file; do [ -f "$file" ] && cp "$file" "$seedDir/"; done
  # Inputs that run 25 s (a hang: the slowest real input, a picture near the size limit, takes a
  # few seconds instrumented) or take 2 GB count as findings too.
  if "$tree/fuzz/mirav_fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/" "$@" "$corpus" "$seedDir" >"$tree/fuzz-$name.log" 2>&1; then
    echo "fuzz $name: $(sed -n 's/^stat::number_of_executed_units: *//p' "$tree/fuzz-$name.log") executions, no finding"
  else
    echo "fuzz $name: FINDING, see $tree/fuzz-$name.log and $findings/" >&2
    tail -n 40 "$tree/fuzz-$name.log" >&2
    return 1
  fi
}

failed=0
jobs=${MIRAV_FUZZ_JOBS:-1}
active=0
for name in $targets; do
  if [ "$active" -ge "$jobs" ]; then
    wait -n || failed=1
    active=$((active - 1))
  fi
  run "$name" "$@" &
  active=$((active + 1))
done
while [ "$active" -gt 0 ]; do
  wait -n || failed=1
  active=$((active - 1))
done
exit $failed
