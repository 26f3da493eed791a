#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// The body of an integration's code exchange (POST "/api/integrations/<provider>/token").
struct ExchangeRequest {
  std::string code;
  std::string redirectUri;
  std::string clientId;
  std::string codeVerifier;          // empty when no flow preceded the exchange
  std::optional<std::string> scope;  // the scopes joined with spaces; absent when that is empty
  std::string publicClient = "true"; // the text "true", not a JSON boolean

  static constexpr std::string_view jsonTypeName = "ExchangeRequest";
  static ExchangeRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ExchangeRequest&) const = default;
};

} // namespace orv
