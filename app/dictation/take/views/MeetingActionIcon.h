#pragma once

#include "app/dictation/destination/MeetingAction.h"
#include "platform/workspace/DesktopEntries.h"

#include <QIcon>

#include <functional>

namespace orv {

// The icon of a follow-up action's target application: the icon-theme icon (or icon file) of
// the installed application that serves it, found through the target's identifiers, else the
// drawn Gmail or Slack artwork, else none (the badge draws its tile). A found icon is kept for
// the process; a miss is looked up again on a later call (the desktop files read again at most
// every 5 seconds), so an application installed meanwhile is found. Main thread only.
class MeetingActionIcon {
public:
  static QIcon icon(MeetingAction::App app);
  // The same with the installed applications read by `installed` at each miss.
  static QIcon icon(MeetingAction::App app, const std::function<DesktopEntries()>& installed);
  // "ServiceIconGmail", "ServiceIconSlack": the application's own artwork; none for other names.
  static QIcon artwork(const std::string& name);
};

} // namespace orv
