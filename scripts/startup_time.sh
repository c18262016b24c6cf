#!/usr/bin/env bash
# Times start-up to the first frame on the screen, in a real window on a private Xvfb: from just
# before the process starts to the first drawing into its window (the X server's DAMAGE event, seen
# by scripts/first_damage.c), the same way for any program. The game is timed with no sound card
# (the machine's own, the fallback a missing card costs included) and with SDL's dummy sound driver
# (as with a sound card that opens at once); with --pingus, Pingus is timed the same two ways in
# the same rounds, one program after the other; with --compare, another build of the game too (a
# change's before and after, side by side under the same load). The game's own "first frame
# presented" log line is shown beside its figures. Each build of the game starts with a data folder
# of its own that a first launch has made (a player's second launch is the one timed). Prints each
# round, then minimum / median / maximum in ms.
usage='usage: scripts/startup_time.sh [--pingus] [--compare OTHER_BINARY] [rounds] [rovanta binary]
  --pingus          time Pingus (/usr/games/pingus) in the same rounds
  --compare BINARY  time another build of the game in the same rounds, as "other-..."
  rounds            rounds to run (default 10); each round starts every program once per sound case
  rovanta binary    the game to time (default: build/app/rovanta of this tree)'
set -euo pipefail
pingus=0
other_bin=""
while [ $# -gt 0 ]; do
  case $1 in
    --pingus) pingus=1; shift ;;
    --compare) other_bin=$2; shift 2 ;;
    -h | --help) echo "$usage"; exit 0 ;;
    -*) echo "startup_time.sh: unknown option $1" >&2; echo "$usage" >&2; exit 2 ;;
    *) break ;;
  esac
done
rounds=${1:-10}
bin=${2:-"$(dirname "$0")/../build/app/rovanta"}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ "$pingus" = 1 ] && [ ! -x /usr/games/pingus ]; then
  echo "startup_time.sh: Pingus is not installed (apt-get install pingus)" >&2
  exit 2
fi
probe=$work/first_damage
cc -O2 -o "$probe" "$here/first_damage.c" -lX11 -lXdamage || {
  echo "startup_time.sh: the probe needs libx11-dev and libxdamage-dev" >&2
  exit 2
}
# A private display: Xvfb picks a free number and writes it to the pipe.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r line <&3
xvfb_pid=${line#pid }
read -r number <&3
export DISPLAY=:$number

data=$work/data
other_data=$work/other-data
pingus_home=$work/pingus
mkdir -p "$data" "$other_data" "$pingus_home"
# The first run makes the data folder (a player's second launch is the one timed).
"$bin" --frames 2 --data-dir "$data" >/dev/null 2>&1
[ -n "$other_bin" ] && "$other_bin" --frames 2 --data-dir "$other_data" >/dev/null 2>&1

# time_one NAME ENV... -- COMMAND...: one start, in ms to the first drawing; a program that is
# still running then is ended.
time_one() {
  local name=$1
  shift
  local envs=()
  while [ "$1" != "--" ]; do
    envs+=("$1")
    shift
  done
  shift
  coproc PROBE { "$probe"; }
  local ready
  read -r ready <&"${PROBE[0]}"
  local start
  start=$(date +%s%N)
  env "${envs[@]}" "$@" >/dev/null 2>&1 &
  local pid=$!
  local drawn=""
  read -r drawn <&"${PROBE[0]}" || true
  wait "$PROBE_PID" 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -z "$drawn" ]; then
    echo "$name: never drew" >&2
    return
  fi
  local ms
  ms=$(awk -v s="$start" -v t="$drawn" 'BEGIN { printf "%.0f", (t - s) / 1e6 }')
  echo "$ms" >>"$work/$name"
  local logged=""
  local log=""
  [ "$name" != "${name#rovanta}" ] && log=$data/log.txt
  [ "$name" != "${name#other}" ] && log=$other_data/log.txt
  if [ -n "$log" ]; then
    local shown
    shown=$(grep "first frame presented" "$log" | tail -1 | cut -d' ' -f1)
    logged=$(awk -v s="$start" -v t="$shown" 'BEGIN { printf " (log line %.0f)", t * 1000 - s / 1e6 }')
  fi
  printf '  %-16s %5s ms%s\n' "$name" "$ms" "$logged"
}

game=("$bin" --frames 2 --data-dir "$data")
other_game=("$other_bin" --frames 2 --data-dir "$other_data")
other=(/usr/games/pingus -w -g 1280x720 -r sdl -u "$pingus_home")
for r in $(seq "$rounds"); do
  echo "round $r"
  time_one rovanta-nocard -u SDL_AUDIODRIVER -- "${game[@]}"
  time_one rovanta-dummy SDL_AUDIODRIVER=dummy -- "${game[@]}"
  if [ -n "$other_bin" ]; then
    time_one other-nocard -u SDL_AUDIODRIVER -- "${other_game[@]}"
    time_one other-dummy SDL_AUDIODRIVER=dummy -- "${other_game[@]}"
  fi
  if [ "$pingus" = 1 ]; then
    time_one pingus-nocard -u SDL_AUDIODRIVER -- "${other[@]}"
    time_one pingus-dummy SDL_AUDIODRIVER=dummy -- "${other[@]}"
  fi
done
echo "min / median / max, ms:"
for name in rovanta-nocard rovanta-dummy other-nocard other-dummy pingus-nocard pingus-dummy; do
  [ -f "$work/$name" ] || continue
  sort -n "$work/$name" | awk -v n="$name" '{ v[NR] = $1 } END {
    printf "  %-16s %d / %d / %d over %d rounds\n", n, v[1], v[int((NR + 1) / 2)], v[NR], NR }'
done
