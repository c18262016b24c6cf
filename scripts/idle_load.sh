#!/usr/bin/env bash
# Measures what a running game costs the machine: the share of one core its process uses and its
# resident memory, in a real window on a private Xvfb (software rendering, as on a machine without a
# GPU). Each round starts the program afresh, lets it settle, then counts the process's own CPU time
# (user + system, from /proc) over a window of wall time. Prints one line a round, then the
# minimum, median and maximum of each figure.
#
#   scripts/idle_load.sh [options] [-- COMMAND ...]
#     --rounds N      rounds (default 5)
#     --settle S      seconds from the start before counting (default 5)
#     --measure S     seconds counted (default 10); memory is read at their end
#     --screen WxH    the Xvfb screen (default 2560x1440, so every window size fits)
#     --window WxH    passed to the game as --window (ignored with a COMMAND)
#     --scene NAME    passed to the game as --scene, with --autopilot so a run goes on
#     --bin PATH      the game to run (default: build/app/rovanta of this tree)
#     --first-launch  measure a first launch (the welcome panel stands over the menu)
# Without a COMMAND it runs the game of this tree (build/app/rovanta) as a returning player: a first
# launch makes the data folder and the welcome panel is marked as seen, so the plain menu is what is
# measured. When the measuring window opens the game is sent SIGUSR1, which starts its frame figures
# afresh, so the frame rate and the late frames (frames that began more than 1.5 periods after the
# one before: a refresh with nothing new) printed are those of the measured seconds, from the
# --stats line the game prints when it is told to stop. With a COMMAND (for another program to
# compare with) that command is run as it is, with DISPLAY set, and only CPU and memory are read.
set -euo pipefail
rounds=5 settle=5 measure=10 screen=2560x1440 window=1280x720 scene="" first=0
bin="$(dirname "$0")/../build/app/rovanta"
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --measure) measure=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --window) window=$2; shift 2 ;;
    --scene) scene=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    --first-launch) first=1; shift ;;
    --) shift; break ;;
    *) echo "idle_load.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
data=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
# A private display: Xvfb picks a free number and writes it to the pipe.
exec 3< <(Xvfb -displayfd 1 -screen 0 "${screen}x24" -nolisten tcp 2>/dev/null & echo "pid $!")
read -r line <&3
xvfb_pid=${line#pid }
read -r number <&3
export DISPLAY=:$number

if [ $# -gt 0 ]; then
  cmd=("$@")
else
  if [ "$first" = 0 ]; then
    "$bin" --headless --frames 2 --data-dir "$data" >/dev/null 2>&1
    # The welcome panel was read and its bonus taken, as a returning player has.
    python3 - "$data/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executemany("insert or replace into prefs values (?, ?)", [("IsShowWelcomeMessageKey", 1), ("CoinsCountKey", 250)])
db.commit()
PY
  fi
  cmd=("$bin" --data-dir "$data" --window "$window" --stats)
  if [ -n "$scene" ]; then cmd+=(--scene "$scene" --autopilot); fi
fi

ticks=$(getconf CLK_TCK)
cpu_of() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # utime + stime, in clock ticks
cpus=() rss=() fpss=() lates=()
out="$data/out.txt"
for r in $(seq "$rounds"); do
  "${cmd[@]}" >"$out" 2>/dev/null &
  pid=$!
  sleep "$settle"
  if ! c0=$(cpu_of "$pid" 2>/dev/null); then echo "round $r: the program ended early"; wait "$pid" || true; continue; fi
  t0=$(date +%s%N)
  # The game's frame figures count from here.
  if [ $# -eq 0 ]; then kill -USR1 "$pid" 2>/dev/null || true; fi
  sleep "$measure"
  if ! c1=$(cpu_of "$pid" 2>/dev/null); then echo "round $r: the program ended early"; wait "$pid" || true; continue; fi
  t1=$(date +%s%N)
  kb=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid" 2>/dev/null || true  # SDL turns it into a quit, so the game prints its figures
  wait "$pid" 2>/dev/null || true
  pct=$(awk -v c="$((c1 - c0))" -v k="$ticks" -v t="$((t1 - t0))" 'BEGIN { printf "%.1f", 100 * c / k / (t / 1e9) }')
  mb=$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')
  fps=$(grep -o '"steady_fps":[0-9.]*' "$out" | cut -d: -f2 || true)
  late=$(grep -o '"late_frames":[0-9]*' "$out" | cut -d: -f2 || true)
  echo "round $r: cpu ${pct} % of a core, resident ${mb} MB${fps:+, ${fps} frames a second, ${late} late}"
  cpus+=("$pct") rss+=("$mb")
  [ -n "$fps" ] && fpss+=("$fps") && lates+=("$late")
done
summary() {
  printf '%s\n' "${@:2}" | sort -g | awk -v what="$1" '{ v[NR] = $1 } END {
    printf "%s min %s median %s max %s\n", what, v[1], v[int((NR + 1) / 2)], v[NR] }'
}
summary "cpu % of a core:" "${cpus[@]}"
summary "resident MB:    " "${rss[@]}"
if [ ${#fpss[@]} -gt 0 ]; then
  summary "frames/second:  " "${fpss[@]}"
  summary "late frames:    " "${lates[@]}"
fi
