#pragma once

#include "base/DecodeError.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The decoding context of one JSON value: the value and its coding path. Reads are strict:
// a required key that is missing, null or of another JSON type fails; an optional key that is
// missing or null gives nothing; no value is converted between JSON types. Failures are thrown
// as DecodeError and stop the whole decode (see StrictJson.h for the entry points).
class JsonReader {
public:
  explicit JsonReader(const nlohmann::json& root) : value_(&root) {}
  JsonReader(const nlohmann::json& value, std::string path)
      : value_(&value), path_(std::move(path)) {}

  const nlohmann::json& json() const { return *value_; }
  const std::string& path() const { return path_; }
  std::string pathTo(std::string_view key) const;
  std::string pathTo(size_t index) const;

  // The member under key, or nullptr when the key is absent (a JSON null is returned as such).
  const nlohmann::json* find(std::string_view key) const;
  // True when key is present and not null.
  bool has(std::string_view key) const;
  JsonReader element(size_t index) const;

  // This value read as T, and members read as T (defined in JsonCoding.h).
  template <class T> T as() const;
  template <class T> T required(std::string_view key) const;
  template <class T> std::optional<T> optional(std::string_view key) const;
  // A member whose absence or null gives fallback; a value of another JSON type still fails.
  template <class T> T optionalOr(std::string_view key, T fallback) const;

  // Null fails with valueNotFound, any other non-object with typeMismatch.
  void expectObject(std::string_view typeName) const;

  [[noreturn]] void typeMismatch(std::string_view expectedType) const;
  [[noreturn]] void valueNotFound(std::string_view expectedType) const;
  [[noreturn]] void keyNotFound(std::string_view key) const;
  [[noreturn]] void dataCorrupted(std::string explanation) const;
  // The record's own refusal of a value it read.
  [[noreturn]] void fail(std::string description) const;

  // "a string", "a number", ...: how a found value is named in explanations (never its content).
  static const char* describeType(const nlohmann::json& value);

private:
  const nlohmann::json* value_;
  std::string path_;
};

} // namespace orv
