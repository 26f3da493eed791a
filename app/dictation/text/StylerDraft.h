#pragma once

#include "app/dictation/text/StylerEngine.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::OnDeviceStyler {

// What the styler gives back.
struct Draft {
  std::string text; // the text to paste
  Engine engine = Engine::onDevice;
  std::optional<std::string> reason; // absent when the model's answer was used as it came
  bool fellBackToRaw = false;        // text is the request's text unchanged
  std::optional<std::int64_t> modelMilliseconds;
  std::optional<std::string> modelText; // the finished answer, before the guard decided

  bool operator==(const Draft&) const = default;
};

} // namespace orv::OnDeviceStyler
