#pragma once

// Strict JSON decoding and encoding of records over nlohmann::json.
//
//   auto r = decodeJson<NotesResponse>(body);   // whole record or an error, never a part
//   if (!r) for (auto& line : r.error->diagnosticLines()) ...
//   nlohmann::json j = toJson(note);            // throws EncodeError on a non-finite double
//   auto text = encodeJson(request);            // compact text, or the EncodeError
//
// The rules: a required key that is missing, null or of another JSON type fails the whole
// record; an optional key that is missing or null is absent; nothing is converted between JSON
// types; an Int64 accepts a whole number (1.0) and rejects 3.5 or out-of-range numbers as data
// corrupted; a Double accepts whole numbers; absent optionals are left out when encoding.

#include "base/DecodeError.h"
#include "base/EncodeError.h"
#include "base/JsonCoding.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace orv {

template <class T> struct Decoded {
  std::optional<T> value;
  std::optional<DecodeError> error;

  explicit operator bool() const { return value.has_value(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
};

struct Encoded {
  std::optional<std::string> text;
  std::optional<EncodeError> error;
  explicit operator bool() const { return text.has_value(); }
};

// Deepest nesting of arrays and objects a body may have; deeper bodies are data corrupted.
inline constexpr size_t maxJsonDepth = 512;

// The memory a parse of `text` would take, estimated from the text alone in one pass: every
// value and member costs a node of the tree (about 48 bytes with its container's share), every
// string its allocation besides, and the text's own bytes are copied into the strings. Invalid
// text gets an estimate too; parsing it then fails.
size_t jsonTreeCost(std::string_view text);

// Parses well-formed JSON text (UTF-8, no comments, at most maxJsonDepth deep). A failure is a
// dataCorrupted error at the empty path; it names the byte offset, never the text.
std::optional<nlohmann::json> parseJson(std::string_view text, DecodeError* error = nullptr);

// The same rules for readers that look at the value's shape themselves: the parsed value, or a
// discarded value (is_discarded(), of no JSON type) when the text fails them.
nlohmann::json parseJsonOrDiscarded(std::string_view text);

// Decodes an already parsed value.
template <class T> Decoded<T> decodeJsonValue(const nlohmann::json& value) {
  Decoded<T> out;
  try {
    out.value = JsonCoding<T>::decode(JsonReader(value));
  } catch (const DecodeError& e) {
    out.error = e;
  }
  return out;
}

template <class T> Decoded<T> decodeJson(std::string_view text) {
  DecodeError error;
  auto parsed = parseJson(text, &error);
  if (!parsed) {
    Decoded<T> out;
    out.error = std::move(error);
    return out;
  }
  return decodeJsonValue<T>(*parsed);
}

// Throws EncodeError.
template <class T> nlohmann::json toJson(const T& value) {
  return JsonCoding<T>::encode(value, std::string());
}

template <class T> Encoded encodeJson(const T& value) {
  Encoded out;
  try {
    out.text = toJson(value).dump();
  } catch (const EncodeError& e) {
    out.error = e;
  }
  return out;
}

} // namespace orv
