#include "base/StrictJson.h"

namespace orv {
namespace {

// Calls `visit` with each character outside strings, the quote that opens a string included;
// stops when `visit` returns false. Whether it went to the end.
template <class Visit> bool eachCharOutsideStrings(std::string_view text, Visit visit) {
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    if (!visit(c))
      return false;
  }
  return true;
}

// Nesting depth of arrays and objects outside strings; stops early past the limit.
bool withinDepth(std::string_view text, size_t limit) {
  size_t depth = 0;
  return eachCharOutsideStrings(text, [&](char c) {
    if (c == '[' || c == '{')
      return ++depth <= limit;
    if ((c == ']' || c == '}') && depth > 0)
      --depth;
    return true;
  });
}

} // namespace

size_t jsonTreeCost(std::string_view text) {
  constexpr size_t nodeBytes = 48;
  constexpr size_t stringBytes = 48;
  size_t nodes = 1;
  size_t strings = 0;
  eachCharOutsideStrings(text, [&](char c) {
    if (c == '"')
      ++strings;
    else if (c == '{' || c == '[' || c == ',' || c == ':')
      ++nodes;
    return true;
  });
  return nodes * nodeBytes + strings * stringBytes + text.size();
}

std::optional<nlohmann::json> parseJson(std::string_view text, DecodeError* error) {
  auto fail = [&](std::string explanation) -> std::optional<nlohmann::json> {
    if (error)
      *error = DecodeError(DecodeError::Kind::dataCorrupted, "", "", "", std::move(explanation));
    return std::nullopt;
  };
  if (!withinDepth(text, maxJsonDepth))
    return fail("The given data was not valid JSON: nested too deeply.");
  try {
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, false);
  } catch (const nlohmann::json::parse_error& e) {
    return fail("The given data was not valid JSON (at byte " + std::to_string(e.byte) + ").");
  } catch (const nlohmann::json::exception&) {
    return fail("The given data was not valid JSON.");
  }
}

nlohmann::json parseJsonOrDiscarded(std::string_view text) {
  auto parsed = parseJson(text);
  return parsed ? std::move(*parsed) : nlohmann::json(nlohmann::json::value_t::discarded);
}

} // namespace orv
