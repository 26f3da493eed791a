#include "base/SettingsStore.h"

#include "base/Clock.h"
#include "base/StrictJson.h"

#include "base/AtomicFile.h"
#include "base/LocalFile.h"
#include "base/Log.h"
#include "base/Paths.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

namespace orv {
namespace {
using json = nlohmann::json;

std::string toBase64(const std::vector<uint8_t>& data) {
  std::string out(4 * ((data.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                          static_cast<int>(data.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<std::vector<uint8_t>> fromBase64(const std::string& text) {
  if (text.size() % 4 != 0)
    return std::nullopt;
  std::vector<uint8_t> out(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0)
    return std::nullopt;
  size_t pad = 0;
  if (!text.empty() && text.back() == '=')
    pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

json encode(const SettingsStore::Value& v) {
  return std::visit(
      [](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, SettingsStore::Bytes>)
          return json{{"$bytes", toBase64(x.data)}};
        else if constexpr (std::is_same_v<T, SettingsStore::Date>)
          return json{{"$date", std::chrono::duration<double>(x.time.time_since_epoch()).count()}};
        else if constexpr (std::is_same_v<T, double>) {
          // JSON has no NaN or infinity: written plainly they would come back as null, which
          // no setting decodes, and the whole file would be set aside at the next start.
          if (std::isnan(x))
            return json{{"$double", "nan"}};
          if (std::isinf(x))
            return json{{"$double", x > 0 ? "inf" : "-inf"}};
          return json(x);
        } else if constexpr (std::is_same_v<T, SettingsStore::Dictionary>) {
          json entries = x.entries.is_object() ? x.entries : json::object();
          // A dictionary that would read back as another shape is wrapped.
          bool ambiguous =
              entries.size() == 1 && (entries.contains("$bytes") || entries.contains("$dict") ||
                                      entries.contains("$double") || entries.contains("$date"));
          return ambiguous ? json{{"$dict", entries}} : entries;
        } else
          return json(x);
      },
      v);
}

std::optional<SettingsStore::Value> decode(const json& j) {
  if (j.is_boolean())
    return j.get<bool>();
  if (j.is_number_integer())
    return j.get<int64_t>();
  if (j.is_number_float())
    return j.get<double>();
  if (j.is_string())
    return j.get<std::string>();
  if (j.is_object() && j.size() == 1 && j.contains("$bytes") && j["$bytes"].is_string()) {
    if (auto b = fromBase64(j["$bytes"].get<std::string>()))
      return SettingsStore::Bytes{*b};
    return std::nullopt;
  }
  if (j.is_object() && j.size() == 1 && j.contains("$double") && j["$double"].is_string()) {
    const auto& text = j["$double"].get_ref<const std::string&>();
    if (text == "nan")
      return std::numeric_limits<double>::quiet_NaN();
    if (text == "inf" || text == "-inf")
      return text == "inf" ? std::numeric_limits<double>::infinity()
                           : -std::numeric_limits<double>::infinity();
  }
  if (j.is_object() && j.size() == 1 && j.contains("$date") && j["$date"].is_number())
    // Clamped: a date past the clock's range would overflow its nanoseconds.
    return SettingsStore::Date{wallTimeFromSeconds(j["$date"].get<double>())};
  if (j.is_object() && j.size() == 1 && j.contains("$dict") && j["$dict"].is_object())
    return SettingsStore::Dictionary{j["$dict"]};
  if (j.is_object())
    return SettingsStore::Dictionary{j};
  if (j.is_array()) {
    bool allStrings = true, allInts = true;
    for (const auto& e : j) {
      allStrings = allStrings && e.is_string();
      allInts = allInts && e.is_number_integer();
    }
    if (j.empty() || allStrings)
      return j.get<std::vector<std::string>>();
    if (allInts)
      return j.get<std::vector<int64_t>>();
  }
  return std::nullopt;
}

template <class T> std::optional<T> as(const std::optional<SettingsStore::Value>& v) {
  if (v && std::holds_alternative<T>(*v))
    return std::get<T>(*v);
  return std::nullopt;
}

} // namespace

SettingsStore& SettingsStore::standard() {
  static SettingsStore store(Paths::configFolder() / "settings.json");
  return store;
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  load();
}

void SettingsStore::load() {
  // A profile picture is kept here (base64 of a PNG of at most 512 x 512).
  LocalFile::Limits limits;
  limits.maxBytes = 16u << 20;
  limits.maxTreeCost = 64u << 20;
  auto read = LocalFile::read(file_, limits);
  if (read.failure == LocalFile::Failure::missing)
    return;
  // A file that exists but cannot be read is handled like one that cannot be decoded.
  const auto& text = read.bytes;
  json root = text ? parseJsonOrDiscarded(*text) : json();
  bool ok = root.is_object();
  std::map<std::string, Value> loaded;
  if (ok) {
    for (auto it = root.begin(); it != root.end(); ++it) {
      auto v = decode(it.value());
      if (!v) {
        ok = false;
        break;
      }
      loaded.emplace(it.key(), std::move(*v));
    }
  }
  if (ok) {
    values_ = std::move(loaded);
    return;
  }
  movedAside_ = LocalFile::setAside(file_, "Settings",
                                    read.failure ? LocalFile::text(*read.failure, limits.maxBytes)
                                                 : "it does not decode");
  if (movedAside_)
    return;
  // The undecodable file stays where it is; writing would destroy it, so changes stay in memory.
  readOnly_ = true;
  Log::line("Settings", "settings file could not be decoded nor moved aside; not saving changes");
}

bool SettingsStore::save() const {
  if (readOnly_)
    return false;
  json root = json::object();
  for (const auto& [k, v] : values_)
    root[k] = encode(v);
  // Texts with invalid UTF-8 are written with U+FFFD instead of failing the whole file.
  return writeFileAtomically(file_, root.dump(2, ' ', false, json::error_handler_t::replace));
}

std::optional<SettingsStore::Value> SettingsStore::object(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto it = values_.find(key); it != values_.end())
    return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end())
    return it->second;
  return std::nullopt;
}

bool SettingsStore::contains(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) > 0;
}

std::optional<bool> SettingsStore::boolean(const std::string& key) const {
  auto v = object(key);
  if (!v)
    return std::nullopt;
  if (auto b = as<bool>(v))
    return b;
  if (auto i = as<int64_t>(v))
    return *i != 0;
  if (auto d = as<double>(v))
    return *d != 0.0;
  if (auto s = as<std::string>(v)) // the platform reads "YES"/"true"/"1" texts as true
    return *s == "YES" || *s == "true" || *s == "1";
  return std::nullopt;
}

std::optional<int64_t> SettingsStore::integer(const std::string& key) const {
  auto v = object(key);
  if (auto i = as<int64_t>(v))
    return i;
  if (auto b = as<bool>(v))
    return *b ? 1 : 0;
  if (auto d = as<double>(v))
    return static_cast<int64_t>(*d);
  return std::nullopt;
}

std::optional<double> SettingsStore::number(const std::string& key) const {
  auto v = object(key);
  if (auto d = as<double>(v))
    return d;
  if (auto i = as<int64_t>(v))
    return static_cast<double>(*i);
  if (auto b = as<bool>(v))
    return *b ? 1.0 : 0.0;
  return std::nullopt;
}

std::optional<std::string> SettingsStore::string(const std::string& key) const {
  return as<std::string>(object(key));
}
std::optional<std::vector<std::string>> SettingsStore::stringList(const std::string& key) const {
  return as<std::vector<std::string>>(object(key));
}
std::optional<std::vector<int64_t>> SettingsStore::integerList(const std::string& key) const {
  auto v = object(key);
  if (auto l = as<std::vector<int64_t>>(v))
    return l;
  if (auto s = as<std::vector<std::string>>(v); s && s->empty())
    return std::vector<int64_t>{};
  return std::nullopt;
}
std::optional<SettingsStore::Bytes> SettingsStore::bytes(const std::string& key) const {
  return as<Bytes>(object(key));
}

std::optional<SettingsStore::Dictionary> SettingsStore::dictionary(const std::string& key) const {
  return as<Dictionary>(object(key));
}

std::optional<std::chrono::system_clock::time_point>
SettingsStore::date(const std::string& key) const {
  if (auto d = as<Date>(object(key)))
    return d->time;
  return std::nullopt;
}

void SettingsStore::set(const std::string& key, Value value) {
  {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
    if (!save())
      Log::line("Settings", "could not write the settings file");
  }
  notify(key);
}

void SettingsStore::remove(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) == 0)
      return;
    if (!save())
      Log::line("Settings", "could not write the settings file");
  }
  notify(key);
}

void SettingsStore::registerDefaults(const std::map<std::string, Value>& defaults) {
  std::lock_guard lock(mutex_);
  for (const auto& [k, v] : defaults)
    defaults_[k] = v;
}

int SettingsStore::observe(Observer observer) {
  std::lock_guard lock(mutex_);
  observers_.emplace(nextToken_, std::move(observer));
  return nextToken_++;
}

void SettingsStore::stopObserving(int token) {
  std::lock_guard lock(mutex_);
  observers_.erase(token);
}

void SettingsStore::notify(const std::string& key) {
  std::map<int, Observer> copy;
  {
    std::lock_guard lock(mutex_);
    copy = observers_;
  }
  for (auto& [_, o] : copy)
    o(key);
}

std::optional<std::filesystem::path> SettingsStore::movedAsideFile() const {
  std::lock_guard lock(mutex_);
  return movedAside_;
}

} // namespace orv
