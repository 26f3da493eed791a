#pragma once

namespace orv::testing {

// Opens a window of the given WM_CLASS on the test display and names it the active window on
// the root, as a window manager would. The window stays open until the process ends.
void showActiveTestWindow(const char* instance, const char* className);

} // namespace orv::testing
