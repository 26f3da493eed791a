#pragma once

namespace orv {

// The size class of a take's presentation: compact for a take started by holding the key, full
// for every other start. A quick take may be promoted to standard; nothing demotes it.
enum class FloatingPanelMode { standard, quick };

} // namespace orv
