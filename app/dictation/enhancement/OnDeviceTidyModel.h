#pragma once

#include "app/dictation/enhancement/TidyOutput.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The on-device language model as the tidy pass uses it. Calls never block: answers come back
// through the callbacks, once each.
class OnDeviceTidyModel {
public:
  using Availability = std::function<void(std::optional<std::string> unavailableReason)>;

  virtual ~OnDeviceTidyModel() = default;
  // Nothing when the model can run now, else a short reason word.
  virtual void unavailableReason(Availability done) = 0;
  // The tidied text of `text`, with a title when one is wanted. `cancelled` turning true asks
  // the call to stop at once (the deadline race relies on it).
  virtual void tidy(const std::string& text, const std::vector<std::string>& terms, bool wantsTitle,
                    Cancellable cancelled,
                    std::function<void(Outcome<TidyProvider::Output>)> done) = 0;
};

} // namespace orv
