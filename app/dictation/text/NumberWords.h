#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::OnDeviceStyler {

// The English number words the styler reads: units zero..nineteen with the ordinals
// first..nineteenth, tens twenty..ninety with twentieth and thirtieth, and the scales hundred and
// thousand. Looked up exactly, lower case.
std::optional<std::int64_t> numberWordValue(std::string_view word);
bool isUnitWord(std::string_view word);    // zero..nineteen, first..nineteenth
bool isTensWord(std::string_view word);    // twenty..ninety, twentieth, thirtieth
bool isOrdinalWord(std::string_view word); // first..nineteenth, twentieth, thirtieth

// The digits at the start of a token: without leading zeros when the rest of the token is empty
// or a unit suffix ("3rd" gives "3", "007" gives "7"); as written otherwise ("007abc" gives
// "007"); nothing when the token does not start with a digit.
std::optional<std::string> digitTokenValue(std::string_view token);

// The numbers a text mentions, in digits or in words, as decimal strings in order of appearance
// ("two hundred and fifty bucks by 3:00" gives "250", "3"). Spoken values that would not fit in
// 64 bits saturate at the largest 64-bit value.
std::vector<std::string> numberValues(std::string_view text);
// The same for a text whose `wordTokens` the caller has already read.
std::vector<std::string> numberValues(std::string_view text,
                                      const std::vector<std::string>& tokensOfText);

} // namespace orv::OnDeviceStyler
