/*
 * Turns a DesktopKeys snapshot into the texts and switches that the settings and the onboarding
 * show. describe() chooses by route; the portal's text then depends on the portal's state, and the
 * compositor's on the desktop's name, with a general text for names other than GNOME and sway. The
 * functions keep no state and ask the desktop nothing, so the same snapshot and key name give the
 * same guide.
 */
#include "platform/hotkeys/DesktopKeysGuide.h"

#include "platform/hotkeys/PortalChordKeys.h"

namespace orv {
namespace {

const char* shortcutName(const std::string& id) {
  if (id == "dictation")
    return "Dictation";
  if (id == "style")
    return "Style of the app in front";
  if (id == "review")
    return "End a hands-free take for review";
  if (id == "meeting")
    return "Meeting";
  if (id == "undo")
    return "Undo a rewrite";
  // An id without a name of its own still gets a row, under this general word.
  return "Shortcut";
}

// How to bind the command form where the portal gives no keys.
std::string commandFormAdvice() {
  // Starts with a space because it is appended to a finished sentence.
  return " Until then, bind the command form in the desktop's own keyboard settings: a custom "
         "shortcut that runs \"orvindle-key hands-free\" (a press starts a hands-free take, "
         "the next ends it; Orvindle's docs/desktops.md lists the command of each chord).";
}

// The rows are filled before the state is looked at, so a failed portal still shows the shortcuts
// it reported earlier.
DesktopKeysGuide portalGuide(const DesktopKeys::Snapshot& keys) {
  DesktopKeysGuide guide;
  const std::string desktop = keys.desktop.empty() ? "this desktop" : keys.desktop;
  guide.heading = "Global shortcuts of " + desktop;
  guide.offersKeyChooser = false;
  const auto& portal = keys.portal;
  for (const auto& s : portal.shortcuts)
    guide.shortcuts.push_back(
        {shortcutName(s.id), s.triggerDescription.empty() ? "Not bound" : s.triggerDescription});
  // Asked with the raw name, not the "this desktop" fallback. An empty result drops the sentence
  // about where to change the keys.
  const std::string where = DesktopKeysGuide::whereToChange(keys.desktop);
  switch (portal.state) {
  case PortalKeysStatus::State::off:
  case PortalKeysStatus::State::starting:
    // The brief stays empty while the answer is awaited.
    guide.body = "Asking " + desktop + " for Orvindle's global shortcuts...";
    break;
  case PortalKeysStatus::State::bound:
    // This state can come with no key set at all, hence the extra sentence at the end of the body.
    guide.offersChangeShortcuts = true;
    guide.brief = "On " + desktop + " these keys are global shortcuts of the desktop" +
                  (where.empty() ? "." : "; change them in " + where + ".");
    guide.body = "They work in every application: hold the dictation shortcut to talk and let "
                 "go to paste; press it twice for hands-free.";
    if (!where.empty())
      guide.body += " Change them in " + where + ".";
    if (!portal.anyBound())
      guide.body += " The desktop bound none of them yet.";
    break;
  case PortalKeysStatus::State::failed:
    guide.heading = "No global shortcuts from " + desktop;
    // A failure without a recorded error reads as a missing portal.
    guide.body = shortcutsPortalErrorText(portal.error.value_or(ShortcutsPortalError::noPortal));
    // Newer portals give shortcuts only to an application with a desktop file.
    if (portal.error == ShortcutsPortalError::sessionRefused)
      guide.body += " Orvindle's desktop file, ~/.local/share/applications/" +
                    std::string(PortalChordKeys::appId) +
                    ".desktop, may be missing: the run command installs it.";
    // The other portal failures come before a session exists or after it has ended; a refused
    // binding happens while one is open.
    guide.offersChangeShortcuts = portal.error == ShortcutsPortalError::bindingRefused;
    // Taken from the body before the long advice is added; swapping these two steps would put all
    // of it into the brief.
    guide.brief = guide.body + " Settings > Keyboard says how to bind the keys instead.";
    guide.body += commandFormAdvice();
    break;
  }
  return guide;
}

// GNOME before 48: a custom shortcut runs the hands-free command.
DesktopKeysGuide gnomeCustomShortcutGuide(const DesktopKeys::Snapshot& keys) {
  // Looks only at customShortcut, so the portal's state and error do not show up here.
  DesktopKeysGuide guide;
  guide.heading = "GNOME's custom shortcut";
  guide.offersKeyChooser = false;
  guide.shortcuts.push_back(
      {"Dictation, hands-free", keys.customShortcut.empty() ? "Not bound" : keys.customShortcut});
  // Shared by both bodies below, and led by a space for the same reason as the command form's
  // advice.
  const std::string behaviour =
      " GNOME reports presses only: a press starts a hands-free take and the next press ends "
      "it; a key held down counts as one press, and the text is pasted once you let go.";
  if (keys.customShortcut.empty()) {
    guide.body = "This GNOME has no global shortcuts for applications. Add a custom shortcut in "
                 "Settings > Keyboard > View and Customise Shortcuts > Custom Shortcuts that "
                 "runs \"orvindle-key hands-free\" (the README gives the commands)." +
                 behaviour;
    guide.brief = "On GNOME the key works once you add a custom shortcut that runs "
                  "\"orvindle-key hands-free\" (Settings > Keyboard says how).";
  } else {
    guide.body = "This GNOME has no global shortcuts for applications: the key works through "
                 "your custom shortcut, " +
                 keys.customShortcut + ", which runs \"orvindle-key hands-free\"." + behaviour +
                 " Change it in Settings > Keyboard > View and Customise Shortcuts.";
    guide.brief = "On GNOME, " + keys.customShortcut +
                  " (your custom shortcut) starts a hands-free take and ends it.";
  }
  return guide;
}

// sway: "nop" bindings that start no program; Orvindle hears them on sway's socket.
// The key is the one those lines bind, whatever the X11 setting says.
DesktopKeysGuide swayBindingsGuide(const DesktopKeys::Snapshot& keys) {
  // The list of shortcuts stays empty: the snapshot carries no triggers for sway's bindings.
  DesktopKeysGuide guide;
  guide.heading = "sway's own key bindings";
  guide.offersKeyChooser = false;
  guide.body = "sway gives applications no global keys of their own: the keys are bindings in "
               "sway's configuration. Add the README's \"bindsym ... nop orvindle press "
               "dictation\" lines and reload sway; they bind Right Ctrl (Control_R) for "
               "dictation, with Super, Alt and Ctrl+M for the chords. They start no program: "
               "Orvindle hears each one on sway's socket. Hold the key to talk and let go to "
               "paste; press it twice for hands-free.";
  // A portal that was tried and failed explains itself first. Both the state and an error are
  // needed, as the error is dereferenced; the brief does not mention it.
  if (keys.portal.state == PortalKeysStatus::State::failed && keys.portal.error)
    guide.body = shortcutsPortalErrorText(*keys.portal.error) + " " + guide.body;
  guide.brief = "On sway the keys work once you add the README's bindsym lines to its "
                "configuration (Settings > Keyboard says how).";
  return guide;
}

} // namespace

std::string DesktopKeysGuide::whereToChange(const std::string& desktop) {
  // Compares the exact name, so "GNOME" or an empty name gives an empty string and the callers
  // leave the sentence out.
  if (desktop == "KDE Plasma")
    return "Plasma's Shortcuts settings (kcmshell5 kcm_keys), under orvindle";
  return {};
}

DesktopKeysGuide DesktopKeysGuide::describe(const DesktopKeys::Snapshot& keys,
                                            const std::string& fnName) {
  // Each Route has its case; the empty guide after the switch serves only a value outside the
  // enum.
  switch (keys.route) {
  case DesktopKeys::Route::x11:
    // Filled by position: heading, body, brief, shortcuts, offersKeyChooser,
    // offersChangeShortcuts. The last two are both bool, so reordering them in the struct would
    // swap their meaning here without an error.
    return {"Keys read from X11",
            "Orvindle sees the dictation key (" + fnName +
                ") in every application of this X11 session. Choose another key below.",
            {},
            {},
            true,
            false};
  case DesktopKeys::Route::portal:
    return portalGuide(keys);
  case DesktopKeys::Route::compositorBinding: {
    if (keys.desktop == "GNOME")
      return gnomeCustomShortcutGuide(keys);
    if (keys.desktop == "sway")
      return swayBindingsGuide(keys);
    // Capitalised because it opens the body's sentence; the brief further down has the name in
    // mid-sentence and so spells the fallback in lower case.
    const std::string desktop = keys.desktop.empty() ? "This desktop" : keys.desktop;
    // The brief is left empty here and set below, after the body may have gained the portal's
    // error in front.
    DesktopKeysGuide guide{"The compositor's own key bindings",
                           desktop + " gives applications no global keys of their own. Bind "
                                     "the dictation key and its chords in its configuration to "
                                     "commands that run \"orvindle-key press dictation\", "
                                     "\"orvindle-key release dictation\" and so on (Orvindle's "
                                     "docs/desktops.md says how).",
                           {},
                           {},
                           false,
                           false};
    if (keys.portal.state == PortalKeysStatus::State::failed && keys.portal.error)
      guide.body = shortcutsPortalErrorText(*keys.portal.error) + " " + guide.body;
    guide.brief = "On " + (keys.desktop.empty() ? std::string("this desktop") : keys.desktop) +
                  " the keys work once you bind them in its configuration (Settings > Keyboard "
                  "says how).";
    return guide;
  }
  case DesktopKeys::Route::none:
    return {"No global keys",
            "This session gives Orvindle no global keys: dictate from the main window.",
            "This session gives Orvindle no global keys.",
            {},
            false,
            false};
  }
  return {};
}

} // namespace orv
