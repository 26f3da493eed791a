#pragma once

#include "services/tarnwick/tests/TarnwickTestSupport.h"

#include <filesystem>
#include <string>

namespace orv::test {

// The stand-in for Claude Code's `claude` that tests install as an executable. Its behaviour
// comes from the environment it inherits:
// - FAKE_CLAUDE_RECORD: a folder; "--help" leaves "help.<pid>" there, a run leaves
//   "run.<pid>.args" (arguments, each ended by NUL), ".pwd" and ".env", and "term.<pid>" when
//   it receives SIGTERM while ignoring it.
// - FAKE_CLAUDE_HELP: what "--help" prints (a usage line by default).
// - FAKE_CLAUDE_MODE=stream: a run prints the file FAKE_CLAUDE_STREAM as its output (the
//   stream-json event stream), after FAKE_CLAUDE_TICKS pauses of 0.05 s (none by default),
//   ignoring SIGTERM when FAKE_CLAUDE_IGNORE_TERM is set, and exits with FAKE_CLAUDE_EXIT.
// - FAKE_CLAUDE_MODE=commit: as stream, after writing its prompt (the argument after "-p") to
//   "change.txt" where it runs and committing it with git.
// - FAKE_CLAUDE_MODE=json (print mode, as the project preparation runs it): saves its standard
//   input as "run.<pid>.stdin", writes FAKE_CLAUDE_OUT_BYTES and FAKE_CLAUDE_ERR_BYTES bytes of
//   filler to standard output and error (none by default), then behaves as stream (ticks, TERM,
//   the file FAKE_CLAUDE_STREAM when set, FAKE_CLAUDE_EXIT).
// - FAKE_CLAUDE_BACKGROUND set (stream and commit): first leaves a member in its process group
//   that ignores SIGTERM, noting "bg.pid" in the record folder and a line in its "bg.term" for each
//   SIGTERM.
inline std::string fakeClaudeScript() {
  return R"(#!/bin/sh
rec="$FAKE_CLAUDE_RECORD"
if [ "$1" = "--help" ]; then
  [ -n "$rec" ] && : > "$rec/help.$$"
  printf '%s\n' "${FAKE_CLAUDE_HELP:-Usage: claude [options] [command] [prompt]}"
  exit 0
fi
if [ -n "$rec" ]; then
  for a in "$@"; do printf '%s\0' "$a"; done > "$rec/run.$$.args"
  pwd > "$rec/run.$$.pwd"
  env > "$rec/run.$$.env"
fi
if [ -n "$FAKE_CLAUDE_BACKGROUND" ]; then
  sh -c 'trap "echo term >> \"$0/bg.term\"" TERM; echo $$ > "$0/bg.pid.tmp"; mv "$0/bg.pid.tmp" "$0/bg.pid"; while :; do sleep 0.05; done' "$rec" &
fi
if [ "$FAKE_CLAUDE_MODE" = commit ]; then
  printf '%s\n' "$2" > change.txt
  git add change.txt && git -c user.name=Fake -c user.email=fake@example.invalid -c commit.gpgsign=false commit -qm 'Meeting change' > /dev/null 2>&1 || exit 3
  FAKE_CLAUDE_MODE=stream
fi
if [ "$FAKE_CLAUDE_MODE" = json ]; then
  if [ -n "$rec" ]; then cat > "$rec/run.$$.stdin"; fi
  [ -n "$FAKE_CLAUDE_OUT_BYTES" ] && head -c "$FAKE_CLAUDE_OUT_BYTES" /dev/zero | tr '\0' x
  [ -n "$FAKE_CLAUDE_ERR_BYTES" ] && head -c "$FAKE_CLAUDE_ERR_BYTES" /dev/zero | tr '\0' x >&2
  [ -z "$FAKE_CLAUDE_STREAM" ] && FAKE_CLAUDE_STREAM=/dev/null
  FAKE_CLAUDE_MODE=stream
fi
case "$FAKE_CLAUDE_MODE" in
stream)
  [ -n "$FAKE_CLAUDE_IGNORE_TERM" ] && trap ': > "$rec/term.$$"' TERM
  i=0
  while [ "$i" -lt "${FAKE_CLAUDE_TICKS:-0}" ]; do sleep 0.05; i=$((i + 1)); done
  cat "$FAKE_CLAUDE_STREAM"
  exit "${FAKE_CLAUDE_EXIT:-0}"
  ;;
esac
exit 2
)";
}

// Writes the fake as `folder`/claude and returns its path.
inline std::filesystem::path installFakeClaude(const std::filesystem::path& folder) {
  writeFile(folder / "claude", fakeClaudeScript(), 0755);
  return folder / "claude";
}

} // namespace orv::test
