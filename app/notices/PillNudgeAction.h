/*
 * Carries what a nudge's button does as a tagged value: each alternative is its own struct,
 * holding a string only where the action needs one, and the static functions wrap them. Nothing is
 * run here; that is left to whoever visits the variant.
 */
#pragma once

#include <string>
#include <variant>

namespace orv {

// What a nudge's button does beyond closing the card.
struct PillNudgeAction {
  struct OpenURL {
    std::string url;
    bool operator==(const OpenURL&) const = default;
  };
  struct UseMicrophone {
    std::string uid;
    bool operator==(const UseMicrophone&) const = default;
  };
  struct Dismiss {
    bool operator==(const Dismiss&) const = default;
  };
  struct OpenMainWindow {
    bool operator==(const OpenMainWindow&) const = default;
  };
  struct EnableLoginItem {
    bool operator==(const EnableLoginItem&) const = default;
  };
  // Dismiss stands first, so a default-constructed action, as in a PillNudge that sets none, holds
  // Dismiss.
  std::variant<Dismiss, OpenURL, UseMicrophone, OpenMainWindow, EnableLoginItem> value;

  static PillNudgeAction openURL(std::string url) { return {OpenURL{std::move(url)}}; }
  static PillNudgeAction useMicrophone(std::string uid) { return {UseMicrophone{std::move(uid)}}; }
  static PillNudgeAction dismiss() { return {Dismiss{}}; }
  static PillNudgeAction openMainWindow() { return {OpenMainWindow{}}; }
  static PillNudgeAction enableLoginItem() { return {EnableLoginItem{}}; }
  bool operator==(const PillNudgeAction&) const = default;
};

} // namespace orv
