#pragma once

#include "base/RegexMatch.h"

#include <string_view>
#include <vector>

namespace orv::OnDeviceStyler {

// The matches of the filler, repeated-run and connector-comma expressions in a text: the same
// lists as their findAll gives, found by reading the text once. Where the text around a place is
// ASCII the match is read from it directly; elsewhere the expression itself is tried there.
std::vector<RegexMatch> fillerMatches(std::string_view text);
std::vector<RegexMatch> repeatedRunMatches(std::string_view text);
std::vector<RegexMatch> connectorCommaMatches(std::string_view text);

} // namespace orv::OnDeviceStyler
