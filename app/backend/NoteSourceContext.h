#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

class Workspace;

// Where a take or a note came from: the application and, for a browser tab, the web host. Kept
// on this machine only (the notes cache); its JSON form has "appName" and "bundleIdentifier"
// and never the host, so a context with a host does not survive a round trip unchanged.
struct NoteSourceContext {
  std::string appName;
  std::optional<std::string> bundleIdentifier;
  std::optional<std::string> host; // filled in after the context is made

  // The application in front now; nothing when none is, or its name is absent or empty.
  static std::optional<NoteSourceContext> frontmostApplication();
  static std::optional<NoteSourceContext> frontmostApplication(const Workspace& workspace);

  static constexpr std::string_view jsonTypeName = "NoteSourceContext";
  static NoteSourceContext decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const NoteSourceContext&) const = default; // host included
};

} // namespace orv
