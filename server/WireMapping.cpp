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
  if (!row.emailVerified)
    u.emailVerificationDeadline = row.emailVerificationDeadline;
  u.isAdmin = row.isAdmin;
  return u;
}

Note WireMapping::note(const StoredNote& row) {
  Note n;
  n.id = row.id;
  n.userId = row.userId;
  n.title = row.title;
  n.transcript = row.transcript;
  n.enhancedText = row.enhancedText;
  n.category = row.category;
  n.workflowType = row.workflowType;
  n.createdAt = row.createdAt;
  n.updatedAt = row.updatedAt;
  n.durationSeconds = row.durationSeconds;
  n.platform = row.platform;
  n.sourceApp = row.sourceApp;
  n.sourceBundleId = row.sourceBundleId;
  if (row.intentsJson) {
    // A stored object that no longer decodes is left out rather than failing the whole list.
    auto intents = decodeJson<IntentsExtractResponse>(std::string_view(*row.intentsJson));
    if (intents)
      n.intentsJson = std::move(*intents.value);
    else
      Log::line("Server", "note " + std::to_string(row.id) + " has unreadable intents");
  }
  return n;
}

} // namespace orv
