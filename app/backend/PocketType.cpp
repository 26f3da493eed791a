#include "app/backend/PocketType.h"

#include "base/SettingsStore.h"

namespace orv {

std::string displayName(PocketType kind, const SettingsStore& settings) {
  switch (kind) {
  case PocketType::email:
    return "Email";
  case PocketType::text:
    return "Text";
  case PocketType::list:
    return "List";
  case PocketType::note:
    return "Note";
  case PocketType::social:
    return "Social";
  case PocketType::meeting:
    return "Meeting";
  case PocketType::custom:
    return settings.string("customWorkflowName").value_or("My Workflow");
  }
  return {};
}

std::string displayName(PocketType kind) {
  return displayName(kind, SettingsStore::standard());
}

} // namespace orv
