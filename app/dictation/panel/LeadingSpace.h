#pragma once

#include <optional>
#include <string_view>

namespace orv {

// Whether a take pasted into a field needs one space before it, so that it does not run into
// the word already there ("are you" + "well" must not give "are youwell").
class LeadingSpace {
public:
  // `before` is the field's text just before the caret (its last character is enough): empty
  // at the start of the field. No space at the start of a field, after white space or an
  // opening bracket or quote, nor before a take that starts with white space or with
  // punctuation that closes ("," "." ")"...).
  static bool wanted(std::string_view before, std::string_view take);
};

} // namespace orv
