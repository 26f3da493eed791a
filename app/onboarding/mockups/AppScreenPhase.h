#pragma once

namespace orv {

// The phases of a take played on a mock screen, in the order they come.
enum class AppScreenPhase { idle, listening, typing, sent };

} // namespace orv
