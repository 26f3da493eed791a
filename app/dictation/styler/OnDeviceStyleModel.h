#pragma once

#include "app/dictation/text/OutputShape.h"
#include "app/dictation/text/StructuredAnswer.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <functional>
#include <optional>
#include <string>

namespace orv {

// The on-device language model as the styler uses it. Calls never block: answers come back
// through the callbacks, once each, on a thread of the model's choosing.
class OnDeviceStyleModel {
public:
  using Availability = std::function<void(std::optional<std::string> unavailableReason)>;
  template <class T> using Answer = std::function<void(Outcome<T>)>;

  virtual ~OnDeviceStyleModel() = default;

  // Nothing when the model can run, else a short reason word ("not-enabled", "not-ready",
  // "unknown").
  virtual void unavailableReason(Availability done) = 0;
  // Gets the model ready for calls with these instructions. Never fails.
  virtual void prewarm(const std::string& instructions) = 0;
  // One free-text answer. `cancelled` turning true asks the call to stop.
  virtual void respond(const std::string& instructions, const std::string& prompt,
                       long maximumResponseTokens, Cancellable cancelled,
                       Answer<std::string> done) = 0;
  // One structured answer, for the list and meeting shapes.
  virtual void generate(const std::string& instructions, const std::string& prompt,
                        OnDeviceStyler::OutputShape shape, long maximumResponseTokens,
                        Cancellable cancelled, Answer<OnDeviceStyler::StructuredAnswer> done) = 0;
};

} // namespace orv
