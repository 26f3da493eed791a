#pragma once

#include "app/dictation/text/MeetingAction.h"

#include <string>
#include <variant>
#include <vector>

namespace orv::OnDeviceStyler {

// A structured answer of the model: a list, or meeting notes.
struct StructuredAnswer {
  struct List {
    std::string heading;
    std::vector<std::string> items;
    bool operator==(const List&) const = default;
  };
  struct Meeting {
    std::vector<std::string> notes;
    std::vector<std::string> decisions;
    std::vector<MeetingAction> actions;
    bool operator==(const Meeting&) const = default;
  };

  std::variant<List, Meeting> value;
  bool operator==(const StructuredAnswer&) const = default;
};

} // namespace orv::OnDeviceStyler
