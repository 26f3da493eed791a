#pragma once

namespace orv {

// The moment of a take the scene notch pill shows.
enum class OnbPillPhase { recording, processing, done };

} // namespace orv
