#pragma once

#include "app/dictation/text/EmailParts.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orv::OnDeviceStyler {

// Splits an e-mail take into the greeting, the body, the sign-off and the name signed after it
// ("hi sam ... cheers Ana"). A sign-off followed by words counts only when those words start
// with the user's first name.
EmailParts emailParts(std::string_view text, const std::optional<std::string>& userName);

// Cuts a greeting the model put at the start of its answer, unless the speaker opened with one.
std::string dropAddedGreeting(std::string_view answer, std::string_view given);
// Cuts a sign-off line (and a name line under it) the model put at the end of its answer,
// unless the speaker said a sign-off word.
std::string dropAddedSignOff(std::string_view answer, std::string_view given);
// The body of a model's e-mail answer: its greeting line, sign-off and name lines, stock
// closings ("Hope this helps!") and an opening pleasantry the speaker did not say are removed,
// so that the spoken frame can be put back around it.
std::string stripEmailFrame(std::string_view answer, std::string_view given,
                            const std::optional<std::string>& userName);
// Puts back the "could you" the model dropped from a spoken question ("could you send me the
// file" answered "Send me the file." gives "Could you send me the file.").
std::string restoreQuestionLead(std::string_view answer, std::string_view given);

// The line's words start with a sign-off phrase followed by at most three words, all of them
// words of the user's name ("Cheers, Ana").
bool isSignOffLine(std::string_view line, const std::unordered_set<std::string>& nameWords);
// The line starts with a stock closing ("Looking forward ...") whose key word was not said.
bool isAddedClosing(std::string_view line, const std::unordered_set<std::string>& spokenWords);
// One to three capitalised words without sentence marks or a colon.
bool looksLikeNameLine(std::string_view line);
// Drops whitespace-only lines at both ends.
void trimBlankEdgeLines(std::vector<std::string>& lines);

} // namespace orv::OnDeviceStyler
