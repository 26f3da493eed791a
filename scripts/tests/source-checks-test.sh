#!/usr/bin/env bash
# The source checks of the test command (scripts/test.d/10-layers.sh, 11-lifetimes.sh) on a copy
# of the tree: the tree passes, and what each is there to refuse, planted in the copy, is refused
# with the file named, while what it lets pass passes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
(cd "$root" && find app base common platform server services bench fuzz \
  \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 cp --parents -t "$copy")
mkdir -p "$copy/scripts/test.d"
cp "$root/CMakeLists.txt" "$copy/"
cp "$root"/scripts/test.d/{10-layers.sh,11-lifetimes.sh,lifetimes-allowed.txt} "$copy/scripts/test.d/"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# check STEP passes|refuses [TEXT]: the step's outcome on the copy, and a text its output holds.
check() {
  local step="$1" want="$2" text="${3:-}" out rc=0
  out="$(bash "$copy/scripts/test.d/$step" 2>&1)" || rc=$?
  if [ "$want" = passes ] && [ "$rc" -ne 0 ]; then
    fail "$step should pass:"$'\n'"$out"
  elif [ "$want" = refuses ] && [ "$rc" -eq 0 ]; then
    fail "$step should refuse ($text):"$'\n'"$out"
  elif [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; then
    fail "$step's output lacks \"$text\":"$'\n'"$out"
  fi
}
# plant FILE TEXT: FILE holds TEXT alone (after the earlier case's file is gone).
plant() {
  rm -f "$copy/app/notch/Planted.cpp" "$copy/platform/keychain/Planted.cpp" "$copy/app/notes/Planted.cpp"
  mkdir -p "$(dirname "$copy/$1")"
  printf '%s\n' "$2" >"$copy/$1"
}

check 10-layers.sh passes "layers: one way"
check 11-lifetimes.sh passes "lifetimes: none new"

# Refused: each its own file, the offending line named.
plant app/notch/Planted.cpp 'void Planted::start() {
  next_ = main_.postAfter(
      seconds(1),
      [this] { poll(); });
}'
check 11-lifetimes.sh refuses "app/notch/Planted.cpp:4: a [this] lambda handed to postAfter()"
plant app/notch/Planted.cpp 'void Planted::done() {
  if (auto self = weak.lock())
    (*self)->finish();
}'
check 11-lifetimes.sh refuses "app/notch/Planted.cpp:2: a weak token locked by hand"
plant app/notch/Planted.cpp 'void Planted::done() { if (!alive.expired()) finish(); }'
check 11-lifetimes.sh refuses "app/notch/Planted.cpp:1: a weak token checked by hand"
plant app/notch/Planted.cpp 'void Planted::show() {
  QTimer::singleShot(0, [&] { show(); });
  QObject::connect(button, &QPushButton::clicked, [this] { show(); });
  api_.get<NoteResponse>("/api/notes/1", [self = this](Outcome<NoteResponse> r) {});
}'
check 11-lifetimes.sh refuses "app/notch/Planted.cpp:2: a [&] lambda handed to singleShot()"
check 11-lifetimes.sh refuses "app/notch/Planted.cpp:3: a [this] lambda handed to connect()"
check 11-lifetimes.sh refuses "app/notch/Planted.cpp:4: a [self = this] lambda handed to get()"

# Passes: the construct, Qt's context forms, a Signal's own connection, a unique_lock, and
# what comments and strings only name.
plant app/notch/Planted.cpp 'void Planted::start() {
  next_ = life_.postAfter(main_, seconds(1), [](Planted& p) { p.poll(); });
  QTimer::singleShot(0, this, [this] { poll(); });
  QTimer::singleShot(0, Qt::PreciseTimer, this, [this] { poll(); });
  QObject::connect(button, &QPushButton::clicked, this,
                   [this] { poll(); });
  connection_ = model_.changed.connect([this] { refresh(); });
  std::unique_lock lock(mutex_);
  lock.lock();
  // main_.post([this] { weak.lock(); }) was the old way
  log("weak.lock() [this]");
}'
check 11-lifetimes.sh passes "lifetimes: none new"

# A file over its entry is refused; one under it passes and is named for its entry to fall.
entry="$(grep -m1 -E '^app/[^ ]+ [0-9]+$' "$copy/scripts/test.d/lifetimes-allowed.txt")"
listed="${entry% *}" count="${entry##* }"
plant app/notch/Planted.cpp ''
printf '%s\n' 'void plantedAgain() { if (auto o = weak.lock()) o->go(); }' >>"$copy/$listed"
check 11-lifetimes.sh refuses "$listed: $((count + 1)), allowed $count"
sed -i "s|^$listed $count\$|$listed $((count + 2))|" "$copy/scripts/test.d/lifetimes-allowed.txt"
check 11-lifetimes.sh passes "$listed $((count + 1)) (entry $((count + 2)))"

# The layers: an include of a folder listed later, and of the shell from an area.
plant platform/keychain/Planted.cpp '#include "app/notes/NotesCacheManager.h"'
check 10-layers.sh refuses "platform/keychain/Planted.cpp: app/notes/NotesCacheManager.h"
plant app/notes/Planted.cpp '#include "app/shell/AppDelegate.h"'
check 10-layers.sh refuses "app/notes/Planted.cpp:1:#include \"app/shell/AppDelegate.h\""

[ "$failures" -eq 0 ] || exit 1
echo "source checks: as expected"
