#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv::OnDeviceStyler {

// Turns a spoken enumeration into a list: "things for tomorrow one buy milk two call Sam three
// book the car" gives an intro line and numbered items; "first ... second ..." gives sentences
// led by "First," and "Second,". Nothing when the text is no spoken list. With `paragraphs`,
// ordinal items are separated by blank lines.
std::optional<std::string> spokenList(std::string_view text, bool paragraphs);

// One ordinal item: the style word capitalised, ", ", the item and a final "." when it has no
// end mark ("Second, do B.").
std::string ordinalItem(std::string_view styleWord, std::string_view item);

} // namespace orv::OnDeviceStyler
