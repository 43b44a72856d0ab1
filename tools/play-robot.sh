#!/bin/sh
# The play robot's whole sweep: 5 seeds x 12 start points x 8 headings x
# 120 game seconds, split over JOBS processes (default 4). Prints each start
# point's figures and the runs that went wrong.
#   sh tools/play-robot.sh [BUILD_DIR] [JOBS]
set -eu
build=${1:-build/release}
jobs=${2:-4}
tests="$build/tests/fm_tests"
[ -x "$tests" ] || { echo "no $tests: build first" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
i=0
while [ "$i" -lt "$jobs" ]; do
  GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$i "$tests" --gtest_also_run_disabled_tests \
    --gtest_filter='DISABLED_FromEveryStartPoint/PlayRobotSweep.*' >"$out/$i.log" 2>&1 &
  i=$((i + 1))
done
failed=0
wait || failed=1
cat "$out"/*.log | grep -E '^[a-z_]+: [0-9]+ runs|^  [a-z_]+ seed' || true
grep -h -E '^\[  (PASSED|FAILED)  \]' "$out"/*.log | sort | uniq -c
grep -q -E '^\[  FAILED  \]' "$out"/*.log && failed=1
exit $failed
