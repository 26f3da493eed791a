/*
 * Describes where a note comes from and which kind of output is wanted, and turns a kind into its
 * shown name or a raw string into its kind. Both lookup tables follow the order of the enum, so
 * they must change together with it.
 */
#pragma once

// Stand-in for the backend's source and output-kind records until they land in app/backend.
#include "base/SettingsStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv {

struct NoteSourceContext {
  std::string appName;
  std::optional<std::string> bundleIdentifier;
  std::optional<std::string> host;
  bool operator==(const NoteSourceContext&) const = default;
};

enum class PocketType { email, text, list, note, social, meeting, custom };

inline std::optional<PocketType> pocketTypeFromRaw(std::string_view raw) {
  static constexpr std::string_view raws[] = {"email",  "text",    "list",  "note",
                                              "social", "meeting", "custom"};
  // An exact, case-sensitive match: "list" is at index 2 and gives PocketType::list, while "List"
  // gives none.
  for (int i = 0; i < 7; ++i)
    if (raws[i] == raw)
      return PocketType(i);
  return std::nullopt;
}

inline std::string displayName(PocketType kind) {
  static const char* names[] = {"Email", "Text", "List", "Note", "Social", "Meeting"};
  // Handled before the table, which has no entry for custom.
  if (kind == PocketType::custom)
    return SettingsStore::standard().string("customWorkflowName").value_or("My Workflow");
  return names[int(kind)];
}

} // namespace orv
