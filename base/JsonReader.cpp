/*
 * Walks a parsed JSON tree while carrying the path of each value, so that a failure can say where
 * it happened. A reader only points at its value, so the tree must outlive it. find and element
 * lead to the members, and the failure methods at the end all throw DecodeError with the current
 * path, which ends the decode.
 */
#include "base/JsonReader.h"

namespace orv {

std::string JsonReader::pathTo(std::string_view key) const {
  std::string p = path_;
  if (!p.empty())
    p += '.';
  p += key;
  return p;
}

// An index is one more path step: "items" and 2 give "items.2".
std::string JsonReader::pathTo(size_t index) const {
  return pathTo(std::to_string(index));
}

const nlohmann::json* JsonReader::find(std::string_view key) const {
  // A value that is not an object reads as having no keys, so callers who need the difference call
  // expectObject first.
  if (!value_->is_object())
    return nullptr;
  auto it = value_->find(key);
  return it == value_->end() ? nullptr : &*it;
}

bool JsonReader::has(std::string_view key) const {
  const auto* v = find(key);
  return v && !v->is_null();
}

// The index must be below the array's size, since the const operator[] does not check it.
JsonReader JsonReader::element(size_t index) const {
  return JsonReader((*value_)[index], pathTo(index));
}

void JsonReader::expectObject(std::string_view typeName) const {
  if (value_->is_object())
    return;
  // Null is told apart first, because typeMismatch would otherwise report it as a wrong type.
  if (value_->is_null())
    valueNotFound(typeName);
  typeMismatch(typeName);
}

const char* JsonReader::describeType(const nlohmann::json& v) {
  switch (v.type()) {
  case nlohmann::json::value_t::null:
    return "null";
  case nlohmann::json::value_t::boolean:
    return "a boolean";
  case nlohmann::json::value_t::string:
    return "a string";
  case nlohmann::json::value_t::array:
    return "an array";
  case nlohmann::json::value_t::object:
    return "a dictionary";
  case nlohmann::json::value_t::number_integer:
  case nlohmann::json::value_t::number_unsigned:
  case nlohmann::json::value_t::number_float:
    return "a number";
  // Reached by the library's binary and discarded values, which JSON text has no form for.
  default:
    return "an unsupported value";
  }
}

void JsonReader::typeMismatch(std::string_view expected) const {
  throw DecodeError(DecodeError::Kind::typeMismatch, path_, std::string(expected), "",
                    "Expected to decode " + std::string(expected) + " but found " +
                        describeType(*value_) + " instead.");
}

void JsonReader::valueNotFound(std::string_view expected) const {
  throw DecodeError(DecodeError::Kind::valueNotFound, path_, std::string(expected), "",
                    "Expected " + std::string(expected) + " value but found null instead.");
}

// The path is that of the object lacking the key; the key itself travels in its own field.
void JsonReader::keyNotFound(std::string_view key) const {
  throw DecodeError(DecodeError::Kind::keyNotFound, path_, "", std::string(key),
                    "No value associated with key \"" + std::string(key) + "\".");
}

void JsonReader::dataCorrupted(std::string explanation) const {
  throw DecodeError(DecodeError::Kind::dataCorrupted, path_, "", "", std::move(explanation));
}

void JsonReader::fail(std::string description) const {
  throw DecodeError::custom(path_, std::move(description));
}

} // namespace orv
