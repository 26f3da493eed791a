#pragma once

#include "app/backend/ActionItem.h"
#include "base/StrictJson.h"

#include <cstdint>
#include <vector>

namespace orv {

// A user's open actions grouped by when they are due. Lists absent or null read as empty;
// without "counts" the counts are the lengths of the lists.
struct ActionsSummary {
  struct Counts {
    int64_t today = 0;
    int64_t overdue = 0;
    int64_t later = 0;
    int64_t undated = 0;

    static constexpr std::string_view jsonTypeName = "Counts";
    static Counts decode(const JsonReader& object);
    void encode(JsonWriter& object) const;
    bool operator==(const Counts&) const = default;
  };

  std::vector<ActionItem> today;
  std::vector<ActionItem> overdue;
  std::vector<ActionItem> later;
  std::vector<ActionItem> undated;
  Counts counts;

  static constexpr std::string_view jsonTypeName = "ActionsSummary";
  static ActionsSummary decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ActionsSummary&) const = default;
};

} // namespace orv
