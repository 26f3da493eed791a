/*
 * Turns stored rows into the records sent to clients, field by field, so the password hash and the
 * client key stay behind. Notes are moved, users copied, and a note's intents are decoded from
 * their JSON text on the way.
 */
#include "server/WireMapping.h"

#include "base/Log.h"

namespace orv {

User WireMapping::user(const StoredUser& row) {
  User u;
  u.id = row.id;
  u.email = row.email;
  u.name = row.name;
  u.createdAt = row.createdAt;
  u.primaryPocket = row.primaryPocket;
  u.onboardingComplete = row.onboardingComplete;
  u.privacyMode = row.privacyMode;
  u.emailVerified = row.emailVerified;
  // A verified account gets no deadline, even if its row still holds one.
  if (!row.emailVerified)
    u.emailVerificationDeadline = row.emailVerificationDeadline;
  u.isAdmin = row.isAdmin;
  return u;
}

Note WireMapping::note(StoredNote row) {
  Note n;
  n.id = row.id;
  n.userId = row.userId;
  n.title = std::move(row.title);
  n.transcript = std::move(row.transcript);
  n.enhancedText = std::move(row.enhancedText);
  n.category = std::move(row.category);
  n.workflowType = std::move(row.workflowType);
  n.createdAt = std::move(row.createdAt);
  n.updatedAt = std::move(row.updatedAt);
  n.durationSeconds = row.durationSeconds;
  n.platform = std::move(row.platform);
  n.sourceApp = std::move(row.sourceApp);
  n.sourceBundleId = std::move(row.sourceBundleId);
  // Reads the row after the moves above, which is fine while they leave id and intentsJson
  // untouched.
  n.intentsJson = intents(row);
  return n;
}

std::optional<IntentsExtractResponse> WireMapping::intents(const StoredNote& row) {
  if (!row.intentsJson)
    return std::nullopt;
  auto decoded = decodeJson<IntentsExtractResponse>(std::string_view(*row.intentsJson));
  // The log names the note, since the caller can't tell this from a note without intents.
  if (!decoded) {
    Log::line("Server", "note " + std::to_string(row.id) + " has unreadable intents");
    return std::nullopt;
  }
  return std::move(*decoded.value);
}

} // namespace orv
