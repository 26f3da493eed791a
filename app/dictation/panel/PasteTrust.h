#pragma once

#include <optional>
#include <string>

namespace orv {

class Accessibility;
class Workspace;

// What "trusted" means for pasting on this desktop, and the words the onboarding and the
// Keyboard settings use for it. On X11: the desktop's accessibility with XTest. On Wayland
// (PasteAccess names the session's clipboard and chord): a clipboard the desktop lets Orvindle
// set and a way to press the chord, with the user's yes where the desktop asks (GNOME).
struct PasteTrust {
  static bool isTrusted(Accessibility& accessibility);
  // The desktop asked and the user said no, left the question open or took the grant back.
  static bool isRefused();
  // The Keyboard page's notice while auto-paste is on and the paste cannot happen.
  static std::string noticeText(Accessibility& accessibility);
  // Its button: "Open Settings" (X11), "Ask Again" (refused on Wayland), none.
  static std::optional<std::string> noticeButton(Accessibility& accessibility);
  // What the button does: opens the accessibility settings, or puts the desktop's question again.
  static void request(Accessibility& accessibility, Workspace& workspace);
  // The onboarding's row under "Typing into apps".
  static std::string onboardingText();
};

} // namespace orv
