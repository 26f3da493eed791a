#pragma once

namespace orv {

// How far a take's text got: into the field, onto the clipboard for the user to paste, or
// only into Notes (no clipboard could be set). `waiting` while the desktop's question is open.
enum class DeliveryOutcome { pasted, copied, inNotes, waiting };

} // namespace orv
