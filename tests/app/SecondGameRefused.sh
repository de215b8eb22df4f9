#!/bin/sh
# A second game on a save that a running game holds stops with the message, before it opens a
# window. Run under a display (xvfb-run) so both games would open one: the first one's
# "Window open" line shows what the second one would print had it got that far.
#   SecondGameRefused.sh <slicefall> <work dir>
set -u
game=$1
work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
save=$work/save.db

: >"$work/first.out"
"$game" --verbose --save "$save" --seconds 120 >"$work/first.out" 2>&1 &
first=$!
trap 'kill $first 2>/dev/null; wait $first 2>/dev/null' EXIT
# The first game opens its save before its window: once the window is up it holds the save.
tries=0
until grep -q "Window open" "$work/first.out"; do
  tries=$((tries + 1))
  if [ $tries -gt 200 ] || ! kill -0 $first 2>/dev/null; then
    echo "the first game did not open its window:"; cat "$work/first.out"; exit 1
  fi
  sleep 0.1
done

"$game" --verbose --save "$save" --seconds 1 >"$work/second.out" 2>&1
status=$?
cat "$work/second.out"
if [ $status -eq 0 ]; then
  echo "the second game ran (exit 0)"; exit 1
fi
if ! grep -q "another Slicefall is using the save file '$save'" "$work/second.out"; then
  echo "the second game did not say why it stopped"; exit 1
fi
if grep -q "Window open" "$work/second.out"; then
  echo "the second game opened a window before it stopped"; exit 1
fi
if ! kill -0 $first 2>/dev/null; then
  echo "the first game did not outlive the second"; exit 1
fi
echo "refused before any window"
