#pragma once

#include "app/dictation/take/views/PanelCallbacks.h"

namespace orv {

// What a take's floating panel reads of the application's services: the recorder's level and
// time, the live transcript, the Whisper model's download or load, the chosen microphone and
// this application's identifier. No integration is connected in this build.
struct ContainerPanelSources {
  static PanelSources make();
};

} // namespace orv
