#!/bin/sh
# A hidden window presents nothing and the game plays on: the window is unmapped for a while
# (as a minimised or covered window is), the presents are counted before, during and after, and
# the game time at the end must cover the hidden stretch. Run under a display with no window
# manager (xvfb-run), where unmapping is seen as hidden.
#   HiddenWindow.sh <slicefall> <present counter library> <work folder>
set -u
game=$1
counter=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
# The counter keeps the count in the file's first eight bytes.
presents="$work/presents"
printf '\0\0\0\0\0\0\0\0' > "$presents"
count() { od -An -t u8 -N 8 "$presents" | tr -d ' '; }
now() { date +%s.%N; }
fail() {
    echo "hidden window: $*"
    kill "$pid" 2> /dev/null
    cat "$work/output.txt"
    exit 1
}

LD_PRELOAD="$counter${LD_PRELOAD:+:$LD_PRELOAD}" SLICEFALL_PRESENT_COUNT_FILE="$presents" \
    "$game" --save :memory: --summary-json "$work/summary.json" > "$work/output.txt" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --pid "$pid" | head -n 1)
[ -n "$window" ] || fail "no window of the game appeared"
start=$(now)
sleep 1.5
visible=$(count)
[ "$visible" -gt 20 ] || fail "only $visible presents while shown"

xdotool windowunmap --sync "$window"
# The game sees the unmap at its next frame.
sleep 0.3
before=$(count)
sleep 2.5
hidden=$(( $(count) - before ))
[ "$hidden" -eq 0 ] || fail "$hidden presents while hidden"

xdotool windowmap --sync "$window"
sleep 1.5
after=$(( $(count) - before ))
[ "$after" -gt 20 ] || fail "only $after presents once shown again"

kill -TERM "$pid"
wait "$pid"
status=$?
end=$(now)
# Stopped by the signal as asked, with the status that says so, its summary written.
[ "$status" -eq 143 ] || fail "the game ended with $status"
played=$(sed -n 's/.*"gameSeconds":\([0-9.]*\).*/\1/p' "$work/summary.json")
[ -n "$played" ] || fail "no game time in the summary"
wall=$(awk -v end="$end" -v start="$start" 'BEGIN { print end - start }')
# Allow a second for the start and the end; a game paused while hidden is 2.5 s short.
awk -v played="$played" -v wall="$wall" 'BEGIN { exit !(played >= wall - 1.0) }' ||
    fail "played $played s of game time in $wall s"
echo "hidden window: $visible presents in 1.5 s shown, none in 2.5 s hidden, $after in 1.5 s" \
     "shown again; $played s played"
