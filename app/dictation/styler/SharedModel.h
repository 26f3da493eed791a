#pragma once

#include "app/dictation/styler/OnDeviceStyleModel.h"

#include <memory>

namespace orv {
class LocalModelClient;
}

namespace orv::OnDeviceStyler {

// The client of the local language model server named in the settings, made on first use and
// kept for the process; every on-device model of the application goes through it, so one probe
// serves a take.
std::shared_ptr<LocalModelClient> sharedModelClient();

// The application's one style model, over sharedModelClient().
std::shared_ptr<OnDeviceStyleModel> sharedModel();

} // namespace orv::OnDeviceStyler
