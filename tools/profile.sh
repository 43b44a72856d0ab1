#!/bin/sh
# Runs a bench of build/release under callgrind and prints, for each of its
# measured stretches, the instructions per unit (ant-tick, agent-tick,
# frame), then the functions that cost most in the last stretch.
#
#   tools/profile.sh fm_colony_bench 100 1000 --frames 20
#   tools/profile.sh fm_physics_bench --quick
#   TOP=40 BUILD=build/release tools/profile.sh fm_world_bench 60 0
#   FUNCS="place sync_moved" tools/profile.sh fm_world_bench 3600 0
#
# Instruction counts are the same on every run, so they compare revisions on
# a busy machine where wall time does not. The bench runs uninstrumented
# (and so only a few times slower) outside its stretches. Where the build
# has the limit program (bench/fm_limit), the colony bench's stretches are
# also given as ratios to its instructions per ant-tick at the same sizes
# and trail densities.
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
# Each dump is named "<stretch>|goal=<goal>|vs=<other stretch>:<goal>|per=<units>".
last=""
i=1
while [ -f "$out/callgrind.out.$i" ]; do
  dump="$out/callgrind.out.$i"
  i=$((i + 1))
  desc="$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")"
  [ -n "$desc" ] || continue
  total="$(sed -n 's/^totals: *//p' "$dump" | head -n 1 | cut -d' ' -f1)"
  printf '%s\t%s\n' "$desc" "$total"
  last="$dump"
done > "$out/stretches.tsv"
awk -F '\t' '
  {
    n = split($1, part, "|")
    name[NR] = part[1]; total = $2; units = 0; goal[NR] = ""; vs_count[NR] = 0
    for (k = 2; k <= n; ++k) {
      if (part[k] ~ /^per=/) units = substr(part[k], 5) + 0
      else if (part[k] ~ /^goal=/) goal[NR] = substr(part[k], 6)
      else if (part[k] ~ /^vs=/) vs[NR, ++vs_count[NR]] = substr(part[k], 4)
    }
    per[NR] = units > 0 ? total / units : 0
    by_name[name[NR]] = per[NR]
    printf "%-40s %16.0f %12.0f %10.0f   %s\n", name[NR], total, units, per[NR], goal[NR] == "" ? "" : "goal " goal[NR]
  }
  BEGIN { printf "%-40s %16s %12s %10s   %s\n", "stretch", "instructions", "units", "per unit", "goal" }
  END {
    for (r = 1; r <= NR; ++r)
      for (k = 1; k <= vs_count[r]; ++k) {
        split(vs[r, k], pair, ":")
        if (!(pair[1] in by_name) || by_name[pair[1]] == 0) continue
        if (!shown++) printf "\nratios in instructions per unit:\n"
        printf "  %-56s %6.2f   goal %s\n", name[r] " : " pair[1], per[r] / by_name[pair[1]], pair[2]
      }
  }' "$out/stretches.tsv"

# The limit program at the colony bench's sizes: instructions per ant-tick
# at the bench's trail density (a marker per ant every 180,000 ticks) and
# with dense trails (every 200 ticks), then the game's stretches over them.
limit="${BUILD:-build/release}/bench/fm_limit"
if [ "$bench" = fm_colony_bench ] && [ -x "$limit" ]; then
  sizes=""
  for arg in "$@"; do
    case "$arg" in --*) break ;; *[!0-9]*) ;; *) sizes="$sizes $arg" ;; esac
  done
  [ -n "$sizes" ] || sizes="100 1000 10000"
  echo
  echo "game : limit program, instructions per ant-tick (goal (a): <= 5 x):"
  for ants in $sizes; do
    for regime in "trails 180000" "dense 200"; do
      set -- $regime
      dump="$out/limit.$ants.$1"
      valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$dump" \
        "$limit" "$ants" --drop "$2" --ticks 40 > /dev/null 2>> "$out/valgrind.log"
      limit_total="$(cat "$dump".* 2> /dev/null | sed -n 's/^totals: *//p' | head -n 1 | cut -d' ' -f1)"
      stretch="forager $ants trails"
      [ "$1" = dense ] && stretch="forager $ants dense trails"
      awk -F '\t' -v name="$stretch" -v total="$limit_total" -v units="$((ants * 40))" '
        { n = split($1, part, "|"); per = 0
          for (k = 2; k <= n; ++k) if (part[k] ~ /^per=/) per = $2 / (substr(part[k], 5) + 0)
          if (part[1] == name && total > 0) {
            printf "  %-40s %8.0f : %6.0f = %6.1f\n", name, per, total / units, per / (total / units)
          } }' "$out/stretches.tsv"
    done
  done
fi
# Functions followed through every stretch (FUNCS, space-separated; the
# world bench follows the summoning of solids near bodies, which must not
# grow over the hour): instructions per unit, inclusive, and the last
# stretch's against the first's.
funcs="${FUNCS-}"
[ -z "$funcs" ] && [ "$bench" = fm_world_bench ] && funcs="summon_near_bodies"
for func in $funcs; do
  echo
  echo "$func, instructions per unit (inclusive):"
  i=1
  while [ -f "$out/callgrind.out.$i" ]; do
    dump="$out/callgrind.out.$i"
    i=$((i + 1))
    desc="$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")"
    [ -n "$desc" ] || continue
    ir="$(callgrind_annotate --threshold=100 --inclusive=yes "$dump" 2> /dev/null | grep -F "::$func(" | head -n 1 | awk '{gsub(",", "", $1); print $1}')"
    printf '%s\t%s\n' "$desc" "${ir:-0}"
  done | awk -F '\t' '
    { n = split($1, part, "|"); units = 0
      for (k = 2; k <= n; ++k) if (part[k] ~ /^per=/) units = substr(part[k], 5) + 0
      per = units > 0 ? $2 / units : 0
      if (NR == 1) first = per
      last = per; last_name = part[1]
      printf "  %-40s %10.0f\n", part[1], per }
    END { if (NR > 1 && first > 0) printf "  %-40s %10.2f   goal <= 1.11 (flat)\n", "last : first", last / first }'
done

last=""
i=1
while [ -f "$out/callgrind.out.$i" ]; do
  grep -q '^desc: Trigger: Client Request:' "$out/callgrind.out.$i" && last="$out/callgrind.out.$i"
  i=$((i + 1))
done
if [ -n "$last" ]; then
  echo
  echo "top functions, inclusive, of the last stretch ($(sed -n 's/^desc: Trigger: Client Request: //p' "$last")):"
  callgrind_annotate --inclusive=yes "$last" 2> /dev/null | sed -n '/^Ir/,$p' | head -n "$(( ${TOP:-25} + 2 ))"
fi
