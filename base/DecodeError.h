#pragma once

#include <exception>
#include <string>
#include <vector>

namespace orv {

// Why a JSON value could not be read as a record. Carries only schema facts (the coding path,
// the expected type, the missing key) and never a value of the body: replies can hold tokens.
struct DecodeError : std::exception {
  enum class Kind {
    typeMismatch,  // a value of another JSON type than the record expects
    valueNotFound, // null where a value is needed
    keyNotFound,   // a required member is absent
    dataCorrupted, // not well-formed JSON, or a value of the right JSON type that cannot be read
    custom,        // the record's own reading code refused the value
  };

  Kind kind = Kind::dataCorrupted;
  std::string path;         // keys from the top down to the failing value, joined with "."
  std::string expectedType; // short name of the expected type ("String", "Int64", "Note")
  std::string missingKey;   // keyNotFound only
  std::string explanation;  // the decoder's human-readable account

  DecodeError() = default;
  DecodeError(Kind kind, std::string path, std::string expectedType, std::string missingKey,
              std::string explanation);

  // A record's own refusal ("Decoding error: " + description).
  static DecodeError custom(std::string path, std::string description);

  // The failure's description, as a caller shows it after "Failed to parse response: ".
  std::string description() const;
  // The diagnostic lines printed for a failed reply decode, in order.
  std::vector<std::string> diagnosticLines() const;

  const char* what() const noexcept override;

  bool operator==(const DecodeError& other) const {
    return kind == other.kind && path == other.path && expectedType == other.expectedType &&
           missingKey == other.missingKey && explanation == other.explanation;
  }

private:
  std::string what_;
};

} // namespace orv
