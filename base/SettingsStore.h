#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

// The application's user-defaults store: one key per setting, kept in one JSON file written
// atomically. Typed reads tell an absent key (nothing) apart from false or 0; registered
// defaults answer for absent keys but are never written. A file that cannot be decoded is moved
// aside and the store starts empty.
class SettingsStore {
public:
  struct Bytes {
    std::vector<uint8_t> data;
    bool operator==(const Bytes&) const = default;
  };
  // A dictionary setting: a JSON object whose values may be of any JSON type, so that readers
  // can tell a well-formed entry from a malformed one themselves.
  struct Dictionary {
    nlohmann::json entries = nlohmann::json::object();
    bool operator==(const Dictionary&) const = default;
  };
  // A point in time, kept apart from numbers so that a number or text under a date key reads
  // as no date.
  struct Date {
    std::chrono::system_clock::time_point time;
    bool operator==(const Date&) const = default;
  };
  using Value = std::variant<bool, int64_t, double, std::string, std::vector<std::string>,
                             std::vector<int64_t>, Bytes, Dictionary, Date>;
  using Observer = std::function<void(const std::string& key)>;

  // The process-wide store: "settings.json" in the configuration folder.
  static SettingsStore& standard();

  explicit SettingsStore(std::filesystem::path file);

  std::optional<Value> object(const std::string& key) const; // stored, else registered default
  bool contains(const std::string& key) const;               // stored only
  std::optional<bool> boolean(const std::string& key) const;
  std::optional<int64_t> integer(const std::string& key) const;
  std::optional<double> number(const std::string& key) const; // doubles and integers
  std::optional<std::string> string(const std::string& key) const;
  std::optional<std::vector<std::string>> stringList(const std::string& key) const;
  std::optional<std::vector<int64_t>> integerList(const std::string& key) const;
  std::optional<Bytes> bytes(const std::string& key) const;
  std::optional<Dictionary> dictionary(const std::string& key) const;
  std::optional<std::chrono::system_clock::time_point> date(const std::string& key) const;

  // Convenience reads with the platform's fallbacks (false, 0, 0.0).
  bool boolValue(const std::string& key) const { return boolean(key).value_or(false); }
  int64_t integerValue(const std::string& key) const { return integer(key).value_or(0); }
  double doubleValue(const std::string& key) const { return number(key).value_or(0.0); }

  void set(const std::string& key, Value value);
  void remove(const std::string& key);
  void registerDefaults(const std::map<std::string, Value>& defaults);

  // Observers run on the thread that changed the value, after the change is saved.
  int observe(Observer observer);
  void stopObserving(int token);

  const std::filesystem::path& file() const { return file_; }
  // Where the last undecodable file was moved, if any (for diagnostics and tests).
  std::optional<std::filesystem::path> movedAsideFile() const;

private:
  void load();
  bool save() const;
  void notify(const std::string& key);

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, Value> values_;
  std::map<std::string, Value> defaults_;
  std::map<int, Observer> observers_;
  int nextToken_ = 1;
  std::optional<std::filesystem::path> movedAside_;
  bool readOnly_ = false;
};

} // namespace orv
