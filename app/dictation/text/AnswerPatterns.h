#pragma once

#include "base/IcuRegex.h"

namespace orv::OnDeviceStyler {

// The fixed expressions of the prompts, the answer clean-up and the guard, compiled once on first
// use.
struct AnswerPatterns {
  static const IcuRegex& dictationTag();   // <dictation>, </dictation>
  static const IcuRegex& promptTag();      // dictation, example(s) and voice tags
  static const IcuRegex& subjectLine();    // "Subject: ..." at the very start
  static const IcuRegex& preamble();       // "Sure! Here's the rewritten email:" line
  static const IcuRegex& bracketedLabel(); // a line that is only "[Email]"
  // "the other one", "the red ones": "one" used as a pronoun after a determiner.
  static const IcuRegex& pronounOne();
};

} // namespace orv::OnDeviceStyler
