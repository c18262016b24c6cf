#!/usr/bin/env bash
# Times the game's start-up to its first presented menu frame in a real window on a private Xvfb:
# each run is measured from just before the process starts to the log line the main loop writes
# after presenting its first frame. Prints one figure a run (ms), then the median.
#
#   scripts/startup_time.sh [runs] [rovanta binary]
# SDL_AUDIODRIVER=dummy in the environment leaves out a missing sound card's fallback.
set -euo pipefail
runs=${1:-10}
bin=${2:-"$(dirname "$0")/../build/app/rovanta"}
data=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$data"' EXIT
sleep 1
# The first run makes the data folder (a player's second launch is the one timed).
DISPLAY=$display "$bin" --frames 2 --data-dir "$data" >/dev/null 2>&1
figures=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  DISPLAY=$display "$bin" --frames 2 --data-dir "$data" >/dev/null 2>&1
  shown=$(grep "first frame presented" "$data/log.txt" | tail -1 | cut -d' ' -f1)
  ms=$(awk -v s="$start" -v t="$shown" 'BEGIN { printf "%.0f", t * 1000 - s / 1000000 }')
  figures+=("$ms")
  echo "$ms"
done
printf '%s\n' "${figures[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "median %d ms over %d runs\n", v[int((NR + 1) / 2)], NR }'
