/*
 * Each expression sits in a function-local static, so C++ serialises the first compile between
 * threads and the returned reference stays valid until the program exits.
 */
#include "app/dictation/text/AnswerPatterns.h"

namespace orv::OnDeviceStyler {

const IcuRegex& AnswerPatterns::dictationTag() {
  static const IcuRegex re = IcuRegex::compile("</?\\s*dictation\\s*>", IcuRegex::caseInsensitive);
  return re;
}

const IcuRegex& AnswerPatterns::promptTag() {
  static const IcuRegex re =
      IcuRegex::compile("</?\\s*(dictation|examples?|voice)\\s*>", IcuRegex::caseInsensitive);
  return re;
}

const IcuRegex& AnswerPatterns::subjectLine() {
  static const IcuRegex re =
      IcuRegex::compile("^\\s*subject:[^\\n]*\\n+", IcuRegex::caseInsensitive);
  return re;
}

const IcuRegex& AnswerPatterns::preamble() {
  // The colon and a line break after it are both required, so "Here is the email: hi" on one line
  // does not match.
  static const IcuRegex re = IcuRegex::compile(
      "^\\s*(?:(?:sure|certainly|of course|okay|ok)[,!.]?\\s*)?(?:here is|here's|below is)\\s+"
      "(?:the|your|a)\\s+(?:rewritten|tidied|cleaned up|cleaned|revised|edited|formatted)?\\s*"
      "(?:dictation|email|email body|message|text|version|prompt|note|rewrite)\\b[^\\n]{0,40}:"
      "[ \\t]*\\n+",
      IcuRegex::caseInsensitive);
  return re;
}

const IcuRegex& AnswerPatterns::bracketedLabel() {
  static const IcuRegex re = IcuRegex::compile("(?m)^[ \\t]*\\[[^\\]\\n]{1,40}\\][ \\t]*$\\n?");
  return re;
}

const IcuRegex& AnswerPatterns::pronounOne() {
  // Group 2 holds up to two words before "one", so "the big red one," matches with " big red". The
  // lookahead keeps the following text out of the match and rejects "the one person".
  static const IcuRegex re = IcuRegex::compile(
      "\\b(the|this|that|which|other|another|same|new|old|right|wrong)((?:\\s+[\\p{L}\\p{N}.'`-]+)"
      "{0,2})\\s+ones?\\b(?=\\s*(?:[,.;:!?]|$)|\\s+(?:and|or|but|is|isnt|isn't|was|that|which|"
      "with|in|on|so|then|too)\\b)",
      IcuRegex::caseInsensitive);
  return re;
}

} // namespace orv::OnDeviceStyler
