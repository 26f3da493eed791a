#pragma once

#include "app/dictation/text/StylerSpan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {
class IcuRegex;
}

namespace orv::OnDeviceStyler {

// Removes spoken corrections of numbers ("at three, no, four") and writes number phrases as
// digits where a reader expects them: counts of plural things, times, dates, money, percent,
// numbered labels and every number of ten or more.
std::string spokenNumbers(std::string_view text);

// A number phrase read from span `index`: how many spans it consumes and how it is written, or
// nothing when it stays in words.
struct NumberPhrase {
  std::size_t consumed = 0;
  std::string written;
};
std::optional<NumberPhrase> numberPhrase(std::size_t index, const std::vector<Span>& spans,
                                         std::string_view text, bool leadingA);

// At least 4 characters, ends in "s" but not "ss", "us", "is" or "'s", and no known non-plural.
bool looksPlural(std::string_view word);
// "12500" gives "12,500".
std::string groupThousands(std::int64_t value);

const IcuRegex& numberTokenPattern();
const IcuRegex& numberCorrectionPattern();

} // namespace orv::OnDeviceStyler
