#pragma once

#include "app/styles/PersonStyle.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The checks of a person-style rewrite before it is used: it must not copy a passage of an
// example message, and must keep the dictation's content, numbers and names without bringing in
// the examples' own.
namespace orv::OnDeviceStyler {

// The reasons the guard gives, one per check, in the order the checks run.
inline constexpr const char* copiedSampleReason = "copied-sample";
inline constexpr const char* lostContentReason = "lost-content";
inline constexpr const char* lostNumberReason = "lost-number";
inline constexpr const char* addedNumberReason = "number-added";
inline constexpr const char* sampleNameReason = "sample-name";

// Words too common to count as content (72, lower case, without apostrophes).
const std::unordered_set<std::string>& contentStopWords();

// Nothing when the rewrite may be used, else the reason of the first check it fails. `take` is
// the dictation after spoken self-corrections, `examples` the samples the prompt showed, `body`
// the dictated body the model was given (the take stands in for it when absent).
std::optional<std::string> personGuard(std::string_view take, std::string_view rewrite,
                                       const PersonStyle& style, std::string_view speakerName,
                                       const std::vector<std::string>& examples,
                                       const std::optional<std::string>& body);
// A content stem survives as itself, in a longer stem that begins with it, or as a longer form of
// a rewrite stem of more than 3 characters ("planner" through "plan", not "cart" through "car").
bool stemSurvives(const std::string& stem, const std::unordered_set<std::string>& rewriteStems);

} // namespace orv::OnDeviceStyler
