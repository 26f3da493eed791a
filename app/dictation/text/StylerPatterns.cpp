/*
 * Keeps each expression in a function-local static, so the first call compiles it, later calls
 * return the same object, and C++ makes that first step safe across threads. Callers get const
 * references that stay valid until the program ends.
 */
#include "app/dictation/text/StylerPatterns.h"

namespace orv::OnDeviceStyler {

const IcuRegex& StylerPatterns::filler() {
  // The look-arounds demand a whole word, so "her" and "umbrella" stay whole. The blanks after it
  // belong to the match: cutting "um, " from "so um, we" leaves "so we".
  static const IcuRegex re = IcuRegex::compile("(?<![\\p{L}\\p{N}'’])(?:u+m+|u+h+|e+r+m+|e+r+|a+h+|"
                                               "h+m+|m+m+)(?![\\p{L}\\p{N}'’])[,.]?[ \\t]*",
                                               IcuRegex::caseInsensitive);
  return re;
}

const IcuRegex& StylerPatterns::connectorComma() {
  static const IcuRegex re =
      IcuRegex::compile("\\b(and|or|but)\\s*,\\s+", IcuRegex::caseInsensitive);
  return re;
}

const IcuRegex& StylerPatterns::repeatedRun() {
  static const IcuRegex re = IcuRegex::compile(
      "(?<![\\p{L}'’])((?:[\\p{L}'’]+[ \\t,]+){0,2}[\\p{L}'’]+)[ \\t,]+\\1(?![\\p{L}'’])",
      IcuRegex::caseInsensitive);
  return re;
}

const IcuRegex& StylerPatterns::takeOpener() {
  static const IcuRegex re = IcuRegex::compile(
      "^(?:(?:hey|hi)[ ,]+)?(?:okay,? so|ok,? so|yeah,? so|right,? so|so)[ ,]+(?=\\p{L})",
      IcuRegex::caseInsensitive);
  return re;
}

const IcuRegex& StylerPatterns::sentenceOpener() {
  static const IcuRegex re =
      IcuRegex::compile("(^|[.!?]\\s+|\\n)(?:okay,?\\s+so|ok,?\\s+so|so|okay|yeah),?\\s+(?=\\p{L})",
                        IcuRegex::caseInsensitive);
  return re;
}

const IcuRegex& StylerPatterns::word() {
  static const IcuRegex re = IcuRegex::compile("[\\p{L}\\p{N}]+(?:['’:][\\p{L}\\p{N}]+)*");
  return re;
}

const IcuRegex& StylerPatterns::loneI() {
  // Without the case flag a capital "I" never matches; the look-ahead leaves "i.e." alone, while
  // the "i" of "i'm" does match.
  static const IcuRegex re = IcuRegex::compile("\\bi\\b(?!\\.)");
  return re;
}

const IcuRegex& StylerPatterns::runOnQuestion() {
  // In "call me tomorrow can you" the match is the blank before "can"; in "when can you" the
  // listed word "when" prevents it.
  static const IcuRegex re = IcuRegex::compile(
      "(?<![.!?,;:])\\s++(?<!\\b(?:and|so|if|but|or|that|when|what|where|why|how|which|who|"
      "whether|because|time|day|much|many|long|then|until|till|before|after|as|than|whatever|"
      "whenever|wherever|i|we|they|you|he|she|it)\\s)(?=(?:can|could|would|will|did|do|are|have|"
      "has|is) (?:you|someone|anyone|somebody|anybody|everyone|we|i)\\b)",
      IcuRegex::caseInsensitive);
  return re;
}

const IcuRegex& StylerPatterns::listMarker() {
  static const IcuRegex re = IcuRegex::compile("^(?:\\d+\\.|->|-)\\s");
  return re;
}

const IcuRegex& StylerPatterns::sentenceBoundary() {
  static const IcuRegex re = IcuRegex::compile("(?<=[.!?])\\s+(?=\\S)");
  return re;
}

const IcuRegex& StylerPatterns::clauseBoundary() {
  static const IcuRegex re =
      IcuRegex::compile("[.;!?]|,\\s*(?:and|but|so)\\b|\\band then\\b", IcuRegex::caseInsensitive);
  return re;
}

} // namespace orv::OnDeviceStyler
