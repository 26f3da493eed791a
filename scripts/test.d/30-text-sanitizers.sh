#!/usr/bin/env bash
# Runs the tests of the text layer (the ICU layer of base, the styler's text passes and the
# person styles' text work, hostile input included) built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Any finding fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}-text-sanitizers"
"$root/scripts/text-sanitizer-build.sh" "$build" orv_base_text_tests orv_app_dictation_text_tests \
  orv_app_styles_text_tests

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/app/dictation/text/orv_base_text_tests" --gtest_brief=1
"$build/app/dictation/text/orv_app_dictation_text_tests" --gtest_brief=1
"$build/app/styles/text/orv_app_styles_text_tests" --gtest_brief=1
echo "text sanitizers: no findings"
