#pragma once

#include <string>
#include <vector>

namespace orv {

// The spellings learned from the user's edits after a paste. Learning is not built yet, so
// there are none; the live engine's hints already ask for them.
class CorrectionLearningService {
public:
  // The promoted spellings and those seen within the last 30 days, de-duplicated.
  static std::vector<std::string> promotedWords() { return {}; }
};

} // namespace orv
