#!/usr/bin/env bash
# The lab under MPI: three processes share the games of one run (two policies, three seeds) and
# write the same CSV and report, byte for byte, as one process, in about the same CPU time.
#   LabUnderMpi.sh <slicefall-lab> <work folder>
set -euo pipefail
lab=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
# mpirun refuses root unless told; the processes are ours either way.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
run=(--seeds 3 --hours 0.25 --policy cheapest --policy casual:5 --jobs 1)
TIMEFORMAT='%U %S'
one=$( { time "$lab" "${run[@]}" --out "$work/one" > "$work/one.txt" 2>&1; } 2>&1 )
# Open MPI keeps some of what it allocates until the process ends; the one-process run above,
# which sets up no MPI, is where a leak of ours shows.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
three=$( { time mpirun --oversubscribe -np 3 "$lab" "${run[@]}" --out "$work/three" \
             > "$work/three.txt" 2>&1; } 2>&1 ) || { cat "$work/three.txt"; exit 1; }
cmp "$work/one/samples.csv" "$work/three/samples.csv"
cmp "$work/one/report.html" "$work/three/report.html"
cpu() { echo "$1" | awk '{ print $1 + $2 }'; }
echo "CPU seconds: one process $(cpu "$one"), three processes $(cpu "$three")"
# The games are shared, not repeated: three times the work would be 3.
awk -v a="$(cpu "$one")" -v b="$(cpu "$three")" 'BEGIN { exit !(b < 1.6 * a + 1.0) }' || {
  echo "three processes took far more CPU than one: games repeated, or waits that spin"; exit 1; }
echo "the same samples and report from three processes as from one"
