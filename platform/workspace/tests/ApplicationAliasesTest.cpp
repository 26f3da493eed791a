/*
 * Checks the mapping between Linux applications and the identifiers the tables use, in both
 * directions. The first test resolves a desktop id, window class and instance to an identifier;
 * the second goes from a Linux id to an identifier and on to the name shown. Files shows both:
 * org.gnome.Nautilus resolves to com.apple.finder, and that identifier is named "Files" again.
 */
#include "platform/workspace/ApplicationAliases.h"

#include <gtest/gtest.h>

using namespace orv;
using std::nullopt;
using OptText = std::optional<std::string>;

TEST(ApplicationAliases, LinuxIdsOfTheTablesApplications) {
  // Many applications have two rows, one with a desktop id and one without, so that the window
  // class and instance alone must lead to the same identifier. Different programs may share one:
  // GNOME Terminal, Konsole, xterm and foot all become com.apple.Terminal.
  struct Case {
    OptText desktopId, wmClass, wmInstance, expected;
  } cases[] = {
      {"google-chrome", "Google-chrome", "google-chrome", "com.google.Chrome"},
      {nullopt, "Google-chrome", "google-chrome", "com.google.Chrome"},
      {"google-chrome-beta.desktop", nullopt, nullopt, "com.google.Chrome.beta"},
      {"firefox-esr", "firefox-esr", "Navigator", "org.mozilla.firefox"},
      {nullopt, "firefox", "Navigator", "org.mozilla.firefox"},
      {"org.gnome.Terminal", "Gnome-terminal", "gnome-terminal-server", "com.apple.Terminal"},
      {nullopt, "Gnome-terminal", "gnome-terminal-server", "com.apple.Terminal"},
      {"org.kde.konsole", "konsole", "konsole", "com.apple.Terminal"},
      {nullopt, "konsole", "konsole", "com.apple.Terminal"},
      {"debian-xterm", "XTerm", "xterm", "com.apple.Terminal"},
      {"debian-uxterm", "UXTerm", "uxterm", "com.apple.Terminal"},
      {nullopt, "UXTerm", "uxterm", "com.apple.Terminal"},
      {"foot", "foot", "foot", "com.apple.Terminal"},
      {"footclient", "footclient", "footclient", "com.apple.Terminal"},
      {"code", "Code", "code", "com.microsoft.VSCode"},
      {nullopt, "Code", "code", "com.microsoft.VSCode"},
      {"code-insiders", "Code - Insiders", "code - insiders", "com.microsoft.VSCodeInsiders"},
      {"slack", "Slack", "slack", "com.tinyspeck.slackmacgap"},
      {nullopt, "Slack", "slack", "com.tinyspeck.slackmacgap"},
      {"org.gnome.Nautilus", "Org.gnome.Nautilus", "org.gnome.Nautilus", "com.apple.finder"},
      {nullopt, "Dolphin", "dolphin", "com.apple.finder"},
      // The desktop's settings stand for the system's, which is never asked about.
      {"org.gnome.Settings", "Gnome-control-center", "gnome-control-center",
       "com.apple.systempreferences"},
      {nullopt, "systemsettings", "systemsettings", "com.apple.systempreferences"},
      {"xfce-settings-manager", "Xfce4-settings-manager", "xfce4-settings-manager",
       "com.apple.systempreferences"},
      {"kitty", "kitty", "kitty", "net.kovidgoyal.kitty"},
      {"Alacritty", "Alacritty", "Alacritty", "org.alacritty"},
      {"dev.zed.Zed", "dev.zed.Zed", "zed", "dev.zed.Zed"},
      // Any other application keeps its desktop id, or has none.
      {"org.gnome.gedit", "Gedit", "gedit", "org.gnome.gedit"},
      {nullopt, "Acme", "acme", nullopt},
      {"", "", "", nullopt},
  };
  // A failing row does not stop the others; the message names it by desktop id and class, with "-"
  // for a missing one.
  for (const auto& c : cases)
    EXPECT_EQ(ApplicationAliases::resolve(c.desktopId, c.wmClass, c.wmInstance), c.expected)
        << c.desktopId.value_or("-") << " " << c.wmClass.value_or("-");
}

// The identifiers stand for Linux applications, which are shown under their own names; one
// that no Linux application maps onto has none.
TEST(ApplicationAliases, TableIdentifiersAreShownAsTheLinuxApplications) {
  // The way back has one name per identifier, so each row uses a Linux id whose own application
  // supplies that name.
  struct Case {
    std::string linuxId;
    std::string name;
  } cases[] = {
      {"org.gnome.Evolution", "Evolution"}, {"org.gnome.Nautilus", "Files"},
      {"gnome-terminal", "Terminal"},       {"org.gnome.Settings", "Settings"},
      {"org.gnome.Calendar", "Calendar"},   {"google-chrome", "Google Chrome"},
      {"code", "Visual Studio Code"},       {"zapzap", "WhatsApp"},
  };
  for (const auto& c : cases) {
    const auto id = ApplicationAliases::bundleIdentifier(c.linuxId);
    // Ends the test here, since the next line dereferences the identifier.
    ASSERT_TRUE(id) << c.linuxId;
    EXPECT_EQ(ApplicationAliases::linuxName(*id), c.name) << c.linuxId;
  }
  // These must give no name at all, rather than the identifier itself as a substitute.
  for (const char* foreignOnly : {"com.apple.MobileSMS", "com.googlecode.iterm2", "", "x"})
    EXPECT_EQ(ApplicationAliases::linuxName(foreignOnly), nullopt) << foreignOnly;
}
