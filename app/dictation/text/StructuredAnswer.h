#pragma once

#include "app/dictation/text/MeetingAction.h"

#include <string>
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
  enum class Kind { list, meeting };

  Kind kind = Kind::list;
  List list;       // kind list only
  Meeting meeting; // kind meeting only

  static StructuredAnswer of(List list) { return {Kind::list, std::move(list), {}}; }
  static StructuredAnswer of(Meeting meeting) { return {Kind::meeting, {}, std::move(meeting)}; }
  bool operator==(const StructuredAnswer&) const = default;
};

} // namespace orv::OnDeviceStyler
