#pragma once

namespace orv {

// Where the meeting finish card stands; only its host changes it.
enum class MeetingFinishPhase { saving, saved, folding };

} // namespace orv
