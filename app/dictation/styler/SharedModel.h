#pragma once

#include "app/dictation/styler/OnDeviceStyleModel.h"

#include <memory>

namespace orv::OnDeviceStyler {

// The application's one style model, made on first use and kept for the process: the local
// language model server named in the settings.
std::shared_ptr<OnDeviceStyleModel> sharedModel();

} // namespace orv::OnDeviceStyler
