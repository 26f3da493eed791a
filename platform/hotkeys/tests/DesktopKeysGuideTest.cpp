/*
 * Checks what users are told about their keys: the guide that DesktopKeysGuide::describe builds
 * from a snapshot, and the key names HotkeyNames gives for hints. The guide tests fill a snapshot
 * by hand and pass it in, so they touch no shared state. The other tests go through the static
 * setters of DesktopKeys, whose state is shared by the whole process; they must call
 * DesktopKeys::reset before they end, or the next test would start with their route, portal status
 * or reader.
 */
#include "platform/hotkeys/DesktopKeysGuide.h"

#include "base/SettingsStore.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/hotkeys/PortalChordKeys.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orv {
namespace {

// A status that is bound as a whole while one shortcut has no trigger of its own set here.
// Dictation gets "Meta+Space" and undo is passed over; the others share "Ctrl+Alt+X", so a test
// can tell dictation's trigger from the rest but not the rest from each other.
PortalKeysStatus boundOnKde() {
  PortalKeysStatus s;
  s.state = PortalKeysStatus::State::bound;
  s.shortcuts = PortalChordKeys::shortcuts();
  for (auto& shortcut : s.shortcuts)
    if (shortcut.id != "undo") // the user removed it on the desktop
      shortcut.triggerDescription = shortcut.id == "dictation" ? "Meta+Space" : "Ctrl+Alt+X";
  return s;
}

// Leaves customShortcut at its default; a test that needs one sets it on the result. Without a
// `portal` argument the status is a default one, as for a route that never asked a portal.
DesktopKeys::Snapshot snapshot(DesktopKeys::Route route, const std::string& desktop,
                               PortalKeysStatus portal = {}) {
  DesktopKeys::Snapshot s;
  s.route = route;
  s.desktop = desktop;
  s.portal = std::move(portal);
  return s;
}

TEST(DesktopKeysGuide, EachWayOfTheKeysSaysWhatTheUserDoes) {
  PortalKeysStatus refused;
  refused.state = PortalKeysStatus::State::failed;
  refused.error = ShortcutsPortalError::bindingRefused;
  // The failed statuses start as copies of `refused`, so they differ in nothing but the error, and
  // a different text in the guide can come only from that.
  PortalKeysStatus gone = refused;
  gone.error = ShortcutsPortalError::portalGone;
  PortalKeysStatus noId = refused;
  noId.error = ShortcutsPortalError::sessionRefused;
  PortalKeysStatus none;
  none.state = PortalKeysStatus::State::failed;
  none.error = ShortcutsPortalError::noGlobalShortcuts;

  struct GuideCase {
    const char* name;
    DesktopKeys::Snapshot keys;
    std::string heading;
    // A piece the body must contain, not the whole text, so the wording around it can change
    // without breaking the case.
    std::string bodyHas;
    bool chooser;
    bool change;
  };
  const GuideCase cases[] = {
      {"X11", snapshot(DesktopKeys::Route::x11, ""), "Keys read from X11", "(Right Ctrl)", true,
       false},
      {"KDE, bound", snapshot(DesktopKeys::Route::portal, "KDE Plasma", boundOnKde()),
       "Global shortcuts of KDE Plasma", "Plasma's Shortcuts settings", false, true},
      {"GNOME 48, refused", snapshot(DesktopKeys::Route::portal, "GNOME", refused),
       "No global shortcuts from GNOME", "orvindle-key hands-free", false, true},
      {"a newer portal without the desktop file",
       snapshot(DesktopKeys::Route::portal, "GNOME", noId), "No global shortcuts from GNOME",
       "com.orvindle.Orvindle.desktop, may be missing", false, false},
      {"portal gone", snapshot(DesktopKeys::Route::portal, "KDE Plasma", gone),
       "No global shortcuts from KDE Plasma", "went away", false, false},
      {"GNOME before 48", snapshot(DesktopKeys::Route::compositorBinding, "GNOME", none),
       "GNOME's custom shortcut", "has no global shortcuts", false, false},
      // sway hears its "nop" bindings on its socket; another compositor runs orvindle-key.
      {"sway", snapshot(DesktopKeys::Route::compositorBinding, "sway"), "sway's own key bindings",
       "nop orvindle press dictation", false, false},
      {"another compositor", snapshot(DesktopKeys::Route::compositorBinding, "Hyprland"),
       "The compositor's own key bindings", "orvindle-key press dictation", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto guide = DesktopKeysGuide::describe(c.keys, "Right Ctrl");
    EXPECT_EQ(guide.heading, c.heading);
    EXPECT_NE(guide.body.find(c.bodyHas), std::string::npos) << guide.body;
    EXPECT_EQ(guide.offersKeyChooser, c.chooser);
    EXPECT_EQ(guide.offersChangeShortcuts, c.change);
    // The brief is empty exactly when the route is X11: this one comparison demands a text on the
    // other routes and forbids one there.
    EXPECT_EQ(guide.brief.empty(), c.keys.route == DesktopKeys::Route::x11);
    // Off X11 no text offers a lone modifier that cannot work there.
    // (sway's names the key its README lines bind, not the X11 setting.)
    if (c.keys.route != DesktopKeys::Route::x11 && c.keys.desktop != "sway") {
      EXPECT_EQ(guide.body.find("Right Ctrl"), std::string::npos);
      EXPECT_EQ(guide.body.find("Fn"), std::string::npos);
    }
  }
  auto kde = DesktopKeysGuide::describe(
      snapshot(DesktopKeys::Route::portal, "KDE Plasma", boundOnKde()), "Right Ctrl");
  // An assertion that stops the test, as the lines after it index up to 4. The list keeps
  // dictation first and undo last, and shows undo as "Not bound" rather than dropping it.
  ASSERT_EQ(kde.shortcuts.size(), 5u);
  EXPECT_EQ(kde.shortcuts[0], (DesktopKeysGuide::Shortcut{"Dictation", "Meta+Space"}));
  EXPECT_EQ(kde.shortcuts[4], (DesktopKeysGuide::Shortcut{"Undo a rewrite", "Not bound"}));
}

TEST(DesktopKeysGuide, GnomeBefore48ShowsTheCustomShortcutThatWorks) {
  auto keys = snapshot(DesktopKeys::Route::compositorBinding, "GNOME");
  keys.customShortcut = "Ctrl+Alt+D";
  const auto bound = DesktopKeysGuide::describe(keys, "Right Ctrl");
  EXPECT_EQ(bound.heading, "GNOME's custom shortcut");
  ASSERT_EQ(bound.shortcuts.size(), 1u);
  EXPECT_EQ(bound.shortcuts[0].trigger, "Ctrl+Alt+D");
  EXPECT_NE(bound.body.find("your custom shortcut, Ctrl+Alt+D"), std::string::npos) << bound.body;
  EXPECT_NE(bound.body.find("held down counts as one press"), std::string::npos) << bound.body;
  // Nothing of a portal that was never asked, nor of a missing desktop file.
  EXPECT_EQ(bound.body.find("desktop file"), std::string::npos) << bound.body;
  EXPECT_NE(bound.brief.find("Ctrl+Alt+D"), std::string::npos) << bound.brief;

  // The same snapshot with only the shortcut cleared: the one row stays, now "Not bound", and the
  // body turns to the command the user has to bind.
  keys.customShortcut.clear();
  const auto unbound = DesktopKeysGuide::describe(keys, "Right Ctrl");
  EXPECT_EQ(unbound.shortcuts[0].trigger, "Not bound");
  EXPECT_NE(unbound.body.find("orvindle-key hands-free"), std::string::npos) << unbound.body;
}

TEST(DesktopKeys, TheCustomShortcutIsReadFromTheDesktopAsItChanges) {
  std::string bound = "Ctrl+Alt+D";
  // The reader refers to a local variable, so it must not outlive this test. The reset below drops
  // it, which the empty customShortcut after it shows.
  DesktopKeys::setCustomShortcutReader([&bound] { return bound; });
  const auto first = DesktopKeys::current();
  EXPECT_EQ(first.customShortcut, "Ctrl+Alt+D");
  DesktopKeys::reset();
  EXPECT_EQ(DesktopKeys::current().customShortcut, "");
}

class DesktopShortcutNames : public ::testing::Test {
protected:
  DesktopShortcutNames() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orv-desktop-keys-XXXXXX").string();
    // mkdtemp writes the unique suffix over the X's in `pattern` itself, hence the writable
    // buffer, and returns a pointer into it; folder_ takes its own copy before `pattern` goes
    // away.
    folder_ = mkdtemp(pattern.data());
    settings_ = std::make_unique<SettingsStore>(folder_ / "settings.json");
  }
  // Runs after a failed assertion too, so the route and portal set by a test never reach the next
  // one. The error_code overload keeps a folder that can't be removed from throwing out of the
  // destructor.
  ~DesktopShortcutNames() override {
    DesktopKeys::reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_;
  // Held by pointer because the store needs a path inside a folder that exists only once the
  // constructor body has run.
  std::unique_ptr<SettingsStore> settings_;
};

TEST_F(DesktopShortcutNames, TheHintsNameTheShortcutsTheDesktopBound) {
  // One object serves the whole test while the route and the portal status change under it, so its
  // names have to follow the current state rather than the one at construction.
  HotkeyNames keys(*settings_);
  EXPECT_EQ(keys.fn(), "Right Ctrl");
  EXPECT_EQ(keys.commandFn(), "Super+Right Ctrl");
  EXPECT_FALSE(keys.keysAreDesktopShortcuts());

  DesktopKeys::setRoute(DesktopKeys::Route::portal, "KDE Plasma");
  DesktopKeys::setPortal(boundOnKde());
  EXPECT_TRUE(keys.keysAreDesktopShortcuts());
  EXPECT_EQ(keys.fn(), "Meta+Space");
  EXPECT_EQ(keys.commandFn(), "Ctrl+Alt+X");
  EXPECT_FALSE(keys.fnIsFnKey());

  // Refused or gone: no key is named that would not work.
  PortalKeysStatus gone;
  gone.state = PortalKeysStatus::State::failed;
  gone.error = ShortcutsPortalError::portalGone;
  DesktopKeys::setPortal(gone);
  // A failed portal gives neither the earlier "Meta+Space" nor the X11 key "Right Ctrl", but words
  // that describe the shortcut.
  EXPECT_EQ(keys.fn(), "the dictation shortcut");
  EXPECT_EQ(keys.commandFn(), "the style shortcut");
}

} // namespace
} // namespace orv
