#!/bin/sh
# Lets colonies live for hours, headless, and checks what a player who
# leaves the game running would see go wrong. Every run of SECONDS game
# seconds (default 3600) at world sizes 1 and 3, seeds 1 to 5, with and
# without --queen-fed, must show: no one-frame move of 1 m or more, under
# 1 % of ant time stuck, no frame below ground, no larva waiting over
# 120 s while usable food is stored, and at least half of the trail
# follows eating at their source. One queen-fed run of twice as long, at
# world size 1 with seed 1, must still lay eggs and bring out ants in its
# last 600 s, and its store must never stand empty for more than 300 s.
#   sh tools/colony_hours.sh [SECONDS] [JOBS]
# Runs on an existing release build, JOBS (default 4) runs side by side;
# the exit status is 1 if any check failed.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-3600}"
jobs="${2:-4}"
game="${FORMICARIUM:-build/release/formicarium}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # name seconds options...
  name="$1"
  length="$2"
  shift 2
  "$game" --headless --seconds "$length" --report "$work/$name.json" --data-dir "$work/data-$name" "$@" \
    >"$work/$name.log" 2>&1 || echo "$name: the run failed" >&2
}

figure() {  # report key: the number after "key":
  sed -n "s/^ *\"$2\": *\([-0-9.e+]*\),*$/\1/p" "$1" | head -n 1
}

runs=""
for size in 1 3; do
  for seed in 1 2 3 4 5; do
    runs="$runs s${seed}w${size}:--seed:$seed:--world-size:$size s${seed}w${size}q:--seed:$seed:--world-size:$size:--queen-fed"
  done
done

running=0
for entry in $runs; do
  name="${entry%%:*}"
  # shellcheck disable=SC2046
  run "$name" "$seconds" $(echo "${entry#*:}" | tr ':' ' ') &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait
    running=0
  fi
done
run long "$((seconds * 2))" --seed 1 --world-size 1 --queen-fed &
wait

failed=0
printf '%-8s %-10s %-8s %-6s %-7s %-11s %-6s %s\n' run max_move stuck% below waited trails peak income
for entry in $runs long; do
  name="${entry%%:*}"
  report="$work/$name.json"
  if [ ! -f "$report" ]; then
    echo "$name: no report" >&2
    failed=1
    continue
  fi
  move=$(figure "$report" max_frame_move)
  stuck=$(figure "$report" stuck_ant_seconds)
  ant_seconds=$(figure "$report" ant_seconds)
  below=$(figure "$report" frames_below_ground)
  waited=$(figure "$report" larvae_waited_over_120s)
  follows=$(figure "$report" trail_follows)
  ate=$(figure "$report" trail_follows_ate)
  share=$(awk -v s="$stuck" -v a="$ant_seconds" 'BEGIN { printf "%.2f", (a > 0) ? 100 * s / a : 0 }')
  printf '%-8s %-10s %-8s %-6s %-7s %-11s %-6s %s\n' "$name" "$(awk -v m="$move" 'BEGIN { printf "%.2f", m }')" "$share" "$below" "$waited" "$ate/$follows" \
    "$(figure "$report" colony_peak)" "$(figure "$report" food_income)"
  verdict=$(awk -v m="$move" -v s="$share" -v b="$below" -v w="$waited" -v f="$follows" -v e="$ate" 'BEGIN {
    out = ""
    if (m >= 1) out = out " a one-frame move of " m " m;"
    if (s >= 1) out = out " " s " % of ant time stuck;"
    if (b > 0) out = out " " b " frames below ground;"
    if (w > 0) out = out " " w " larvae waited over 120 s;"
    if (2 * e < f) out = out " only " e " of " f " trail follows ate at their source;"
    print out }')
  if [ "$name" = long ]; then
    verdict="$verdict$(awk -v l="$(figure "$report" eggs_laid_last_600s)" -v n="$(figure "$report" ants_emerged_last_600s)" \
      -v z="$(figure "$report" food_store_empty_longest)" 'BEGIN {
      out = ""
      if (l == 0) out = out " no egg laid in the last 600 s;"
      if (n == 0) out = out " no ant emerged in the last 600 s;"
      if (z > 300) out = out " the store stood empty for " z " s;"
      print out }')"
  fi
  if [ -n "$verdict" ]; then
    echo "  $name:$verdict"
    failed=1
  fi
done
exit "$failed"
