#pragma once

namespace orv {

// The size class of a take's presentation: quick for a held Fn, standard otherwise.
enum class FloatingPanelMode { standard, quick };

} // namespace orv
