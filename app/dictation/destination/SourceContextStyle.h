#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"
#include "app/dictation/destination/MeetingAction.h"
#include "app/styles/PersonStyleStore.h"
#include "base/SettingsStore.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What a take's source suggests: the output kind, the style label and the follow-up apps.
namespace orv {

struct PocketTableRow {
  PocketType kind;
  std::vector<std::string> entries;
};

inline constexpr const char* workflowOverridesKey = "appWorkflowOverrides";

const std::vector<PocketTableRow>& appPocketTable();  // bundle-identifier families
const std::vector<PocketTableRow>& sitePocketTable(); // lower-case hosts
const std::vector<PocketType>& defaultPocketOrder();

std::optional<PocketType>
suggestedPocket(const std::optional<NoteSourceContext>& source,
                const SettingsStore& defaults = SettingsStore::standard());
std::optional<PocketType> pocketForWebHost(const std::optional<std::string>& host);
// A browser tab's normalised host, else the application's name.
std::string shownSourceName(const NoteSourceContext& source);
std::string styleLabel(const std::optional<NoteSourceContext>& source,
                       const SettingsStore& defaults = SettingsStore::standard());
// The person style linked to a source's destination key, else to the id of the destination
// that key matches (the destinations of the store's own settings).
std::optional<PersonStyle> personStyleForContext(const PersonStyleStore& store,
                                                 const std::optional<NoteSourceContext>& source);

// The follow-up applications offered for a kind: at most 3, each with an icon.
using IconCheck = std::function<bool(MeetingAction::App)>;
std::vector<MeetingAction::App> followUpApps(PocketType kind,
                                             const std::set<std::string>& connected,
                                             const IconCheck& hasIcon = MeetingAction::hasIcon);

} // namespace orv
