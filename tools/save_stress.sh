#!/bin/sh
# The long forms of the save-safety tests, on an existing release build.
#
#   sh tools/save_stress.sh            1000 kills of a game in the middle of
#                                      saving (the tests run 150)
#   sh tools/save_stress.sh two [S]    two games started on one data folder,
#                                      autosaving every 0.3 s for S seconds
#                                      (default 30), while every version of
#                                      the slot and its backup is checked
set -eu
cd "$(dirname "$0")/.."
B=build/release/formicarium

if [ "${1:-kills}" != "two" ]; then
    FM_SAVE_KILLS="${FM_SAVE_KILLS:-1000}" build/release/tests/fm_tests --gtest_filter='SaveWrites.*'
    exit 0
fi

seconds="${2:-30}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
d="$work/d"
$B --headless --seconds 1.5 --seed 11 --data-dir "$d" --save-as s >/dev/null 2>&1
python3 - "$d/preferences.json" <<'EOF'
import json, sys
p = sys.argv[1]
prefs = json.load(open(p))
prefs["autosave_minutes"] = 0.005
json.dump(prefs, open(p, "w"))
EOF

# Long enough for the sampler's whole span; each game is stopped at its end.
$B --headless --seconds 100000 --data-dir "$d" --load s >"$work/first.out" 2>&1 &
first=$!
sleep 0.2
$B --headless --seconds 100000 --data-dir "$d" --load s >"$work/second.out" 2>&1 &
second=$!

python3 - "$d" "$seconds" <<'EOF'
import os, sys, time
folder, seconds = sys.argv[1], float(sys.argv[2])
tags = {"p": 5, "q": 5, "a": 5, "aq": 5, "am": 5, "l": 6, "fa": 4, "fp": 4, "fb": 4, "e": 4}

def whole(text):
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) < 3 or len(lines[0].split(";")) < 2:
        return False
    for line in lines[1:]:
        fields = line.split(";")
        if fields[0] == "n":
            if len(fields) < 6:
                return False
        elif fields[0] in tags and len(fields) != tags[fields[0]]:
            return False
    return lines[1].startswith("p;") and lines[2].startswith("q;")

seen, bad = set(), 0
end = time.time() + seconds
while time.time() < end:
    for name in ("s_savegame.dat", "s_savegame.dat.bak"):
        try:
            with open(os.path.join(folder, name)) as f:
                text = f.read()
        except FileNotFoundError:
            continue
        if (name, text) in seen:
            continue
        seen.add((name, text))
        if not whole(text):
            bad += 1
    time.sleep(0.002)
print(f"versions seen: {len(seen)}, malformed: {bad}")
EOF

# Each game: stopped if it still runs, else the status it ended with (not
# in a subshell: only this shell can wait for them).
report() {
    if kill -0 "$2" 2>/dev/null; then
        kill "$2"
        wait "$2" 2>/dev/null || true
        how="ran until stopped"
    else
        code=0
        wait "$2" || code=$?
        how="ended with exit status $code"
    fi
    echo "$1: $how; autosaves $(grep -c 'autosave (' "$3" || true), failed $(grep -c 'cannot write' "$3" || true)"
}
report "first game" $first "$work/first.out"
report "second game" $second "$work/second.out"
grep -m1 -h 'formicarium:' "$work/second.out" || true
