/*
 * Checks phrases of the session notice for three desktop environments: X11 gives no notice, while
 * sway and KDE on Wayland are each told where the keys come from.
 */
#include "app/settings/HotkeySettings.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(HotkeySessionNotice, SaysWhereTheKeysComeFromAndWhatTheWindowsAre) {
  auto notice = [](DesktopSession::Environment env) {
    return HotkeySettings::sessionNotice(DesktopSession::fromEnvironment(env));
  };
  EXPECT_EQ(notice({{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}), "");
  const std::string sway =
      notice({{"XDG_SESSION_TYPE", "wayland"}, {"SWAYSOCK", "/run/sway.sock"}, {"DISPLAY", ":1"}});
  EXPECT_NE(sway.find("sway's own key bindings"), std::string::npos) << sway;
  EXPECT_EQ(sway.find("no XWayland"), std::string::npos) << sway;
  // The only case without DISPLAY, and the only one whose notice reports that XWayland is missing.
  const std::string kde = notice({{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "KDE"}});
  EXPECT_NE(kde.find("a shortcut of the desktop"), std::string::npos) << kde;
  EXPECT_NE(kde.find("no XWayland in this session"), std::string::npos) << kde;
}

} // namespace
} // namespace orv
