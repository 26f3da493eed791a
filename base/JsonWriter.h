#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The encoding context of one JSON object: the object being written and its coding path.
// Absent optionals are left out, never written as null; a double that is not finite fails the
// encode with EncodeError (see StrictJson.h).
class JsonWriter {
public:
  explicit JsonWriter(std::string path = {}) : path_(std::move(path)) {}

  // Always written (defined in JsonCoding.h).
  template <class T> void put(std::string_view key, const T& value);
  // Written only when present.
  template <class T> void put(std::string_view key, const std::optional<T>& value);

  std::string pathTo(std::string_view key) const;
  const std::string& path() const { return path_; }
  nlohmann::json& json() { return object_; }
  nlohmann::json take() { return std::move(object_); }

private:
  nlohmann::json object_ = nlohmann::json::object();
  std::string path_;
};

} // namespace orv
