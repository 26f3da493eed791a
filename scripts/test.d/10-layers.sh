#!/usr/bin/env bash
# The application's layers point one way: no area includes the shell (only the shell itself and
# app/orvindle do), and the dictation stages include each other without a cycle.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
sources=(app base common platform server services bench fuzz)
if up=$(grep -rnE '#include "app/shell/' --include='*.h' --include='*.cpp' "${sources[@]}" |
  grep -vE '^app/(shell|orvindle)/'); then
  echo "these files include the shell:"
  echo "$up"
  exit 1
fi
python3 - <<'PY'
import os, re, sys
base = "app/dictation"
stages = sorted(d for d in os.listdir(base) if os.path.isdir(os.path.join(base, d)))
uses = {s: set() for s in stages}
include = re.compile(r'#include "app/dictation/([^/"]+)/')
for s in stages:
    for folder, dirs, files in os.walk(os.path.join(base, s)):
        dirs[:] = [d for d in dirs if d != "tests"]  # a test may use any stage
        for f in files:
            if f.endswith((".h", ".cpp")):
                for m in include.finditer(open(os.path.join(folder, f), errors="replace").read()):
                    if m.group(1) != s and m.group(1) in uses:
                        uses[s].add(m.group(1))
state = {}
def visit(s, path):
    state[s] = "open"
    for t in sorted(uses[s]):
        if state.get(t) == "open":
            sys.exit("include cycle between dictation stages: " + " -> ".join(path + [s, t]))
        if t not in state:
            visit(t, path + [s])
    state[s] = "done"
for s in stages:
    if s not in state:
        visit(s, [])
PY
echo "layers: one way"
