#include "app/dictation/panel/TakeNoteOutbox.h"

#include "app/backend/NoteResponse.h"
#include "app/dictation/panel/FocusedField.h"
#include "base/Crypto.h"
#include "base/Log.h"
#include "base/StrictJson.h"

namespace orv {
namespace {

using json = nlohmann::json;
constexpr const char* logTag = "TakeNoteOutbox";

json entryJson(const TakeNoteOutbox::Entry& e) {
  json j = {{"key", e.key},
            {"request", e.request},
            {"audio", Crypto::base64(e.audio)},
            {"source", e.source ? toJson(*e.source) : json()}};
  if (e.reason)
    j["reason"] = e.reason->toJson();
  return j;
}

std::optional<TakeNoteOutbox::Entry> entryFrom(const json& j, int64_t userId) {
  if (!j.is_object() || !j.contains("key") || !j["key"].is_string() || !j.contains("request") ||
      !j["request"].is_string() || !j.contains("audio") || !j["audio"].is_string())
    return std::nullopt;
  auto audio = Crypto::fromBase64(j["audio"].get<std::string>());
  if (!audio)
    return std::nullopt;
  TakeNoteOutbox::Entry e{j["key"], userId, j["request"], std::nullopt, std::move(*audio), {}};
  if (j.contains("source") && !j["source"].is_null()) {
    auto source = decodeJsonValue<NoteSourceContext>(j["source"]);
    if (source)
      e.source = *source;
  }
  if (j.contains("reason"))
    e.reason = TakeNoteWaitReason::fromJson(j["reason"]);
  return e;
}

} // namespace

TakeNoteOutbox::TakeNoteOutbox(Environment environment)
    : env_(environment), self_(std::make_shared<TakeNoteOutbox*>(this)) {}

TakeNoteOutbox::~TakeNoteOutbox() {
  self_.reset();
}

std::vector<TakeNoteOutbox::Entry>& TakeNoteOutbox::entries(int64_t userId) {
  auto it = entries_.find(userId);
  if (it != entries_.end())
    return it->second;
  std::vector<Entry> loaded;
  if (auto text = env_.cache.readSealed(env_.cache.outboxFileURL(userId))) {
    auto list = parseJson(*text);
    if (list && list->is_array())
      for (const json& j : *list)
        if (auto e = entryFrom(j, userId))
          loaded.push_back(std::move(*e));
        else
          Log::line(logTag, "A waiting note could not be read; left out");
  }
  return entries_.emplace(userId, std::move(loaded)).first->second;
}

bool TakeNoteOutbox::persist(int64_t userId) {
  json list = json::array();
  try {
    for (const Entry& e : entries(userId))
      list.push_back(entryJson(e));
  } catch (const EncodeError& e) {
    Log::line(logTag, std::string("The waiting notes were not written: ") + e.what());
    return false;
  }
  return env_.cache.writeSealed(env_.cache.outboxFileURL(userId), list.dump());
}

bool TakeNoteOutbox::add(Entry entry, Failed failed) {
  const int64_t userId = entry.userId;
  if (failed)
    watchers_[entry.key] = std::move(failed);
  entries(userId).push_back(std::move(entry));
  const bool kept = persist(userId);
  changed();
  return kept;
}

void TakeNoteOutbox::send(int64_t userId) {
  if (sending_[userId] || entries(userId).empty())
    return;
  sending_[userId] = true;
  sendHead(userId);
}

void TakeNoteOutbox::sendHead(int64_t userId) {
  auto& list = entries(userId);
  if (list.empty()) {
    sending_[userId] = false;
    return;
  }
  const Entry& head = list.front();
  APIClient& api = env_.api;
  Executor& main = env_.main;
  std::weak_ptr<TakeNoteOutbox*> weak = self_;
  // Building the request reads the session token from the secret store: off the main thread.
  api.backgroundExecutor().post([weak, &api, &main, userId, key = head.key, body = head.request] {
    auto answer = [weak, &main, userId, key](std::optional<int64_t> noteId,
                                             std::exception_ptr error) {
      main.post([weak, userId, key, noteId, error] {
        auto self = weak.lock();
        if (!self)
          return;
        if (noteId)
          (*self)->sent(userId, key, *noteId);
        else
          (*self)->failed(userId, key, TakeNoteWaitReason::of(error));
      });
    };
    HttpRequest request;
    try {
      request = api.makeRequest("POST", "/api/notes", true, body);
    } catch (...) {
      return answer(std::nullopt, std::current_exception());
    }
    request.setHeader("Idempotency-Key", key);
    api.perform<NoteResponse>(std::move(request), Cancellable{},
                              [answer](Outcome<NoteResponse> outcome) {
                                if (outcome.ok())
                                  answer(outcome.value().note.id, nullptr);
                                else
                                  answer(std::nullopt, outcome.error());
                              });
  });
}

void TakeNoteOutbox::sent(int64_t userId, const std::string& key, int64_t noteId) {
  auto& list = entries(userId);
  auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.key == key; });
  if (it != list.end()) {
    Entry entry = std::move(*it);
    list.erase(it);
    watchers_.erase(key);
    persist(userId);
    if (entry.source)
      env_.cache.saveNoteSource(*entry.source, noteId, userId);
    NotificationCenter& notifications = env_.notifications;
    Executor& main = env_.main;
    env_.cache.saveAudio(std::move(entry.audio), noteId, userId, [&notifications, &main](bool) {
      main.post([&notifications] { notifications.post(notesDidChange); });
    });
    changed();
  }
  sendHead(userId);
}

void TakeNoteOutbox::failed(int64_t userId, const std::string& key, const TakeNoteWaitReason& why) {
  sending_[userId] = false;
  Log::line(logTag, "A take's note waits for the backend: " + why.description());
  auto& list = entries(userId);
  for (Entry& e : list)
    if (e.key == key)
      e.reason = why;
  persist(userId);
  // Every note behind the failed one waits for the same reason.
  std::vector<Failed> tell;
  for (const Entry& e : list)
    if (auto w = watchers_.find(e.key); w != watchers_.end()) {
      tell.push_back(std::move(w->second));
      watchers_.erase(w);
    }
  changed();
  for (auto& f : tell)
    f(why);
}

size_t TakeNoteOutbox::count(int64_t userId) {
  return entries(userId).size();
}

std::optional<TakeNoteWaitReason> TakeNoteOutbox::reason(int64_t userId) {
  auto& list = entries(userId);
  return list.empty() ? std::nullopt : list.front().reason;
}

std::optional<std::string> TakeNoteOutbox::summary(int64_t userId) {
  const size_t n = count(userId);
  if (n == 0)
    return std::nullopt;
  std::string line = n == 1 ? "1 dictation waits to be saved to Notes"
                            : std::to_string(n) + " dictations wait to be saved to Notes";
  auto why = reason(userId);
  if (!why || why->description().empty())
    return line + ".";
  return line + ": " + why->description();
}

int TakeNoteOutbox::observe(std::function<void()> observer) {
  observers_[nextToken_] = std::move(observer);
  return nextToken_++;
}

void TakeNoteOutbox::stopObserving(int token) {
  observers_.erase(token);
}

void TakeNoteOutbox::changed() {
  auto observers = observers_;
  for (auto& [token, observer] : observers)
    observer();
}

} // namespace orv
