#pragma once

#include "base/ObservedValue.h"

#include <optional>
#include <string>

namespace orv {

// What the learned-word notice shows: the spelling that was learned and the one it replaces.
struct CorrectionLearnedModel {
  struct Copy {
    std::string word;  // the learned spelling
    std::string wrong; // the spelling it replaces
    bool operator==(const Copy&) const = default;
  };

  ObservedValue<std::optional<Copy>> copy; // absent until a notice is presented
};

} // namespace orv
