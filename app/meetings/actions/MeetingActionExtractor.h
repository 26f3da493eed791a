#pragma once

#include "app/dictation/destination/MeetingAction.h"
#include "base/Outcome.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace orv {

// Finds the follow-up actions in a text. No extraction service is configured for takes on this
// system, so every request fails with `notConfigured`.
class MeetingActionExtractor {
public:
  struct ExtractionError : std::exception {
    enum class Code { notConfigured };
    Code code = Code::notConfigured;

    explicit ExtractionError(Code c = Code::notConfigured) : code(c) {}
    const char* what() const noexcept override {
      return "Action extraction is not configured on this Mac.";
    }
    bool operator==(const ExtractionError& other) const { return code == other.code; }
  };

  using Done = std::function<void(Outcome<std::vector<MeetingAction>>)>;

  // `done` runs once, on the calling thread.
  void extract(const std::string& text, const Done& done) const;
};

} // namespace orv
