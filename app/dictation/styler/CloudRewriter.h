#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"
#include "base/Outcome.h"

#include <functional>
#include <optional>
#include <string>

namespace orv::OnDeviceStyler {

// The backend's rewrite of a take, used when the on-device model cannot serve it: one text back
// or one error.
class CloudRewriter {
public:
  virtual ~CloudRewriter() = default;
  virtual void enhance(const std::string& text, PocketType pocket,
                       const std::optional<NoteSourceContext>& source,
                       std::function<void(Outcome<std::string>)> done) = 0;
};

} // namespace orv::OnDeviceStyler
