#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// A note row. `intentsJson` holds the intents object as JSON text, exactly as last written.
struct StoredNote {
  int64_t id = 0;
  int64_t userId = 0;
  std::string title;
  std::string transcript;
  std::optional<std::string> enhancedText;
  std::optional<std::string> category;
  std::optional<std::string> workflowType;
  std::string createdAt;
  std::optional<std::string> updatedAt;
  std::optional<double> durationSeconds;
  std::optional<std::string> platform;
  std::optional<std::string> sourceApp;
  std::optional<std::string> sourceBundleId;
  std::optional<std::string> intentsJson;
  std::optional<std::string> timezone;
  // The client's key of the note ("Idempotency-Key"): one note per key and user.
  std::optional<std::string> clientKey;
  // A digest of the body first sent with that key (none for notes kept before it was recorded):
  // the same key with another body is a client's mistake, not a repeat.
  std::optional<std::string> clientBodyHash;
};

} // namespace orv
