#!/usr/bin/env bash
# The application's layers point one way: no area includes the shell (only the shell itself,
# app/orvindle and the benchmarks of whole desktops, which run the shell's desktop fixtures, do),
# the dictation stages include each other without a cycle, no folder includes
# one listed later in ORV_FOLDERS (CMakeLists.txt) but for the exceptions named below, and base/
# includes no <linux/...> header.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
sources=(app base common platform server services bench fuzz)
if up=$(grep -rnE '#include "app/shell/' --include='*.h' --include='*.cpp' "${sources[@]}" |
  grep -vE '^(app/(shell|orvindle)|bench)/'); then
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
python3 - <<'PY'
import os, re, sys
order = re.search(r"set\(ORV_FOLDERS(.*?)\)", open("CMakeLists.txt").read(), re.S).group(1).split()
rank = {f: i for i, f in enumerate(order)}
# Today's includes of a later folder, by folder pair, each with why: folders that use each other
# (ORV_FOLDERS lists the rest in the order their includes stand). An exception that no include
# needs any more is refused too, so that the list only shrinks.
later = {
    ("app/styles/text", "app/styles"): "the style texts are written for a `PersonStyle`, and the "
        "styles are tidied with those texts: the two use each other",
    ("app/dictation/destination", "app/styles"): "a take's source finds its person style in the "
        "style store, and the styles are kept per destination: the two use each other",
    ("app/dictation/take", "app/onboarding/flow"): "the take's panel draws the onboarding's "
        "progress bar and placement, and the onboarding plays takes",
    ("app/onboarding/mockups", "app/onboarding/flow"): "the mockups are driven by the flow's "
        "steps, and the flow shows the mockups: the two use each other",
    ("app/state", "app/agents"): "the application state holds the agents' notes connection, and "
        "the agents' views reach the state through the settings views",
    ("app/onboarding/flow", "app/onboarding"): "the flow holds the onboarding's scenes, which "
        "are driven by the flow: the two use each other",
}
def owner(path):
    best = None
    for f in order:
        if (path == f or path.startswith(f + "/")) and (best is None or len(f) > len(best)):
            best = f
    return best
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
bad, used = [], set()
for top in ("app", "base", "common", "platform", "server", "services", "bench", "fuzz"):
    for folder, dirs, files in os.walk(top):
        dirs[:] = [d for d in dirs if d != "tests"]  # a test may use any folder
        for f in files:
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, f)
            source = owner(path)
            if source is None:
                continue
            for m in include.finditer(open(path, errors="replace").read()):
                target = owner(m.group(1))
                if target is None or rank[target] <= rank[source]:
                    continue
                if (source, target) in later:
                    used.add((source, target))
                else:
                    bad.append(f"{path}: {m.group(1)} ({target} comes after {source})")
if bad:
    sys.exit("these files include a folder listed later in ORV_FOLDERS:\n" + "\n".join(bad))
if stale := sorted(set(later) - used):
    sys.exit("exceptions no include needs any more (take them out of 10-layers.sh):\n" +
             "\n".join(f"{a} -> {b}" for a, b in stale))
PY
# Linux facilities (netlink and the like) are platform/'s.
if linux=$(grep -rnE '#include <linux/' base); then
  echo "base/ includes a Linux facility:"
  echo "$linux"
  exit 1
fi
echo "layers: one way"
