#pragma once

#include "app/styles/PersonStyle.h"
#include "app/styles/text/PersonStyleHabits.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// The fixed clean-up of the model's reply to a person-style rewrite: tags, Markdown and quotes
// off, the model's preamble, acknowledgement, greeting, names, small talk and sign-off out, then
// the person's wording, lines, questions, closers and emoji. The result may be empty.
namespace orv::OnDeviceStyler {

// Dashes the model uses where the person writes a comma: "—", "–" and "―".
const std::vector<std::string>& cleanupDashes();
// Ways of addressing someone that go unless the person's samples use them.
const std::vector<std::string>& addressTerms();

std::string cleanPersonOutput(std::string_view reply, const PersonStyle& style,
                              std::string_view speakerName, const PersonStyleHabits& habits,
                              std::string_view body, std::string_view addressee);
// A sign-off phrase, the person's sign-off, or a phrase and a known name ("Cheers Sam").
bool isSignOffLine(std::string_view line, const PersonStyleHabits& habits,
                   const std::set<std::string>& knownNames);
std::string removeUnusedAddressTerms(std::string_view text,
                                     const std::vector<std::string>& samples);
std::string tidyLineStart(std::string_view line);

} // namespace orv::OnDeviceStyler
