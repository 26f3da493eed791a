#pragma once

#include <utility>
#include <vector>

namespace orv {

// Whether the X11 desktop's active window (_NET_ACTIVE_WINDOW) covers a whole screen: the window
// manager marks it _NET_WM_STATE_FULLSCREEN, or its size equals one of `screenSizes` (width,
// height; the position is not compared, so a window the size of another screen counts). False
// without a display or an active window, and for a window of `ownProcess` (_NET_WM_PID).
// Opens its own connection for the one question.
bool isFrontWindowFullScreen(const char* displayName, int ownProcess,
                             const std::vector<std::pair<int, int>>& screenSizes);

} // namespace orv
