#pragma once

#include "app/backend/ActionItem.h"
#include "app/backend/ActionsSummary.h"
#include "base/ObservedValue.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv {

class ActionsService;

// The state of a list of the user's follow-up items: the open ones grouped by when they are
// due, the done ones, loading flags and per-item errors. No page shows it yet, so it has no
// operations of its own. Main thread only.
class ActionsViewModel {
public:
  ObservedValue<ActionsSummary> summary;
  ObservedValue<std::vector<ActionItem>> doneItems;
  ObservedValue<bool> isLoading{false};
  ObservedValue<bool> isLoadingDone{false};
  ObservedValue<std::optional<std::string>> loadError;
  ObservedValue<std::set<int64_t>> settling;               // items in the middle of a change
  ObservedValue<std::map<int64_t, std::string>> rowErrors; // an error text per item id
  ObservedValue<bool> showDone{false};
  ObservedValue<bool> usingSampleData{false};

  ActionsService* service = nullptr; // shared, not owned
  bool hasLoaded = false;
};

} // namespace orv
