#pragma once

namespace orv {

// The four layers a meeting scene's content draws, back to front.
enum class OnbMtgPart { windows, cards, island, cursor };

} // namespace orv
