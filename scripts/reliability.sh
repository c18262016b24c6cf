#!/usr/bin/env bash
# The game under the trials a careful tester runs by hand: kills at random moments (during play and
# during the first launch), damaged stores and assets, a full disk, read-only files and folders, bad
# command lines, two games on one folder, a store held by another program, polite stops, and a
# sanitizer soak of each scene. Real processes on real folders; the store is checked after each
# trial (integrity, balance and best score never going back, the local leaderboard consistent, the
# analytics file one JSON object a line).
#
#   bash scripts/reliability.sh [KILLS]          (default 30 kills in play and 20 in first launches)
#
# One line per trial and a summary; exits non-zero when a trial did not hold. Some trials need root
# (a small tmpfs for the full disk, another user for read-only files): without it they say so and
# are skipped. Takes a few minutes (the sanitizer build, when missing, some more).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
kills=${1:-30}
first_kills=$(( kills * 2 / 3 ))
jobs=$(( $(nproc) < 5 ? $(nproc) : 5 ))

cmake --preset default >/dev/null && cmake --build build -j "$jobs" --target rovanta >/dev/null || exit 1
game=$root/build/app/rovanta
work=$(mktemp -d /tmp/rovanta-reliability-XXXXXX)
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  chmod -R u+rwX "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

trials=0 held=0 failed=0 skipped=0 survived=0 bad_inputs=0
pass() { trials=$((trials + 1)); held=$((held + 1)); echo "held    $1"; }
fail() { trials=$((trials + 1)); failed=$((failed + 1)); echo "FAILED  $1"; }
skip() { skipped=$((skipped + 1)); echo "skipped $1"; }

# --- Looking at a data folder -----------------------------------------------------------------------
# Prints "ok COINS BEST LEADERBOARD" for a sound folder, or what is wrong with it.
check_store() {
  python3 - "$1" <<'PY'
import json, os, sqlite3, sys
d = sys.argv[1]
db = os.path.join(d, "prefs.sqlite")
if not os.path.exists(db):
    print("ok 0 0 0"); sys.exit()
try:
    c = sqlite3.connect("file:%s?mode=ro" % db, uri=True)
    ic = c.execute("pragma integrity_check").fetchone()[0]
    if ic != "ok":
        print("integrity: " + ic); sys.exit()
    prefs = dict(c.execute("select key, value from prefs"))
    board = 0
    if c.execute("select count(*) from sqlite_schema where name='leaderboard'").fetchone()[0]:
        board = max([s for (s,) in c.execute("select score from leaderboard")] or [0])
except Exception as e:
    print("unreadable: %s" % e); sys.exit()
coins = prefs.get("CoinsCountKey", 0)
best = prefs.get("com.tamberly.rovanta.drivemode", 0)
if not isinstance(coins, int) or not isinstance(best, int):
    print("values of the wrong kind"); sys.exit()
if board > best:
    print("leaderboard %d above the stored best %d" % (board, best)); sys.exit()
a = os.path.join(d, "analytics.jsonl")
if os.path.exists(a):
    for n, line in enumerate(open(a, "rb").read().decode("utf-8").split("\n")[:-1], 1):
        try:
            if not isinstance(json.loads(line), dict): raise ValueError
        except Exception:
            print("analytics line %d is not one object: %r" % (n, line[:80])); sys.exit()
print("ok %d %d %d" % (coins, best, board))
PY
}
damaged_files() { ls "$1" 2>/dev/null | grep -c 'damaged' ; }
random_sleep() { python3 -c "import random,time; time.sleep(random.uniform($1, $2))"; }

# --- Kills during play ------------------------------------------------------------------------------
data=$work/play
prev_coins=0 prev_best=0 prev_board=0 kill_fault=""
for i in $(seq 1 "$kills"); do
  "$game" --headless --scene DriveScene --autopilot --seed "$i" --data-dir "$data" 2>/dev/null >/dev/null &
  pid=$!
  random_sleep 0.3 2.5
  kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null
  read -r verdict coins best board <<<"$(check_store "$data")"
  if [ "$verdict" != ok ]; then kill_fault="kill $i: $verdict $coins $best $board"; break; fi
  if [ "$coins" -lt "$prev_coins" ] || [ "$best" -lt "$prev_best" ] || [ "$board" -lt "$prev_board" ]; then
    kill_fault="kill $i: went back (coins $prev_coins -> $coins, best $prev_best -> $best, board $prev_board -> $board)"
    break
  fi
  if [ "$(damaged_files "$data")" -ne 0 ]; then kill_fault="kill $i: the store was moved aside"; break; fi
  prev_coins=$coins prev_best=$best prev_board=$board
  survived=$((survived + 1))
done
if [ -z "$kill_fault" ]; then pass "$kills kills during play: store intact, coins 0 -> $prev_coins, best $prev_best, never back"
else fail "kills during play: $kill_fault"; fi

# --- Kills during the first launch ------------------------------------------------------------------
first_fault=""
for i in $(seq 1 "$first_kills"); do
  data=$work/first-$i
  "$game" --headless --data-dir "$data" 2>/dev/null >/dev/null &
  pid=$!
  random_sleep 0.0 0.25
  kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null
  if ! "$game" --headless --frames 30 --data-dir "$data" >/dev/null 2>"$work/first.err"; then
    first_fault="launch $i: the next start failed: $(head -1 "$work/first.err")"; break
  fi
  read -r verdict _ <<<"$(check_store "$data")"
  if [ "$verdict" != ok ]; then first_fault="launch $i: $verdict"; break; fi
  if [ "$(damaged_files "$data")" -ne 0 ]; then first_fault="launch $i: the store was moved aside"; break; fi
  survived=$((survived + 1))
  rm -rf "$data"
done
if [ -z "$first_fault" ]; then pass "$first_kills kills during the first launch: every next start sound"
else fail "kills during the first launch: $first_fault"; fi

# --- Kills during gift spins -------------------------------------------------------------------------
# A spin restarts the countdown and keeps its prize in one save: a kill at any moment leaves both or
# neither, and the balance never goes back.
data=$work/gift
spin_fault="" spins=0 prev_coins=0
for i in $(seq 1 "$first_kills"); do
  [ -f "$data/prefs.sqlite" ] && python3 -c "
import sqlite3,sys; c=sqlite3.connect(sys.argv[1]+'/prefs.sqlite')
c.execute(\"delete from prefs where key='NextGiftTimeIntervalKey'\"); c.commit()" "$data"
  before=$(python3 -c "
import sqlite3,sys,os
f=sys.argv[1]+'/prefs.sqlite'
if not os.path.exists(f): print(0); sys.exit()
c=sqlite3.connect('file:'+f+'?mode=ro',uri=True); print(c.execute(\"select count(*) from prefs where typeof(value)='integer' and value<>0\").fetchone()[0])" "$data")
  "$game" --headless --scene GiftScene --autopilot --seed "$i" --data-dir "$data" 2>/dev/null >/dev/null &
  pid=$!
  random_sleep 0.5 6
  kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null
  read -r verdict coins _ <<<"$(check_store "$data")"
  if [ "$verdict" != ok ]; then spin_fault="kill $i: $verdict"; break; fi
  if [ "$coins" -lt "$prev_coins" ]; then spin_fault="kill $i: coins went back $prev_coins -> $coins"; break; fi
  state=$(python3 -c "
import sqlite3,sys
c=sqlite3.connect('file:'+sys.argv[1]+'/prefs.sqlite?mode=ro',uri=True)
p=dict(c.execute('select key, value from prefs'))
n=sum(1 for v in p.values() if isinstance(v,int) and v!=0)
spun='NextGiftTimeIntervalKey' in p
print('spun' if spun else 'none', 'pending' if p.get('PendingGiftPrizeKey') else 'paid-or-none', n)" "$data")
  read -r spun pending flags <<<"$state"
  # A spin on record whose prize is neither waiting nor paid (no coins gained, nothing unlocked) lost it.
  if [ "$spun" = spun ]; then
    spins=$((spins + 1))
    if [ "$pending" != pending ] && [ "$coins" -le "$prev_coins" ] && [ "$flags" -le "$before" ]; then
      spin_fault="kill $i: a spin was recorded but its prize is gone"; break
    fi
  fi
  prev_coins=$coins
  survived=$((survived + 1))
done
if [ -z "$spin_fault" ]; then pass "$first_kills kills on the gift wheel ($spins with a spin on record): no prize lost, coins never back"
else fail "kills on the gift wheel: $spin_fault"; fi

# A folder with some progress in it, to spoil in the trials below.
make_progress() {
  rm -rf "$1"
  "$game" --headless --scene DriveScene --autopilot --seed 5 --frames 4000 --data-dir "$1" >/dev/null 2>&1
  python3 -c "
import sqlite3,sys; c=sqlite3.connect(sys.argv[1]+'/prefs.sqlite')
c.execute(\"insert or replace into prefs values ('CoinsCountKey', 4321)\"); c.commit()" "$1"
}
coins_of() { check_store "$1" | awk '{print $2}'; }

# --- Damaged stores ----------------------------------------------------------------------------------
for shape in truncated random random-pages folder foreign; do
  data=$work/damaged-$shape
  make_progress "$data"
  f=$data/prefs.sqlite
  rm -f "$f-wal" "$f-shm"
  case $shape in
    truncated) truncate -s 5000 "$f" ;;
    random) head -c 20000 /dev/urandom >"$f" ;;
    random-pages) python3 -c "
import os,sys; f=sys.argv[1]; b=bytearray(open(f,'rb').read())
for p in range(1, len(b)//4096): b[p*4096:p*4096+900]=os.urandom(900)
open(f,'wb').write(b)" "$f" ;;
    folder) rm -f "$f"; mkdir -p "$f/inside" ;;
    foreign) rm -f "$f"; python3 -c "
import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute('create table notes(t)'); c.commit()" "$f" ;;
  esac
  bad_inputs=$((bad_inputs + 1))
  "$game" --headless --frames 60 --data-dir "$data" >/dev/null 2>"$work/err"
  rc=$?
  lines=$(grep -c 'STORE' "$work/err")
  verdict=$(check_store "$data" | awk '{print $1}')
  if [ $rc -eq 0 ] && [ "$(damaged_files "$data")" -ge 1 ] && [ "$verdict" = ok ] && [ "$lines" -le 2 ]; then
    pass "damaged store ($shape): moved aside with $lines line(s), a fresh store works"
  else
    fail "damaged store ($shape): status $rc, $(damaged_files "$data") set aside, store $verdict, $lines lines"
  fi
done

# --- Damaged assets -----------------------------------------------------------------------------------
spoil_assets() {
  rm -rf "$work/assets"; cp -r "$root/build/assets" "$work/assets"; local a=$work/assets
  case $1 in
    table-random) head -c 5000 /dev/urandom >"$a/Localization/EN" ;;
    table-missing) rm -f "$a/Localization/EN" ;;
    catalogue-garbage) printf 'x|y\n\x1b[2J|||\n%s\n' "$(head -c 300 /dev/urandom | base64 -w0)" >"$a/Shop Scene/skins" ;;
    catalogue-missing) rm -f "$a/Shop Scene/skins" "$a/Shop Scene/didyouknow" ;;
    image-garbage) find "$a" -name '*.png' | head -20 | while read -r p; do head -c 3000 /dev/urandom >"$p"; done ;;
    image-missing) find "$a/Drive Scene" -name '*.png' | head -10 | xargs -r -d '\n' rm -f ;;
    sound-missing) find "$a" \( -name '*.ogg' -o -name '*.wav' \) | head -10 | xargs -r -d '\n' rm -f ;;
    sound-garbage) find "$a" \( -name '*.ogg' -o -name '*.wav' \) | head -10 | while read -r p; do head -c 2000 /dev/urandom >"$p"; done ;;
    sprite-absurd) find "$a" -name '*.sprite' | head -20 | while read -r p; do printf 'design 1e38 1e38\nppu 1e-38\npivot 1e30 nan\n' >"$p"; done ;;
  esac
}
for shape in table-random table-missing catalogue-garbage catalogue-missing image-garbage image-missing \
             sound-missing sound-garbage sprite-absurd; do
  spoil_assets "$shape"
  bad_inputs=$((bad_inputs + 1))
  data=$work/assets-$shape
  ok=1
  for scene in MainScene DriveScene; do
    out=$(timeout 60 "$game" --headless --scene $scene --autopilot --frames 1200 --stats --assets "$work/assets" \
          --data-dir "$data" 2>"$work/err")
    rc=$?
    if [ $rc -ne 0 ] || ! grep -q '"frames":1200' <<<"$out"; then ok=0; break; fi
  done
  esc=$(grep -c $'\x1b' "$work/err")
  if [ $ok -eq 1 ] && [ "$esc" -eq 0 ]; then pass "damaged assets ($shape): $(grep -c -E '\[(warning|error)\]' "$work/err") line(s), played on"
  else fail "damaged assets ($shape): status $rc in $scene, control bytes in the log: $esc"; fi
done

# --- A full disk --------------------------------------------------------------------------------------
if [ "$(id -u)" -eq 0 ] && mkdir -p "$work/disk" && mount -t tmpfs -o size=2m tmpfs "$work/disk" 2>/dev/null; then
  mounted=$work/disk
  data=$work/disk/data
  "$game" --headless --scene DriveScene --autopilot --seed 3 --frames 3000 --data-dir "$data" >/dev/null 2>&1
  before=$(coins_of "$data")
  # As a game that ended cleanly leaves it: no journal beside the store (reading it here made one).
  [ -s "$data/prefs.sqlite-wal" ] || rm -f "$data/prefs.sqlite-wal" "$data/prefs.sqlite-shm"
  dd if=/dev/zero of="$work/disk/fill" bs=4k >/dev/null 2>&1
  bad_inputs=$((bad_inputs + 1))
  "$game" --headless --scene DriveScene --autopilot --seed 4 --frames 3000 --stats --data-dir "$data" >"$work/out" 2>"$work/err"
  rc=$?
  rm -f "$work/disk/fill"
  after=$(coins_of "$data")
  # Either the store cannot be opened for writing (the run plays from a copy and the player is told),
  # or it opens and every save waits for room (a journal index was already there): nothing is lost.
  if [ $rc -eq 0 ] && [ "$(damaged_files "$data")" -eq 0 ] && [ "$after" = "$before" ] &&
     grep -q -E "cannot be saved|cannot save now" "$work/err"; then
    pass "full disk at start: store kept ($after coins), $(grep -c STORE "$work/err") store line(s), nothing moved aside"
  else
    fail "full disk at start: status $rc, coins $before -> $after, $(damaged_files "$data") moved aside; $(grep -m1 -E 'error|warning' "$work/err")"
  fi
  # Filling up during play, then room again before the game ends: every coin the stats line reports
  # is stored.
  rm -rf "$data"; sync
  "$game" --headless --scene DriveScene --autopilot --seed 3 --frames 600 --data-dir "$data" >/dev/null 2>&1
  ( sleep 1; dd if=/dev/zero of="$work/disk/fill" bs=4k >/dev/null 2>&1; sleep 1.5; rm -f "$work/disk/fill" ) &
  filler=$!
  out=$(timeout -s TERM 4 "$game" --headless --scene DriveScene --autopilot --seed 9 --stats --data-dir "$data" 2>"$work/err")
  wait $filler
  lines=$(grep -c 'cannot save' "$work/err")
  stat_coins=$(grep -o '"coins":[0-9]*' <<<"$out" | grep -o '[0-9]*$')
  "$game" --headless --frames 2 --data-dir "$data" >/dev/null 2>&1
  verdict=$(check_store "$data")
  stored=$(awk '{print $2}' <<<"$verdict")
  if [ "${verdict%% *}" = ok ] && [ "$lines" -le 2 ] && [ "$(damaged_files "$data")" -eq 0 ] && [ "$stat_coins" = "$stored" ]; then
    pass "disk full during play, then room: $lines save-failure line(s), all $stored coins stored"
  else
    fail "disk full during play: $verdict, $lines save-failure lines, stats coins $stat_coins"
  fi
  umount "$work/disk"; mounted=""
else
  skip "full disk (needs root to mount a small tmpfs)"
fi

# --- Read-only files and folders --------------------------------------------------------------------
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  for shape in file folder; do
    data=$work/ro-$shape
    make_progress "$data"
    "$game" --headless --frames 2 --data-dir "$data" >/dev/null 2>&1  # leaves no journal beside the store
    chown -R 65534:65534 "$data"; chmod o+x "$work"
    if [ $shape = file ]; then chmod 0400 "$data/prefs.sqlite"; else chmod 0500 "$data"; fi
    sum=$(md5sum <"$data/prefs.sqlite")
    bad_inputs=$((bad_inputs + 1))
    as_user "$game" --headless --scene DriveScene --autopilot --frames 1500 --data-dir "$data" >/dev/null 2>"$work/err"
    rc=$?
    chmod 0700 "$data"; chmod 0600 "$data/prefs.sqlite"
    same=$([ "$(md5sum <"$data/prefs.sqlite")" = "$sum" ] && echo yes || echo no)
    as_user "$game" --headless --frames 2 --data-dir "$data" >/dev/null 2>&1
    coins=$(coins_of "$data")
    if [ $rc -eq 0 ] && [ $same = yes ] && [ "$(damaged_files "$data")" -eq 0 ] && [ "$coins" = 4321 ] &&
       grep -q "cannot be saved" "$work/err"; then
      pass "read-only $shape: store left as it was, played from a copy, the next start has all $coins coins"
    else
      fail "read-only $shape: status $rc, file unchanged $same, $(damaged_files "$data") moved aside, coins $coins"
    fi
  done
else
  skip "read-only files and folders (needs root and setpriv to play as another user)"
fi

# --- Bad command lines --------------------------------------------------------------------------------
bad_ok=0 bad_total=0
while IFS= read -r args; do
  bad_total=$((bad_total + 1)); bad_inputs=$((bad_inputs + 1))
  data=$work/cli
  # shellcheck disable=SC2086
  eval "\"$game\" --headless --frames 5 --data-dir \"$data\" $args" >/dev/null 2>"$work/err"
  rc=$?
  if [ $rc -eq 2 ] && [ ! -e "$data" ] && [ -s "$work/err" ]; then bad_ok=$((bad_ok + 1)); else echo "        --  $args: status $rc"; fi
  rm -rf "$data"
done <<EOF2
--frames -1
--frames 12abc
--frames 99999999999999999999999
--seed -5
--window 1280x720junk
--window 16384x16384 --screenshot "$work/big.png"
--window 0x0
--platform amiga
--assets /nowhere/at/all
--assets /tmp
--screenshot /nowhere/at/all/shot.png
--scene
--data-dir "$work/$(printf 'd%.0s' $(seq 300))/$(printf 'e%.0s' $(seq 300))"
--bogus
EOF2
if [ $bad_ok -eq $bad_total ]; then pass "bad command lines: all $bad_total refused with status 2 before any work"
else fail "bad command lines: $bad_ok of $bad_total refused properly"; fi

# --- Two games on one folder --------------------------------------------------------------------------
data=$work/two
"$game" --headless --scene DriveScene --autopilot --seed 11 --stats --data-dir "$data" >"$work/first.out" 2>/dev/null &
first=$!
sleep 1
went_back=0 last=0 second_rcs=""
for i in 1 2 3; do
  "$game" --headless --scene DriveScene --autopilot --seed $((20 + i)) --frames 2000 --data-dir "$data" >/dev/null 2>"$work/err"
  second_rcs="$second_rcs $?"
  c=$(python3 -c "
import sqlite3,sys
c=sqlite3.connect('file:'+sys.argv[1]+'/prefs.sqlite?mode=ro',uri=True)
r=c.execute(\"select value from prefs where key='CoinsCountKey'\").fetchone(); print(r[0] if r else 0)" "$data" 2>/dev/null || echo 0)
  [ "$c" -lt "$last" ] && went_back=1
  last=$c
  sleep 0.5
done
kill -TERM $first; wait $first
stats_coins=$(grep -o '"coins":[0-9]*' "$work/first.out" | grep -o '[0-9]*$')
stored=$(coins_of "$data")
if [ "$second_rcs" = " 3 3 3" ] && [ $went_back -eq 0 ] && [ "$stats_coins" = "$stored" ]; then
  pass "two games on one folder: the second refused (status 3) each time, coins never back, $stored stored as played"
else
  fail "two games on one folder: second statuses$second_rcs, went back $went_back, stats $stats_coins, stored $stored"
fi

# --- A store held by another program ------------------------------------------------------------------
# Each save used to wait two seconds for it; now no frame waits (the bound allows for the scene's
# start and a loaded machine).
data=$work/held
make_progress "$data"
python3 - "$data/prefs.sqlite" <<'PY' &
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("begin immediate")
time.sleep(4)
c.execute("rollback")
PY
holder=$!
sleep 0.3
out=$(timeout -s TERM 7 "$game" --headless --scene DriveScene --autopilot --seed 13 --stats --data-dir "$data" 2>"$work/err")
wait $holder
max_us=$(grep -o '"frame_us_max":[0-9.]*' <<<"$out" | grep -o '[0-9.]*$')
stats_coins=$(grep -o '"coins":[0-9]*' <<<"$out" | grep -o '[0-9]*$')
stored=$(coins_of "$data")
if [ -n "$max_us" ] && python3 -c "import sys; sys.exit(0 if float('$max_us') < 1500000 else 1)" && [ "$stats_coins" = "$stored" ]; then
  pass "store held by another program for 4 s: longest frame ${max_us} us, every coin saved after ($stored)"
else
  fail "store held by another program: longest frame ${max_us:-?} us, stats coins ${stats_coins:-?}, stored $stored"
fi

# --- Polite stops ---------------------------------------------------------------------------------------
for sig in TERM INT; do
  data=$work/stop-$sig
  start=$(date +%s.%N)
  out=$(timeout -s $sig 3 "$game" --headless --scene DriveScene --autopilot --frames 100000000 --stats --data-dir "$data" 2>/dev/null)
  took=$(python3 -c "import time; print('%.1f' % (time.time() - $start))")
  stats_coins=$(grep -o '"coins":[0-9]*' <<<"$out" | grep -o '[0-9]*$')
  if grep -q '{"stats":' <<<"$out" && python3 -c "import sys; sys.exit(0 if $took < 6 else 1)" && [ "$stats_coins" = "$(coins_of "$data")" ]; then
    pass "SIG$sig: stopped after ${took} s with its stats line, $stats_coins coins saved"
  else
    fail "SIG$sig: took ${took} s, stats line $(grep -c stats <<<"$out")"
  fi
done

# --- Sanitizer soak of each scene ---------------------------------------------------------------------
if [ "${ROVANTA_SKIP_SOAK:-0}" != 1 ] && cmake --preset sanitize >/dev/null && cmake --build build-sanitize -j "$jobs" --target rovanta >/dev/null 2>&1; then
  san=$root/build-sanitize/app/rovanta
  for scene in MainScene DriveScene FerryScene GiftScene; do
    frames=${ROVANTA_SOAK_FRAMES:-60000}
    out=$(ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1 timeout 600 "$san" --headless --scene $scene --autopilot \
          --seed 17 --frames "$frames" --stats --data-dir "$work/soak-$scene" 2>"$work/err")
    rc=$?
    if [ $rc -eq 0 ] && grep -q "\"frames\":$frames" <<<"$out" && ! grep -q -E 'ERROR: AddressSanitizer|runtime error|LeakSanitizer' "$work/err"; then
      pass "sanitizer soak of $scene: $frames frames, no report"
    else
      fail "sanitizer soak of $scene: status $rc; $(grep -m1 -E 'ERROR|runtime error' "$work/err")"
    fi
  done
else
  skip "sanitizer soak (the sanitize build failed)"
fi

echo "reliability summary: $trials trials, $held held, $failed failed, $skipped skipped; $survived kills survived; $bad_inputs bad inputs tried; $([ $failed -eq 0 ] && echo 'nothing lost' || echo 'SOMETHING WAS LOST OR STUCK')"
[ $failed -eq 0 ]
