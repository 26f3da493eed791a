#pragma once

#include "base/IcuRegex.h"

namespace orv::OnDeviceStyler {

// The fixed expressions of the rule passes, compiled once on first use and shared.
struct StylerPatterns {
  static const IcuRegex& filler();           // um, uh, erm ... with a following , or . and blanks
  static const IcuRegex& connectorComma();   // "and, " "or, " "but, "
  static const IcuRegex& repeatedRun();      // one to three words said twice
  static const IcuRegex& takeOpener();       // "okay so", "so" ... at the start of a take
  static const IcuRegex& sentenceOpener();   // the same at sentence starts
  static const IcuRegex& word();             // a span
  static const IcuRegex& loneI();            // "i" as a whole word
  static const IcuRegex& runOnQuestion();    // the blank before an unpunctuated "can you"
  static const IcuRegex& listMarker();       // "1. ", "-> ", "- " at a line start
  static const IcuRegex& sentenceBoundary(); // blanks after . ! ?
  static const IcuRegex& clauseBoundary();   // . ; ! ? ", and" ", but" ", so" "and then"
};

} // namespace orv::OnDeviceStyler
