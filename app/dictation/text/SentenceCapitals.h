#pragma once

#include <string>
#include <string_view>

namespace orv::OnDeviceStyler {

// Upper-cases the first letter of the text, of every line and of every sentence that follows
// ".", "?" or "!" and whitespace; opening marks and blanks before the letter are passed over.
std::string capitaliseSentenceStarts(std::string_view text);

} // namespace orv::OnDeviceStyler
