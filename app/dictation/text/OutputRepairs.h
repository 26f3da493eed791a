#pragma once

#include "app/dictation/text/EmailParts.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orv::OnDeviceStyler {

// The e-mail as pasted: the spoken greeting, the body, and the sign-off with the signed name (or
// the user's first name under "Cheers,"), as blocks separated by blank lines.
std::string assembleEmail(const EmailParts& parts, std::string_view body,
                          const std::optional<std::string>& userName);
// The first word of the user's name with its first character upper-cased ("ana b" gives
// "Ana"); nothing without a name.
std::optional<std::string> signatureName(const std::optional<std::string>& userName);

// One item of a structured answer without dictation tags, list markers and trailing
// punctuation ("- Call Dave." gives "Call Dave").
std::string cleanItem(std::string_view text);
// The items less those that say the same as an earlier one (60 % of the content stems shared
// both ways).
std::vector<std::string> dropNearDuplicates(const std::vector<std::string>& items);
// Lower-cases the first letter of a meeting task written after its owner, unless the first word
// is a name, "I", or an acronym or mixed-case word.
std::string lowerLeadingCapital(std::string_view text,
                                const std::unordered_set<std::string>& names);

// The set of content stems of the text's words.
std::unordered_set<std::string> contentSet(std::string_view text);
// At least 60 % of the members of `of` are in `in` (true when `of` is empty).
bool mostlyIn(const std::unordered_set<std::string>& of, const std::unordered_set<std::string>& in);

// The clause sharing the most content stems with the text (the first on a tie); nothing without
// clauses.
std::optional<std::string> bestClause(std::string_view text,
                                      const std::vector<std::string>& clauses);
// True when every word of the detail (less "by", "on", "the" ...) was said in the clause that
// best matches the item.
bool detailWasSaid(std::string_view detail, std::string_view item,
                   const std::vector<std::string>& clauses);

} // namespace orv::OnDeviceStyler
