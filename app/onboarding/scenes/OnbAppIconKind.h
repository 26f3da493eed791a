#pragma once

namespace orv {

// The applications whose icon the dictation scenes draw (their own order, not the mock screens').
enum class OnbAppIconKind { whatsapp, gmail };

} // namespace orv
