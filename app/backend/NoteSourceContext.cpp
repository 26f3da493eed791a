/*
 * Captures the application in front through a Workspace, the shared one unless the caller passes
 * its own, and maps a context to and from JSON.
 */
#include "app/backend/NoteSourceContext.h"

#include "platform/workspace/Workspace.h"

namespace orv {

std::optional<NoteSourceContext> NoteSourceContext::frontmostApplication() {
  return frontmostApplication(Workspace::shared());
}

std::optional<NoteSourceContext>
NoteSourceContext::frontmostApplication(const Workspace& workspace) {
  auto app = workspace.frontmostApplication();
  // A missing bundle identifier is no reason to refuse: only the name is needed.
  if (!app || !app->localizedName || app->localizedName->empty())
    return std::nullopt;
  return NoteSourceContext{*app->localizedName, app->bundleIdentifier, std::nullopt};
}

// The host stays empty here, as it is not part of the JSON.
NoteSourceContext NoteSourceContext::decode(const JsonReader& r) {
  NoteSourceContext v;
  v.appName = r.required<std::string>("appName");
  v.bundleIdentifier = r.optional<std::string>("bundleIdentifier");
  return v;
}

void NoteSourceContext::encode(JsonWriter& w) const {
  w.put("appName", appName);
  w.put("bundleIdentifier", bundleIdentifier);
}

} // namespace orv
