#pragma once

#include "app/dictation/text/StructuredAnswer.h"

#include <string>
#include <string_view>

namespace orv::OnDeviceStyler {

// The text pasted for a structured answer; `dictation` is the text the model was given.
// A list: "-> " lines under an optional "Heading:" (one item: "Heading: Item"). Meeting notes:
// a paragraph of notes, then "Decisions:" and "Actions:" sections; actions whose owner was not
// heard with the task and that only repeat a decision, and notes that repeat what a decision or
// action says, are left out. Nothing usable gives the empty text.
std::string structuredText(const StructuredAnswer& answer, std::string_view dictation);

} // namespace orv::OnDeviceStyler
