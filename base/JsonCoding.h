#pragma once

#include "base/EncodeError.h"
#include "base/JsonReader.h"
#include "base/JsonWriter.h"
#include "base/RawEnum.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// How one C++ type is read from and written to JSON. Provided here for text, Bool, Int64,
// Double, lists, optionals, raw-value enumerations and records; a type with other rules
// specialises it itself.
template <class T> struct JsonCoding;

// A record: a JSON object read and written field by field.
//   static constexpr std::string_view jsonTypeName = "Note";
//   static Note decode(const JsonReader& object); // the reader already holds an object
//   void encode(JsonWriter& object) const;
template <class T>
concept JsonRecord = requires(const JsonReader& r, const T& t, JsonWriter& w) {
  { T::decode(r) } -> std::same_as<T>;
  t.encode(w);
  T::jsonTypeName;
};

template <> struct JsonCoding<std::string> {
  static constexpr std::string_view typeName = "String";
  static std::string decode(const JsonReader& r);
  // JSON text is UTF-8: other bytes fail the encode with their path.
  static nlohmann::json encode(const std::string& v, const std::string& path);
};

template <> struct JsonCoding<bool> {
  static constexpr std::string_view typeName = "Bool";
  static bool decode(const JsonReader& r);
  static nlohmann::json encode(bool v, const std::string&) { return v; }
};

// Accepts a whole number (1.0 included); 3.5 or a number out of range is data corrupted.
template <> struct JsonCoding<int64_t> {
  static constexpr std::string_view typeName = "Int64";
  static int64_t decode(const JsonReader& r);
  static nlohmann::json encode(int64_t v, const std::string&) { return v; }
};

// Accepts any finite JSON number, whole numbers included; encoding a non-finite value fails.
template <> struct JsonCoding<double> {
  static constexpr std::string_view typeName = "Double";
  static double decode(const JsonReader& r);
  static nlohmann::json encode(double v, const std::string& path);
};

template <class T> struct JsonCoding<std::vector<T>> {
  static constexpr std::string_view typeName = "Array";
  static std::vector<T> decode(const JsonReader& r) {
    const auto& v = r.json();
    if (v.is_null())
      r.valueNotFound(typeName);
    if (!v.is_array())
      r.typeMismatch(typeName);
    std::vector<T> out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i)
      out.push_back(JsonCoding<T>::decode(r.element(i)));
    return out;
  }
  static nlohmann::json encode(const std::vector<T>& list, const std::string& path) {
    auto out = nlohmann::json::array();
    for (size_t i = 0; i < list.size(); ++i)
      out.push_back(
          JsonCoding<T>::encode(list[i], path + (path.empty() ? "" : ".") + std::to_string(i)));
    return out;
  }
};

// A value that may be null: null gives nothing (used for top-level optional records).
template <class T> struct JsonCoding<std::optional<T>> {
  static constexpr std::string_view typeName = JsonCoding<T>::typeName;
  static std::optional<T> decode(const JsonReader& r) {
    if (r.json().is_null())
      return std::nullopt;
    return JsonCoding<T>::decode(r);
  }
  static nlohmann::json encode(const std::optional<T>& v, const std::string& path) {
    return v ? JsonCoding<T>::encode(*v, path) : nlohmann::json();
  }
};

// An enumeration read from one of its raw texts, exactly; any other text is data corrupted.
template <RawEnum E> struct JsonCoding<E> {
  static constexpr std::string_view typeName = EnumCases<E>::typeName;
  static E decode(const JsonReader& r) {
    auto raw = JsonCoding<std::string>::decode(r);
    if (auto e = fromRawValue<E>(raw))
      return *e;
    r.dataCorrupted("Cannot initialize " + std::string(typeName) +
                    " from an invalid String value.");
  }
  static nlohmann::json encode(E v, const std::string&) { return std::string(rawValue(v)); }
};

template <JsonRecord T> struct JsonCoding<T> {
  static constexpr std::string_view typeName = T::jsonTypeName;
  static T decode(const JsonReader& r) {
    r.expectObject(typeName);
    return T::decode(r);
  }
  static nlohmann::json encode(const T& v, const std::string& path) {
    JsonWriter w(path);
    v.encode(w);
    return w.take();
  }
};

// JsonReader and JsonWriter member templates.

template <class T> T JsonReader::as() const {
  return JsonCoding<T>::decode(*this);
}

template <class T> T JsonReader::required(std::string_view key) const {
  const auto* v = find(key);
  if (!v)
    keyNotFound(key);
  JsonReader child(*v, pathTo(key));
  if (v->is_null())
    child.valueNotFound(JsonCoding<T>::typeName);
  return JsonCoding<T>::decode(child);
}

template <class T> std::optional<T> JsonReader::optional(std::string_view key) const {
  const auto* v = find(key);
  if (!v || v->is_null())
    return std::nullopt;
  return JsonCoding<T>::decode(JsonReader(*v, pathTo(key)));
}

template <class T> T JsonReader::optionalOr(std::string_view key, T fallback) const {
  auto v = optional<T>(key);
  return v ? std::move(*v) : std::move(fallback);
}

template <class T> void JsonWriter::put(std::string_view key, const T& value) {
  object_[std::string(key)] = JsonCoding<T>::encode(value, pathTo(key));
}

template <class T> void JsonWriter::put(std::string_view key, const std::optional<T>& value) {
  if (value)
    put(key, *value);
}

} // namespace orv
