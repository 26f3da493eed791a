#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::OnDeviceStyler {

// Drops a spoken opener at the start of a chat take ("okay so", "hey, so"); a take that would be
// left empty is kept as it was.
std::string stripTakeOpener(std::string_view text);
// Drops spoken openers at every sentence start of a social post, then puts capitals back and
// breaks the post into paragraphs.
std::string stripSentenceOpeners(std::string_view text);
// "i" as a whole word becomes "I" (an "i." abbreviation stays).
std::string fixLoneI(std::string_view text);
// Ends a sentence before an unpunctuated question that runs on ("... the draft can you check").
std::string splitRunOnQuestions(std::string_view text);
// Upper-cases the days of the week and the months ("march" and "may" excepted).
std::string capitaliseDayNames(std::string_view text);
// The clauses of a text, cut at sentence marks, ", and" / ", but" / ", so" and "and then".
std::vector<std::string> splitClauses(std::string_view text);
// A one-line post of several sentences: the first sentence alone, then paragraphs of two,
// separated by blank lines.
std::string socialParagraphs(std::string_view text);

} // namespace orv::OnDeviceStyler
