#!/bin/sh
# Wakes a spawner near the foragers on several seeds and tells, for each, how
# the hunt went: when the insect was killed, how many ants carried it, when
# it was delivered at the mouth and how many of its pieces were stored.
#   sh tools/hunt_seeds.sh [SPAWNER] [SECONDS] [SEED...]
# Runs on an existing release build; the runs go side by side, two at a time.
set -eu
cd "$(dirname "$0")/.."
spawner="${1:-Beetle meadow}"
seconds="${2:-600}"
[ $# -ge 2 ] && shift 2 || shift $#
seeds="${*:-1 2 3 4 5 7}"
game="${FORMICARIUM:-build/release/formicarium}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {
  "$game" --headless --seconds "$seconds" --events --seed "$1" --spawn "$spawner" \
    --data-dir "$work/data$1" >"$work/seed$1.log" 2>&1 || echo "seed $1: the run failed" >&2
}

running=0
for seed in $seeds; do
  run "$seed" &
  running=$((running + 1))
  if [ "$running" -ge 2 ]; then
    wait
    running=0
  fi
done
wait

printf '%-5s %-10s %-11s %-13s %s\n' seed killed carried_by delivered stored
for seed in $seeds; do
  awk -v seed="$seed" '
    function at(line) { sub(/^\[ */, "", line); sub(/ s\].*/, "", line); return line }
    /\] insect killed:/ && killed == "" { killed = at($0) }
    /\] carcass joined:/ && delivered == "" { n = $0; sub(/ carrying.*/, "", n); sub(/.*, /, "", n); carriers = n }
    /\] carcass delivered:/ && delivered == "" { delivered = at($0) }
    /\] food stored: Insect protein/ { stored++ }
    END {
      printf "%-5s %-10s %-11s %-13s %d\n", seed, killed == "" ? "-" : killed, carriers == "" ? "-" : carriers,
             delivered == "" ? "-" : delivered, stored
    }' "$work/seed$seed.log"
done
