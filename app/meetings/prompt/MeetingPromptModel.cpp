/*
 * Gives the expanded height for the current mode, which the panel uses for its clickable and hover
 * areas; a 32 point notch with a prompt gives 152.
 */
#include "app/meetings/prompt/MeetingPromptModel.h"

namespace orv {

double MeetingPromptModel::expandedHeight() const {
  const bool live = liveModel != nullptr;
  switch (mode.kind) {
  case Mode::Kind::prompt:
    return notchHeight + 120;
  case Mode::Kind::recording:
    return notchHeight + 128;
  case Mode::Kind::message:
    return notchHeight + (live ? 252 : 132);
  case Mode::Kind::starting:
    return notchHeight + 64;
  case Mode::Kind::processing:
    return notchHeight + (live ? 196 : 80);
  }
  return notchHeight;
}

} // namespace orv
