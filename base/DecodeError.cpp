/*
 * Builds a decode failure and renders it two ways: a general sentence picked by kind, stored at
 * construction for what(), and detailed lines with path, type or key, put together on each call.
 */
#include "base/DecodeError.h"

namespace orv {

DecodeError::DecodeError(Kind k, std::string p, std::string expected, std::string key,
                         std::string text)
    : kind(k), path(std::move(p)), expectedType(std::move(expected)), missingKey(std::move(key)),
      explanation(std::move(text)) {
  // Runs after the fields are set, since description() reads them. what() returns a pointer into
  // this stored text, so changing a field later does not change what() .
  what_ = description();
}

DecodeError DecodeError::custom(std::string path, std::string text) {
  return DecodeError(Kind::custom, std::move(path), "", "", std::move(text));
}

std::string DecodeError::description() const {
  switch (kind) {
  case Kind::keyNotFound:
  case Kind::valueNotFound:
    return "The data couldn't be read because it is missing.";
  case Kind::typeMismatch:
  case Kind::dataCorrupted:
    return "The data couldn't be read because it isn't in the correct format.";
  case Kind::custom:
    return explanation;
  }
  // Reached only when `kind` holds a value outside the enumerators; the switch has no default.
  return explanation;
}

std::vector<std::string> DecodeError::diagnosticLines() const {
  switch (kind) {
  case Kind::typeMismatch:
    return {"[Decode] Type mismatch: expected " + expectedType + " at: " + path,
            "[Decode] Debug: " + explanation};
  case Kind::valueNotFound:
    return {"[Decode] Null value for non-optional " + expectedType + " at: " + path};
  case Kind::keyNotFound:
    return {"[Decode] Missing key '" + missingKey + "' at: " + path};
  case Kind::dataCorrupted:
    return {"[Decode] Data corrupted at: " + path + " - " + explanation};
  case Kind::custom:
    return {"Decoding error: " + description()};
  }
  return {};
}

const char* DecodeError::what() const noexcept {
  return what_.c_str();
}

} // namespace orv
