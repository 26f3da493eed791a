#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv::OnDeviceStyler {

// Formats a tidied take for its pocket by rules alone: a chat greeting with a name stays on the
// first line ("Hi Sam, can you call me?"), then the lone "i", run-on questions, day names,
// sentence capitals, question marks and a final period.
std::string ruleFormat(std::string_view text, std::string_view pocket);

// The rule passes over a cleaned model answer: the e-mail frame or an added sign-off and
// greeting are cut, a dropped question lead is put back, a short chat is kept on one line, then
// the lone "i", spoken numbers, capitals, question marks and a final period.
std::string finishAnswer(std::string_view answer, std::string_view spoken, std::string_view pocket,
                         bool hasEmailParts, const std::optional<std::string>& userName);

} // namespace orv::OnDeviceStyler
