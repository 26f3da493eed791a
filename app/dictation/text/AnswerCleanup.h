#pragma once

#include <string>
#include <string_view>

namespace orv::OnDeviceStyler {

// Removes what language models add around an answer: dictation tags, code fences, bold marks,
// dashes (as ", "), a subject line, a "Here is the rewritten email:" preamble, bracketed label
// lines, heading marks, extra blank lines and quotes around the whole answer; then puts capitals
// at sentence starts.
std::string cleanAnswer(std::string_view answer);

} // namespace orv::OnDeviceStyler
