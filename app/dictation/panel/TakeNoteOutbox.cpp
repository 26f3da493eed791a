#include "app/dictation/panel/TakeNoteOutbox.h"

#include "app/backend/BackendAddress.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/NoteResponse.h"
#include "app/dictation/panel/FocusedField.h"
#include "base/Crypto.h"
#include "base/LocalFile.h"
#include "base/Log.h"
#include "base/StrictJson.h"
#include "base/URLComponents.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <unordered_set>

namespace orv {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
constexpr const char* logTag = "TakeNoteOutbox";

// One take's audio, or the whole file of an older version: as large as a long take may be.
constexpr size_t largestNoteFile = size_t(1) << 30;

// A note's number from its files' names ("0000000000000042.enc", "...42.audio.enc", and the
// same with ".corrupt-<time>" once set aside).
std::optional<uint64_t> numberOf(const std::string& name) {
  uint64_t number = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (ec != std::errc() || end == name.data() || *end != '.')
    return std::nullopt;
  return number;
}

std::string fileName(uint64_t number, bool audio) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%016llu", static_cast<unsigned long long>(number));
  return std::string(digits) + (audio ? ".audio.enc" : ".enc");
}

// The numbers of the notes waiting in `folder`, oldest first (set-aside and audio files left out).
std::vector<uint64_t> waitingNumbersIn(const fs::path& folder) {
  std::vector<uint64_t> numbers;
  std::error_code ec;
  for (auto entry = fs::directory_iterator(folder, ec); !ec && entry != fs::directory_iterator();
       entry.increment(ec)) {
    const std::string name = entry->path().filename().string();
    if (auto number = numberOf(name); number && name == fileName(*number, false))
      numbers.push_back(*number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// The older single file held every note with its audio.
std::optional<TakeNoteOutbox::Entry> legacyEntry(const json& j, int64_t userId) {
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

bool endsSentence(const std::string& text) {
  return !text.empty() && (text.back() == '.' || text.back() == '!' || text.back() == '?');
}

// A member that is absent, or of the JSON type `is` asks for.
template <class Is> bool absentOr(const json& object, const char* name, Is is) {
  auto it = object.find(name);
  return it == object.end() || is(*it);
}

SetAsideTakeNote viewOf(const std::string& key, const std::string& request,
                        const std::optional<TakeNoteWaitReason>& reason) {
  SetAsideTakeNote note{key, {}, {}, reason ? reason->description() : std::string()};
  if (auto decoded = decodeJson<CreateNoteRequest>(request)) {
    note.text = decoded->enhancedText.value_or(decoded->transcript);
    note.title = decoded->title.value_or(decoded->transcript);
  }
  if (note.title.empty())
    note.title = "Untitled dictation";
  return note;
}

} // namespace

TakeNoteOutbox::TakeNoteOutbox(Environment environment)
    : env_(std::move(environment)),
      server_(BackendAddress::canonical(env_.api.configuration().baseURL)) {
  answersToken_ = env_.api.observeAnswers(life_.bindOn(
      env_.main, [](TakeNoteOutbox& o, const APIClient::Answer& answer) { o.answered(answer); }));
}

TakeNoteOutbox::~TakeNoteOutbox() {
  env_.api.stopObservingAnswers(answersToken_);
  for (auto& [user, q] : queues_)
    q.retryTimer.cancel();
}

fs::path TakeNoteOutbox::folder(int64_t userId) {
  return env_.cache.outboxFolderURL(server_, userId);
}

fs::path TakeNoteOutbox::noteFile(int64_t userId, uint64_t number, bool audio) {
  return folder(userId) / fileName(number, audio);
}

// The names are listed here, so that a note added meanwhile gets a number of its own; the notes
// themselves are read on the cache's queue.
TakeNoteOutbox::Queue& TakeNoteOutbox::queue(int64_t userId) {
  auto it = queues_.find(userId);
  if (it != queues_.end())
    return it->second;
  Queue& q = queues_[userId];
  std::vector<uint64_t> numbers;
  std::error_code ec;
  for (auto entry = fs::directory_iterator(folder(userId), ec);
       !ec && entry != fs::directory_iterator(); entry.increment(ec)) {
    const std::string name = entry->path().filename().string();
    auto number = numberOf(name);
    if (!number)
      continue;
    q.nextNumber = std::max(q.nextNumber, *number + 1); // set-aside files keep their numbers
    if (name == fileName(*number, false))
      numbers.push_back(*number);
  }
  std::sort(numbers.begin(), numbers.end());
  migrate(userId, q);
  load(userId, q, std::move(numbers));
  countEarlier(userId);
  return q;
}

// Counted on the cache's queue: the file of the oldest form is read whole to count its notes.
void TakeNoteOutbox::countEarlier(int64_t userId) {
  NotesCacheManager* cache = &env_.cache; // the cache outlives every outbox
  cache->queue().post(
      [cache, userId, answer = life_.bindOn(env_.main, [userId](TakeNoteOutbox& o, size_t n) {
        o.queue(userId).earlier = n;
        o.changed();
      })] {
        size_t n = waitingNumbersIn(cache->earlierOutboxFolderURL(userId)).size();
        std::error_code ec;
        const fs::path file = cache->earlierOutboxFileURL(userId);
        if (fs::exists(fs::symlink_status(file, ec)))
          if (auto text = cache->readSealed(file, largestNoteFile)) {
            auto counter = [&n](int depth, json::parse_event_t event, json&) {
              n += depth == 1 && event == json::parse_event_t::object_end;
              return depth < 1; // nothing of a note is kept
            };
            json::parse(*text, counter, false);
          }
        answer(n);
      });
}

// At the user's word only: an earlier version named its outbox by the account alone, so its
// notes may have been made for another server than this one.
void TakeNoteOutbox::sendEarlier(int64_t userId) {
  Queue& q = queue(userId);
  const fs::path earlier = env_.cache.earlierOutboxFolderURL(userId);
  const std::vector<uint64_t> numbers = waitingNumbersIn(earlier);
  std::vector<uint64_t> moved;
  for (uint64_t number : numbers) {
    // Behind the notes waiting here, in their own order; the audio first, as a note is written.
    const uint64_t place = q.nextNumber++;
    std::error_code audio, note;
    if (fs::exists(earlier / fileName(number, true), audio))
      fs::rename(earlier / fileName(number, true), noteFile(userId, place, true), audio);
    fs::rename(earlier / fileName(number, false), noteFile(userId, place, false), note);
    if (note || audio)
      Log::line(logTag, "A note of an earlier version could not be moved: " +
                            (note ? note : audio).message());
    else
      moved.push_back(place);
  }
  std::error_code ec;
  fs::remove(earlier, ec); // only once empty: what is left there stays for a look
  const fs::path file = env_.cache.earlierOutboxFileURL(userId);
  const fs::path target = env_.cache.outboxFileURL(server_, userId);
  if (fs::exists(fs::symlink_status(file, ec)) && !fs::exists(fs::symlink_status(target, ec))) {
    fs::rename(file, target, ec);
    migrate(userId, q);
  }
  Log::line(logTag, "Dictations of an earlier version sent to " + server_ + " at the user's word");
  q.earlier = 0;
  load(userId, q, std::move(moved));
  countEarlier(userId); // whatever could not be moved is still offered
  changed();
  send(userId);
}

size_t TakeNoteOutbox::keepUnwrittenForQuit(const KeepForNextStart& keep) {
  size_t kept = 0, lost = 0;
  for (auto& [user, q] : queues_)
    for (Held& h : q.notes) {
      if (h.stored || !h.audio || h.noteId)
        continue;
      if (keep && keep(*h.audio, user))
        ++kept;
      else
        ++lost;
    }
  if (kept > 0)
    Log::line(logTag, "Quit: " + std::to_string(kept) +
                          " take note(s) not written yet (the cache key could not be read) are "
                          "kept as recordings for the next start");
  if (lost > 0)
    Log::line(logTag, "Quit: " + std::to_string(lost) + " take note(s) not written yet are lost");
  return kept;
}

std::optional<std::string> TakeNoteOutbox::earlierSummary(int64_t userId) {
  const size_t n = queue(userId).earlier;
  if (n == 0)
    return std::nullopt;
  return n == 1 ? "1 dictation from an earlier version waits"
                : std::to_string(n) + " dictations from an earlier version wait";
}

std::string TakeNoteOutbox::sendEarlierLabel() const {
  auto url = URLComponents::parse(server_);
  std::string name = url && url->host ? *url->host : server_;
  if (url && url->port)
    name += ":" + std::to_string(*url->port);
  return "Send to " + name;
}

// In parts, so that the cache's other work (a take's files, a note's audio) waits for one part
// at most rather than for all of a large outbox.
void TakeNoteOutbox::load(int64_t userId, Queue& q, std::vector<uint64_t> numbers) {
  constexpr size_t notesAPart = 64;
  NotesCacheManager& cache = env_.cache;
  for (size_t from = 0; from < numbers.size(); from += notesAPart) {
    std::vector<uint64_t> part(numbers.begin() + from,
                               numbers.begin() + std::min(numbers.size(), from + notesAPart));
    q.reading.push_back(part.front());
    auto done = life_.bindOn(env_.main, [userId](TakeNoteOutbox& o, std::shared_ptr<Loaded> r) {
      o.loaded(userId, std::move(*r));
    });
    cache.queue().post(
        [done, &cache, dir = folder(userId), server = server_, userId, part = std::move(part)] {
          done(std::make_shared<Loaded>(read(cache, dir, server, userId, part)));
        });
  }
}

// Only the small part of each note is read; its audio stays in its file until it is sent. A
// note of the wrong shape, a field of the wrong type included, is set aside.
TakeNoteOutbox::Loaded TakeNoteOutbox::read(NotesCacheManager& cache, const fs::path& dir,
                                            const std::string& server, int64_t userId,
                                            const std::vector<uint64_t>& numbers) {
  Loaded out;
  for (uint64_t number : numbers) {
    const fs::path file = dir / fileName(number, false);
    bool keyUnreadable = false;
    auto text = cache.readSealed(file, 64u << 20, &keyUnreadable);
    if (!text) {
      if (keyUnreadable)
        out.unread.push_back(number);
      continue; // missing, or set aside
    }
    bool foreign = false;
    std::optional<Held> h;
    try {
      h = decodeNote(*text, server, userId, foreign);
    } catch (const std::exception&) { // nothing read from disk may end the application
      h.reset();
      foreign = false;
    }
    if (h) {
      h->number = number;
      out.notes.push_back(std::move(*h));
    } else if (foreign) {
      // Written for another server or account (a file moved by hand): never sent from here.
      Log::line(logTag, "A waiting note of another server or account was left where it is");
    } else {
      LocalFile::setAside(file, logTag, "it is not a waiting note");
    }
  }
  return out;
}

// A member of the wrong type makes the whole file no note, like a damaged one.
std::optional<TakeNoteOutbox::Held> TakeNoteOutbox::decodeNote(std::string_view text,
                                                               const std::string& server,
                                                               int64_t userId, bool& foreign) {
  auto j = parseJson(text);
  const bool shaped =
      j && j->is_object() && j->contains("key") && (*j)["key"].is_string() &&
      j->contains("request") && (*j)["request"].is_string() &&
      absentOr(*j, "source", [](const json& v) { return v.is_null() || v.is_object(); }) &&
      absentOr(*j, "reason", [](const json& v) { return v.is_object(); }) &&
      absentOr(*j, "refused", [](const json& v) { return v.is_boolean(); }) &&
      absentOr(*j, "noteId", [](const json& v) { return v.is_number_integer(); }) &&
      absentOr(*j, "server", [](const json& v) { return v.is_string(); }) &&
      absentOr(*j, "user", [](const json& v) { return v.is_number_integer(); });
  if (!shaped)
    return std::nullopt;
  Held h;
  if (j->contains("source") && !(*j)["source"].is_null()) {
    auto decoded = decodeJsonValue<NoteSourceContext>((*j)["source"]);
    if (!decoded)
      return std::nullopt;
    h.source = *decoded;
  }
  foreign = (j->contains("server") && (*j)["server"].get<std::string>() != server) ||
            (j->contains("user") && (*j)["user"].get<int64_t>() != userId);
  if (foreign)
    return std::nullopt;
  h.key = (*j)["key"];
  h.request = (*j)["request"];
  if (j->contains("reason"))
    h.reason = TakeNoteWaitReason::fromJson((*j)["reason"]);
  h.refused = j->contains("refused") && (*j)["refused"].get<bool>();
  if (j->contains("noteId"))
    h.noteId = (*j)["noteId"].get<int64_t>();
  h.stored = true;
  if (h.refused)
    h.view = viewOf(h.key, h.request, h.reason);
  return h;
}

// A part's waiting notes are told and sent at once; the set-aside list is told once, when the
// whole outbox was read, so that a large one is listed once rather than once a part.
void TakeNoteOutbox::loaded(int64_t userId, Loaded result) {
  Queue& q = queue(userId);
  if (!q.reading.empty())
    q.reading.pop_front();
  std::vector<Held> fresh;
  {
    std::unordered_set<std::string_view> present; // read before, added or moved meanwhile
    for (const Held& h : q.notes)
      present.insert(h.key);
    for (Held& h : result.notes)
      if (!present.contains(h.key))
        fresh.push_back(std::move(h));
  }
  bool waiting = false;
  for (const Held& h : fresh) {
    waiting = waiting || !h.refused;
    q.asideChanged = q.asideChanged || h.refused;
  }
  // The part goes after the notes before it, in one pass rather than a sort of all of them.
  auto byNumber = [](const Held& a, const Held& b) { return a.number < b.number; };
  std::stable_sort(fresh.begin(), fresh.end(), byNumber);
  const auto from = long(q.notes.size());
  q.notes.insert(q.notes.end(), std::make_move_iterator(fresh.begin()),
                 std::make_move_iterator(fresh.end()));
  if (from > 0 && !fresh.empty() && q.notes[from].number < q.notes[from - 1].number)
    std::inplace_merge(q.notes.begin(), q.notes.begin() + from, q.notes.end(), byNumber);
  q.unread.insert(q.unread.end(), result.unread.begin(), result.unread.end());
  if (waiting || !q.loading())
    changed();
  if (q.sendWhenLoaded)
    sendLoaded(userId);
  if (q.loading())
    return;
  q.sendWhenLoaded = false;
  if (!q.unread.empty())
    Log::line(logTag, "Waiting notes left for when the cache key can be read: " +
                          std::to_string(q.unread.size()));
  if (!q.unread.empty() && !q.timerSet)
    scheduleRetry(userId, q, keyringRetryDelay); // read again when the key may be readable
}

// The older single file is read once, note by note, each written to files of its own; it is
// removed only when every note was written, and set aside when it cannot be read.
void TakeNoteOutbox::migrate(int64_t userId, Queue& q) {
  const fs::path legacy = env_.cache.outboxFileURL(server_, userId);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(legacy, ec)))
    return;
  auto text = env_.cache.readSealed(legacy, largestNoteFile);
  if (!text)
    return; // set aside, or left for a start that can read the key
  std::vector<Held> moved;
  bool writeFailed = false;
  size_t unreadable = 0;
  auto callback = [&](int depth, json::parse_event_t event, json& parsed) {
    if (depth != 1 || event != json::parse_event_t::object_end)
      return true;
    if (writeFailed)
      return false;
    auto entry = legacyEntry(parsed, userId);
    parsed = json(); // the audio's text is no longer needed
    if (!entry) {
      ++unreadable;
      return false;
    }
    Held h{q.nextNumber++, entry->key, entry->request, entry->source, entry->reason};
    h.audio = std::move(entry->audio);
    if (!store(userId, h))
      writeFailed = true;
    h.audio.reset();
    moved.push_back(std::move(h));
    return false; // not kept in the parsed list: one note in memory at a time
  };
  json list = json::parse(*text, callback, false);
  text.reset();
  if (writeFailed) {
    // Still whole in the older file: read again at the next start rather than twice.
    for (const Held& h : moved)
      removeFiles(userId, h.number);
    Log::line(logTag, "The waiting notes could not be written to their own files; left as they "
                      "were");
    return;
  }
  for (Held& h : moved)
    q.notes.push_back(std::move(h));
  // Whatever was not a note stays in the parsed list: the file is kept for a look.
  if (list.is_discarded() || !list.is_array() || !list.empty() || unreadable > 0) {
    LocalFile::setAside(legacy, logTag, "some of its notes could not be read");
    return;
  }
  fs::remove(legacy, ec);
  Log::line(logTag, std::to_string(moved.size()) + " waiting notes moved to files of their own");
}

// The audio first: a note's small file stands for a whole note. The audio stays in memory
// until both are written.
bool TakeNoteOutbox::store(int64_t userId, Held& h) {
  if (h.stored)
    return true;
  static const std::string none;
  h.stored = writeAudio(userId, h.number, h.audio ? *h.audio : none) && writeNote(userId, h);
  if (h.stored)
    h.audio.reset();
  else
    removeFiles(userId, h.number);
  return h.stored;
}

// A note whose files were never written is written whole by store(), never without its audio.
bool TakeNoteOutbox::persist(int64_t userId, const Held& h) {
  return h.stored && writeNote(userId, h);
}

bool TakeNoteOutbox::writeNote(int64_t userId, const Held& h) {
  json j = {{"key", h.key},
            {"request", h.request},
            {"source", h.source ? toJson(*h.source) : json()},
            {"refused", h.refused},
            {"server", server_},
            {"user", userId}};
  if (h.reason)
    j["reason"] = h.reason->toJson();
  if (h.noteId)
    j["noteId"] = *h.noteId;
  std::string text;
  try {
    text = j.dump();
  } catch (const std::exception& e) {
    Log::line(logTag, std::string("A waiting note was not written: ") + e.what());
    return false;
  }
  return env_.cache.writeSealed(noteFile(userId, h.number, false), text);
}

bool TakeNoteOutbox::writeAudio(int64_t userId, uint64_t number, const std::string& audio) {
  return env_.cache.writeSealed(noteFile(userId, number, true), audio);
}

void TakeNoteOutbox::removeFiles(int64_t userId, uint64_t number) {
  std::error_code ec;
  fs::remove(noteFile(userId, number, false), ec);
  fs::remove(noteFile(userId, number, true), ec);
}

TakeNoteOutbox::Held* TakeNoteOutbox::find(Queue& q, const std::string& key) {
  auto it =
      std::find_if(q.notes.begin(), q.notes.end(), [&](const Held& h) { return h.key == key; });
  return it == q.notes.end() ? nullptr : &*it;
}

// Of the notes read so far: one behind a note still being read waits for it.
TakeNoteOutbox::Held* TakeNoteOutbox::head(Queue& q) {
  auto it = std::find_if(q.notes.begin(), q.notes.end(),
                         [](const Held& h) { return !h.refused && !h.noteId; });
  if (it == q.notes.end() || (q.loading() && it->number >= q.reading.front()))
    return nullptr;
  return &*it;
}

bool TakeNoteOutbox::add(Entry entry, Failed failed) {
  const int64_t userId = entry.userId;
  Queue& q = queue(userId);
  if (failed)
    watchers_[entry.key] = std::move(failed);
  Held h{q.nextNumber++, std::move(entry.key), std::move(entry.request), std::move(entry.source),
         std::move(entry.reason)};
  h.audio = std::move(entry.audio);
  const bool kept = store(userId, h);
  q.notes.push_back(std::move(h));
  changed();
  return kept;
}

void TakeNoteOutbox::send(int64_t userId) {
  Queue& q = queue(userId);
  if (!q.loading() && !q.unread.empty())
    load(userId, q, std::exchange(q.unread, {})); // the key may be readable again
  q.sendWhenLoaded = q.loading();                 // the notes still being read go as they are read
  sendLoaded(userId);
}

void TakeNoteOutbox::sendLoaded(int64_t userId) {
  Queue& q = queue(userId);
  for (Held& h : q.notes)
    store(userId, h); // those kept in memory only, while the cache could not write
  finishDelivered(userId);
  if (q.sending || !head(q))
    return;
  q.retryTimer.cancel();
  q.timerSet = false;
  q.sending = true;
  sendHead(userId);
}

void TakeNoteOutbox::resume() {
  if (auto user = env_.signedInUser ? env_.signedInUser() : std::nullopt)
    send(*user);
}

void TakeNoteOutbox::retry(int64_t userId, const std::string& key) {
  Queue& q = queue(userId);
  Held* h = find(q, key);
  if (!h || !h->refused)
    return;
  h->refused = false;
  q.asideChanged = true;
  persist(userId, *h);
  changed();
  send(userId);
}

void TakeNoteOutbox::sendHead(int64_t userId) {
  Queue& q = queue(userId);
  const Held* h = head(q);
  if (!h) {
    q.sending = false;
    return;
  }
  auto answer = life_.bindOn(
      env_.main, [userId, key = h->key](TakeNoteOutbox& o, std::optional<int64_t> noteId,
                                        std::optional<TakeNoteWaitReason> why,
                                        std::optional<SetAsideTakeNote> view) {
        if (noteId)
          o.sent(userId, key, *noteId);
        else
          o.failed(userId, key, *why, std::move(view));
      });
  // The client builds the request (the session token is read from the secret store) off the
  // main thread, and answers there.
  env_.api.postEncoded<NoteResponse>(
      "/api/notes", h->request, {{"Idempotency-Key", h->key}},
      [answer, key = h->key, body = h->request](Outcome<NoteResponse> outcome) {
        if (outcome.ok())
          return answer(outcome.value().note.id, std::nullopt, std::nullopt);
        auto why = TakeNoteWaitReason::of(outcome.error());
        std::optional<SetAsideTakeNote> view;
        if (why.refusedForGood())
          view = viewOf(key, body, why); // decoded here, once, rather than at every listing
        answer(std::nullopt, why, std::move(view));
      });
}

// The backend has the note: it is never sent again (its file says so), and its files go only
// once the cache holds its source and audio.
void TakeNoteOutbox::sent(int64_t userId, const std::string& key, int64_t noteId) {
  Queue& q = queue(userId);
  q.delay = 0;
  if (Held* h = find(q, key)) {
    h->noteId = noteId;
    q.asideChanged = q.asideChanged || h->refused;
    h->refused = false;
    h->reason.reset();
    watchers_.erase(key);
    persist(userId, *h);
    finishDelivered(userId); // with any whose cache copy failed before
    changed();
  }
  sendHead(userId);
}

void TakeNoteOutbox::finishDelivered(int64_t userId) {
  Queue& q = queue(userId);
  std::vector<std::string> keys;
  for (const Held& h : q.notes)
    if (h.noteId && !h.finishing)
      keys.push_back(h.key);
  for (const std::string& key : keys)
    if (Held* h = find(q, key); h && !finish(userId, *h))
      return; // one try later for all of them
}

bool TakeNoteOutbox::finish(int64_t userId, Held& h) {
  if (!h.noteId || h.finishing)
    return true;
  bool keyUnreadable = false;
  std::optional<std::string> audio = h.audio
                                         ? h.audio
                                         : env_.cache.readSealed(noteFile(userId, h.number, true),
                                                                 largestNoteFile, &keyUnreadable);
  // The cache cannot take them now: the files stay and the cache is asked again later.
  if (keyUnreadable || (h.source && !env_.cache.saveNoteSource(*h.source, *h.noteId, userId))) {
    Log::line(logTag, "A sent note's audio waits for the notes cache");
    scheduleRetry(userId, queue(userId),
                  keyUnreadable ? std::optional(keyringRetryDelay) : std::nullopt);
    return false;
  }
  if (!audio) {
    finished(userId, h.key, true); // none to keep: missing, or set aside as damaged
    return true;
  }
  h.finishing = true;
  env_.cache.saveAudio(
      std::move(*audio), *h.noteId, userId,
      life_.bindOn(env_.main, [userId, key = h.key](TakeNoteOutbox& o, bool saved) {
        o.finished(userId, key, saved);
      }));
  return true;
}

void TakeNoteOutbox::finished(int64_t userId, const std::string& key, bool saved) {
  Queue& q = queue(userId);
  Held* h = find(q, key);
  if (!h)
    return;
  h->finishing = false;
  if (!saved) {
    Log::line(logTag, "A sent note's audio was not saved to the notes cache; kept");
    return scheduleRetry(userId, q);
  }
  if (h->stored)
    removeFiles(userId, h->number);
  q.notes.erase(q.notes.begin() + (h - q.notes.data()));
  NotificationCenter& notifications = env_.notifications;
  env_.main.post([&notifications] { notifications.post(notesDidChange); });
  changed();
}

void TakeNoteOutbox::failed(int64_t userId, const std::string& key, const TakeNoteWaitReason& why,
                            std::optional<SetAsideTakeNote> view) {
  Queue& q = queue(userId);
  Held* h = find(q, key);
  const bool saidBefore = h && h->reason && h->reason->waitsForKeyring() && why.waitsForKeyring();
  if (h) {
    h->reason = why;
    q.asideChanged = q.asideChanged || h->refused || why.refusedForGood();
    h->refused = why.refusedForGood();
    h->view = std::move(view);
    persist(userId, *h);
  }
  if (why.refusedForGood()) {
    // Kept aside with the backend's answer; the notes behind it need not wait for it.
    Log::line(logTag, "The backend refused a take's note; set aside: " + why.description());
    auto told = watchers_.extract(key);
    changed();
    if (!told.empty())
      told.mapped()(why);
    return sendHead(userId);
  }
  q.sending = false;
  q.sendWhenLoaded = false; // the next try is the timer's or an answer's, not the next part's
  if (!saidBefore)          // a locked keyring is tried often: said once
    Log::line(logTag, "A take's note waits for the backend: " + why.description());
  // Every note behind the failed one waits for the same reason.
  std::vector<Failed> tell;
  for (const Held& held : q.notes)
    if (auto w = watchers_.find(held.key); !held.refused && w != watchers_.end()) {
      tell.push_back(std::move(w->second));
      watchers_.erase(w);
    }
  if (!why.waitsForAccount())
    scheduleRetry(userId, q,
                  why.waitsForKeyring() ? std::optional(keyringRetryDelay)
                  : why.backendAway()   ? std::optional(awayRetryDelay)
                                        : std::nullopt);
  changed();
  for (auto& f : tell)
    f(why);
}

void TakeNoteOutbox::scheduleRetry(int64_t userId, Queue& q, std::optional<double> steady) {
  const bool forCache = !q.unread.empty() || std::any_of(q.notes.begin(), q.notes.end(),
                                                         [](const Held& h) { return h.noteId; });
  if (!env_.signedInUser && !forCache)
    return;
  if (steady)
    q.delay = 0; // the growing pace starts again once the keyring is open or the backend back
  const double delay = steady ? *steady
                              : (q.delay = q.delay == 0 ? firstRetryDelay
                                                        : std::min(q.delay * 2, longestRetryDelay));
  q.retryTimer.cancel();
  Executor& timers = env_.timers ? *env_.timers : env_.main;
  q.retryTimer = timers.postAfter(
      seconds(delay), life_.bindOn(env_.main, [userId](TakeNoteOutbox& o) { o.retryNow(userId); }));
  q.timerSet = true;
}

void TakeNoteOutbox::retryNow(int64_t userId) {
  Queue& q = queue(userId);
  if (!q.timerSet)
    return; // cancelled meanwhile
  q.timerSet = false;
  if (env_.signedInUser && env_.signedInUser() == userId)
    return send(userId);
  // The cache's part needs no session.
  if (!q.loading() && !q.unread.empty())
    load(userId, q, std::exchange(q.unread, {}));
  finishDelivered(userId);
}

// Another call of the client was answered: the backend is there again. A note that waits for
// the session goes only once a call with the token was taken.
void TakeNoteOutbox::answered(const APIClient::Answer& answer) {
  if (!env_.signedInUser)
    return;
  auto user = env_.signedInUser();
  auto it = user ? queues_.find(*user) : queues_.end();
  if (it == queues_.end() || it->second.sending)
    return;
  finishDelivered(*user);
  const Held* h = head(it->second);
  if (!h)
    return;
  const bool taken = answer.status >= 200 && answer.status <= 299 && answer.authorized;
  if (h->reason && h->reason->waitsForAccount() ? taken : answer.status < 500)
    send(*user);
}

size_t TakeNoteOutbox::count(int64_t userId) {
  const auto& notes = queue(userId).notes;
  return std::count_if(notes.begin(), notes.end(),
                       [](const Held& h) { return !h.refused && !h.noteId; });
}

std::optional<TakeNoteWaitReason> TakeNoteOutbox::reason(int64_t userId) {
  const Held* h = head(queue(userId));
  return h ? h->reason : std::nullopt;
}

std::optional<std::string> TakeNoteOutbox::summary(int64_t userId) {
  const size_t n = count(userId);
  if (n == 0)
    return std::nullopt;
  auto why = reason(userId);
  const bool account = why && why->waitsForAccount();
  std::string line = n == 1 ? "1 dictation waits to be saved to Notes. It is sent by itself "
                            : std::to_string(n) +
                                  " dictations wait to be saved to Notes. They are sent by "
                                  "themselves ";
  // Signed in all along: only the keyring keeps the session from being read.
  if (why && why->waitsForKeyring())
    return line + "once the keyring is unlocked.";
  line += account ? "once you are signed in again." : "when the server answers again.";
  if (!why || why->description().empty())
    return line;
  std::string last = why->description();
  return line + " Last try: " + last + (endsSentence(last) ? "" : ".");
}

const std::vector<SetAsideTakeNote>& TakeNoteOutbox::setAside(int64_t userId) {
  Queue& q = queue(userId);
  if (q.asideChanged && !q.loading()) {
    q.aside.clear();
    for (const Held& h : q.notes)
      if (h.refused && !h.noteId && h.view)
        q.aside.push_back(*h.view);
    q.asideChanged = false;
  }
  return q.aside;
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
