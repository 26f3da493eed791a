#pragma once

namespace orv {

// Where the placement preview's take animation stands.
enum class DictationPlacementStage { idle, live, open, processing, pasted, landed };

} // namespace orv
