#pragma once

#include "app/dictation/styler/CloudRewriter.h"

#include <memory>

namespace orv::OnDeviceStyler {

// What the cloud is asked when a take goes there, exactly as the caller gave it.
struct CloudRewrite {
  std::shared_ptr<CloudRewriter> service;
  std::string text;
  PocketType pocket = PocketType::note;
  std::optional<NoteSourceContext> source;
};

} // namespace orv::OnDeviceStyler
