#!/usr/bin/env bash
# The test command's record of what passed only at its second attempt (the list should stay
# empty: each entry is a test or step that fails now and then).
#   second-attempts.sh ctest LOG      prints, from ctest's output with --repeat until-pass, each
#                                     test that failed and then passed, with its first failure's
#                                     line ("file:line: Failure" and the message's first line, or
#                                     ctest's verdict for a crash or a time-out)
#   second-attempts.sh note NAME LINE adds a step that passed at its second attempt, or a press a
#                                     desktop run had to repeat, to the file
#                                     $ORV_SECOND_ATTEMPTS (nothing when it is not set)
set -euo pipefail
case "${1:-}" in
ctest)
  awk '
    function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t\r]+$/, "", s); return s }
    /^ *Start +[0-9]+: / { current = ""; next }
    /^ *([0-9]+\/[0-9]+ )?Test +#[0-9]+: / {
      line = $0
      sub(/^ *([0-9]+\/[0-9]+ )?Test +#[0-9]+: /, "", line)
      name = line; sub(/ .*/, "", name)
      verdict = substr(line, length(name) + 1)
      sub(/^ *\.* */, "", verdict); sub(/ +[0-9.]+ sec$/, "", verdict)
      current = ""
      if (verdict ~ /^Passed/) { if (name in first) passed[name] = 1; next }
      if (verdict ~ /Skipped|Not Run|Disabled/) next
      if (!(name in first)) { first[name] = trim(verdict); order[++n] = name; current = name }
      next
    }
    current != "" && /: Failure$/ {
      where = trim($0)
      if ((getline message) > 0) where = where " " trim(message)
      first[current] = where
      current = ""
    }
    END { for (i = 1; i <= n; i++) if (order[i] in passed) print order[i] ": " first[order[i]] }
  ' "$2"
  ;;
note)
  [ -z "${ORV_SECOND_ATTEMPTS:-}" ] || printf '%s: %s\n' "$2" "${3:-}" >>"$ORV_SECOND_ATTEMPTS"
  ;;
*)
  echo "usage: $0 ctest LOG | note NAME LINE" >&2
  exit 2
  ;;
esac
