#!/usr/bin/env bash
# Runs every fuzz harness at once for the same budget:  fuzz/run.sh [seconds per harness]
# Each starts from its committed seeds (fuzz/corpus/<harness>/) and what earlier runs found
# (kept under build/fuzz/corpus/); the data-file harness also from the shipped data. A crash,
# leak or sanitizer report fails the run and leaves the input in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=build/fuzz
harnesses=(PropertiesDataFuzz DataFileFuzz InputScriptFuzz)

mkdir -p "$build/artifacts"
declare -A pids
for harness in "${harnesses[@]}"; do
  found=$build/corpus/$harness
  mkdir -p "$found"
  if [[ $harness == DataFileFuzz ]]; then
    cp data/game.json "$found/shipped-game.json"
  fi
  # New inputs go to the first folder only, so the committed seeds stay as they are.
  "$build/fuzz/$harness" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$harness-" "$found" "fuzz/corpus/$harness" \
    > "$build/$harness.log" 2>&1 &
  pids[$harness]=$!
done

failed=0
for harness in "${harnesses[@]}"; do
  if wait "${pids[$harness]}"; then
    echo "== $harness: no finding in ${seconds} s"
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$build/$harness.log" || true
  else
    echo "== $harness FAILED (log: $build/$harness.log)"
    tail -n 60 "$build/$harness.log"
    failed=1
  fi
done
exit $failed
