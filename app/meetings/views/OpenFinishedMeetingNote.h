#pragma once

#include <cstdint>

namespace orv {

class NotificationCenter;

// Brings the application's main window to the front (or the first window that can be main,
// visible ones first) and posts "openMeetingNote" with the note's ID, whether or not a window
// was found; the main window answers by showing the note.
void openFinishedMeetingNote(std::int64_t noteID, NotificationCenter& center);
void openFinishedMeetingNote(std::int64_t noteID);

} // namespace orv
