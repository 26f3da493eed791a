#!/usr/bin/env bash
# Callbacks hold their owner through base's one construct (WeakOwner, OwnerToken; see
# docs/architecture.md, Conventions). Outside tests, this refuses what the construct replaces,
# beyond the count that scripts/test.d/lifetimes-allowed.txt allows a file:
#   - a weak token locked or checked by hand: `x.lock()` (but a unique_lock named `lock`) and
#     `x.expired()`;
#   - a lambda that captures `this` or by reference (`[this]`, `[&]`, `[&x]`, `[p = this]`) handed
#     to an executor or observer (`post`, `postAfter`, `observe...`, `addObserver`), to
#     `QTimer::singleShot` or `connect` without a context object, or as the completion of an
#     APIClient or IPC client call. Qt's context forms pass: `QTimer::singleShot(ms, ctx, f)`
#     and `connect(sender, signal, ctx, f)`.
# A file may hold no more than its entry (a file not listed: none). The counts only fall: a file
# below its entry is named, to have the entry lowered (`11-lifetimes.sh --lower` does it), but
# does not fail the step (several people land at once).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
python3 - "$@" <<'PY'
import bisect, os, re, sys

ALLOWED = "scripts/test.d/lifetimes-allowed.txt"
TOPS = ("app", "base", "common", "platform", "server", "services", "bench", "fuzz")
CONSTRUCT = {"base/WeakOwner.h", "base/OwnerToken.h"}

LITERAL = re.compile(r'//[^\n]*|/\*.*?\*/|\b(?:u8|u|U|L)?R"([^()\\ ]{0,16})\(.*?\)\1"|'
                     r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)

def blank(text):
    """The text with comments and string and character literals blanked, lines kept."""
    return LITERAL.sub(lambda m: ('""' if m.group(0)[0] != "/" else " ") +
                       "\n" * m.group(0).count("\n"), text)

HAND_LOCK = re.compile(r"(?:\.|->)\s*lock\s*\(\s*\)")
UNIQUE_LOCK = re.compile(r"(?<!\w)lock\s*$")  # std::unique_lock's lock(), not a token's
EXPIRED = re.compile(r"\.\s*expired\s*\(\s*\)")
# Calls whose lambda arguments are kept and run later.
LATER = re.compile(
    r"post|postAfter|observe|observe[A-Z]\w*|addObserver|singleShot|connect|"
    # APIClient's calls (get, put, remove and perform with their reply type)
    r"sendBackendPost|postEncoded|(?:get|put|remove|perform)<|"
    # the IPC clients: IpcClient, TarnwickClient, MeetingAgentJobClient,
    # GoogleMeetDetectionClient
    r"call|prepareProjects|launch|raw|startJob|jobStatus|cancelJob|readUntracked|"
    r"browserHost|focusedField|codingWords|requestPermission")
CALLEE = re.compile(r"(?<![\w~])(\w+)\s*(<[^;(){}]*>)?\s*$")
# A lambda whose captures name `this` or a reference, at an argument's start.
OWNER_LAMBDA = re.compile(r"[(,]\s*(\[([^\[\]]*?(?:\bthis\b|&)[^\[\]]*)\])\s*(?:\(|\{|mutable\b|->)")
# Arguments before the lambda that make Qt's context form: (ms, ctx, f), (src, sig, ctx, f).
CONTEXT_AT = {"singleShot": 2, "connect": 3}
# A connect of fewer arguments is a Signal's (base/Signal.h), whose owner disconnects it.
QT_ARGUMENTS = {"connect": 3}

def arguments(text, open_paren):
    """The top-level arguments of the call whose '(' is at open_paren, with their offsets."""
    args, depth, start, i = [], 0, open_paren + 1, open_paren
    while i < len(text):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append((start, text[start:i]))
                return args
        elif c == "," and depth == 1:
            args.append((start, text[start:i]))
            start = i + 1
        elif c == ";" and depth <= 1:
            return args  # not a call after all
        i += 1
    return args

def enclosing_call(text, pos):
    """The '(' of the call whose argument starts at pos; None outside a call's arguments."""
    depth, i = 0, pos - 1
    while i >= 0:
        c = text[i]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth == 0:
                return i if c == "(" else None
            depth -= 1
        elif c == ";" and depth == 0:
            return None
        i -= 1
    return None

def owner_captured(captures):
    for c in (c.strip() for c in captures.split(",")):
        if c == "this" or c.startswith("&") or re.fullmatch(r"\w+\s*=\s*this", c):
            return True
    return False

def sites(text):
    code = blank(text)
    starts = [m.end() for m in re.finditer(r"\n", code)]
    line = lambda pos: bisect.bisect_right(starts, pos) + 1
    found = []
    for m in HAND_LOCK.finditer(code):
        if not UNIQUE_LOCK.search(code, max(0, m.start() - 40), m.start()):
            found.append((line(m.start()), "a weak token locked by hand"))
    for m in EXPIRED.finditer(code):
        found.append((line(m.start()), "a weak token checked by hand (expired())"))
    for m in OWNER_LAMBDA.finditer(code):
        if not owner_captured(m.group(2)):
            continue
        paren = enclosing_call(code, m.start(1))
        callee = paren is not None and CALLEE.search(code, max(0, paren - 300), paren)
        if not callee:
            continue
        name = callee.group(1)
        if not LATER.fullmatch(name + ("<" if callee.group(2) else "")) and not LATER.fullmatch(name):
            continue
        if name in ("get", "put", "remove", "perform") and not callee.group(2):
            continue
        args = arguments(code, paren)
        if len(args) < QT_ARGUMENTS.get(name, 0):
            continue
        index = sum(1 for offset, _ in args if offset <= m.start(1)) - 1
        if name in CONTEXT_AT:
            before = [a for _, a in args[:index] if not re.fullmatch(r"\s*Qt::\w+\s*", a)]
            if len(before) >= CONTEXT_AT[name]:
                continue  # Qt's context form: the connection ends with the context
        capture = "[" + " ".join(m.group(2).split()) + "]"
        found.append((line(m.start(1)), f"a {capture} lambda handed to {name}()"))
    return sorted(found)

def sources():
    for top in TOPS:
        for folder, dirs, files in os.walk(top):
            dirs[:] = sorted(d for d in dirs if d != "tests")  # tests hold their own lifetimes
            for f in sorted(files):
                path = os.path.join(folder, f)
                if f.endswith((".h", ".cpp")) and path not in CONSTRUCT:
                    yield path

allowed = {}
for number, raw in enumerate(open(ALLOWED), 1):
    entry = raw.split("#", 1)[0].split()
    if not entry:
        continue
    if len(entry) != 2 or not entry[1].isdigit():
        sys.exit(f"{ALLOWED}:{number}: expected 'PATH COUNT', got: {raw.strip()}")
    allowed[entry[0]] = int(entry[1])

if sys.argv[1:2] == ["--counts"]:  # the entries the tree holds today
    for path in sources():
        if n := len(sites(open(path, errors="replace").read())):
            print(path, n)
    sys.exit(0)

over, lower, kinds, counted = [], [], {}, {}
for path in sources():
    found = sites(open(path, errors="replace").read())
    for _, kind in found:
        key = "lambdas holding `this` or a reference" if " lambda" in kind else kind
        kinds[key] = kinds.get(key, 0) + 1
    counted[path] = len(found)
    limit = allowed.get(path, 0)
    if len(found) > limit:
        over.append((path, limit, found))
for path, limit in sorted(allowed.items()):
    if counted.get(path, 0) < limit:
        lower.append(f"{path} {counted.get(path, 0)} (entry {limit})")

print("hand-written lifetimes outside tests: " +
      ", ".join(f"{n} {k}" for k, n in sorted(kinds.items())))
if lower and sys.argv[1:2] == ["--lower"]:  # writes the lowered entries, raising none
    kept = []
    for raw in open(ALLOWED):
        entry = raw.split("#", 1)[0].split()
        if entry and counted.get(entry[0], 0) < int(entry[1]):
            if counted.get(entry[0], 0):
                kept.append(f"{entry[0]} {counted[entry[0]]}\n")
        else:
            kept.append(raw)
    open(ALLOWED, "w").write("".join(kept))
    print(f"lowered in {ALLOWED}:")
    print("\n".join("  " + l for l in lower))
elif lower:
    print(f"these files hold fewer than {ALLOWED} allows; lower their entries to (or run "
          "this step with --lower):")
    print("\n".join("  " + l for l in lower))
if over:
    print("these files hold more hand-written lifetimes than "
          f"{ALLOWED} allows: hold the owner through WeakOwner/OwnerToken "
          "(life_.bind, life_.post, life_.postAfter, life_.bindOn) or give Qt a context object "
          "(docs/architecture.md, Conventions)")
    for path, limit, found in over:
        print(f"{path}: {len(found)}, allowed {limit}")
        for number, kind in found:
            print(f"  {path}:{number}: {kind}")
    sys.exit(1)
print("lifetimes: none new")
PY
