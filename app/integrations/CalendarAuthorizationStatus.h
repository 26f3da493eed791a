#pragma once

namespace orv {

// How far the application may use the desktop's calendars. The desktop's store asks no
// permission: it gives full access while it is reachable and is denied otherwise, so the other
// values are never reported on this system but keep their meaning for callers.
enum class CalendarAuthorizationStatus { notDetermined, restricted, denied, fullAccess, writeOnly };

} // namespace orv
