#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with address and undefined-behaviour sanitizers) and runs
# each for a given time, seeded from the packaged assets and from fuzz/corpus/<target>.
#
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]    (default: 5 seconds, every target)
#
# Prints one line per target (executions, coverage, corpus) and a summary; exits non-zero when a
# target found a fault. The input that found it is left as build-fuzz/findings/<target>/crash-*:
# fix the fault, then keep the input in fuzz/corpus/<target>/ so every later run tries it again.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(localization_table catalogue sprite_sidecar gift_time command_line)
jobs=$(( $(nproc) < 5 ? $(nproc) : 5 ))

cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}" >/dev/null

# Seeds from the real files each reader reads.
seeds() {
  case "$1" in
    localization_table) ls assets/Localization/* ;;
    catalogue) ls "assets/Shop Scene/skins" "assets/Shop Scene/didyouknow" "assets/Shop Scene/music" ;;
    sprite_sidecar) find assets -name '*.sprite' | head -40 ;;
    *) ;;
  esac
}

failed=0
total_execs=0
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  findings=build-fuzz/findings/$t
  mkdir -p "$work" "$findings"
  while IFS= read -r f; do [ -n "$f" ] && cp "$f" "$work/seed-$(basename "$f" | tr ' ' '_')"; done < <(seeds "$t")
  [ -d "fuzz/corpus/$t" ] && cp fuzz/corpus/"$t"/* "$work/" 2>/dev/null || true
  log=build-fuzz/findings/$t.log
  set +e
  # Inputs up to 64 KB: a table or a list is a few kilobytes.
  ./build-fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" >"$log" 2>&1
  rc=$?
  set -e
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo 0)
  corpus=$(ls "$work" | wc -l)
  total_execs=$((total_execs + ${execs:-0}))
  if [ $rc -ne 0 ]; then
    failed=$((failed + 1))
    echo "fuzz $t: FAULT after ${execs:-0} runs (see $log and $findings/)"
    grep -m3 -E 'ERROR|runtime error|SUMMARY' "$log" || true
  else
    echo "fuzz $t: ${execs:-0} runs in ${seconds}s, coverage ${cov:-0} edges, corpus $corpus inputs, no fault"
  fi
done
echo "fuzz summary: ${#targets[@]} targets, $total_execs runs, $failed with a fault"
[ $failed -eq 0 ]
