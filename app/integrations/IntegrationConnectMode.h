#pragma once

#include <optional>
#include <string>

namespace orv {

// How the user connects an integration.
struct IntegrationConnectMode {
  enum class Kind {
    apiKey,      // the user pastes a key
    automatic,   // a system permission, no sign-in
    oauthSignIn, // an OAuth sign-in in the browser
    webhookURL,  // the user supplies a webhook address
  };

  Kind kind = Kind::automatic;
  std::string placeholder;            // apiKey: the input field's placeholder
  std::optional<std::string> helpURL; // apiKey: where to get a key

  static IntegrationConnectMode apiKey(std::string placeholder,
                                       std::optional<std::string> helpURL = std::nullopt) {
    return {Kind::apiKey, std::move(placeholder), std::move(helpURL)};
  }
  static IntegrationConnectMode automatic() { return {Kind::automatic, {}, {}}; }
  static IntegrationConnectMode oauthSignIn() { return {Kind::oauthSignIn, {}, {}}; }
  static IntegrationConnectMode webhookURL() { return {Kind::webhookURL, {}, {}}; }

  bool operator==(const IntegrationConnectMode&) const = default;
};

} // namespace orv
