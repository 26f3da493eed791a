#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/styles/FirstUseStyle.h"

#include <string>
#include <vector>

namespace orv {

// Everything about one first-use style question (the controller's `Ask`): built by the
// controller, loaded into the card's model and handed back when the answer is recorded.
struct FirstUseAsk {
  NoteSourceContext context;    // for a browser, with the host read live
  std::string askKey;           // written to the asked record; the Styles row's key
  std::vector<std::string> ids; // every key of the destination, no duplicates
  std::string name;             // the destination's display name
  FirstUseStyle::PasteKind kind = FirstUseStyle::PasteKind::other;
  std::string sampleKey;         // the personal-style key pasted samples go under
  bool needsCustomRow = false;   // not a known destination: a preset adds a custom row
  bool needsSettingsRow = false; // not a built-in style app: a preset adds a Styles row
  bool operator==(const FirstUseAsk&) const = default;
};

} // namespace orv
