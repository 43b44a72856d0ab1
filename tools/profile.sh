#!/bin/sh
# Runs a bench of build/release under callgrind and prints, for each of its
# measured stretches, the instructions per unit (ant-tick, agent-tick,
# frame), then the functions that cost most in the last stretch.
#
#   tools/profile.sh fm_colony_bench 100 1000 --frames 20
#   tools/profile.sh fm_physics_bench --quick
#   TOP=40 BUILD=build/release tools/profile.sh fm_world_bench 60 0
#
# Instruction counts are the same on every run, so they compare revisions on
# a busy machine where wall time does not. The bench runs uninstrumented
# (and so only a few times slower) outside its stretches.
set -eu
cd "$(dirname "$0")/.."

if [ $# -lt 1 ]; then
  sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
if ! command -v valgrind > /dev/null 2>&1; then
  echo "profile.sh: valgrind is not installed (apt-get install valgrind)" >&2
  exit 2
fi
bench="$1"
shift
binary="${BUILD:-build/release}/bench/$bench"
if [ ! -x "$binary" ]; then
  echo "profile.sh: no $binary; build it first (cmake --build --preset release)" >&2
  exit 2
fi
out="$(mktemp -d "${TMPDIR:-/tmp}/fm-profile.XXXXXX")"
echo "callgrind output in $out"
valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/callgrind.out" \
  "$binary" "$@" 2> "$out/valgrind.log"

echo
printf '%-44s %16s %14s %14s\n' "stretch" "instructions" "units" "per unit"
last=""
i=1
while [ -f "$out/callgrind.out.$i" ]; do
  dump="$out/callgrind.out.$i"
  i=$((i + 1))
  desc="$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")"
  [ -n "$desc" ] || continue
  total="$(sed -n 's/^totals: *//p' "$dump" | head -n 1 | cut -d' ' -f1)"
  name="${desc% per=*}"
  units="${desc##* per=}"
  awk -v n="$name" -v t="$total" -v u="$units" \
    'BEGIN { printf "%-44s %16.0f %14.0f %14.0f\n", n, t, u, (u > 0 ? t / u : 0) }'
  last="$dump"
done
if [ -n "$last" ]; then
  echo
  echo "top functions, inclusive, of the last stretch ($(sed -n 's/^desc: Trigger: Client Request: //p' "$last")):"
  callgrind_annotate --inclusive=yes "$last" 2> /dev/null | sed -n '/^Ir/,$p' | head -n "$(( ${TOP:-25} + 2 ))"
fi
