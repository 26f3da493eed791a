#pragma once

#include "app/agents/AgentReadableNote.h"
#include "app/agents/LoopbackTcpQueue.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/ObservedValue.h"
#include "base/SettingsStore.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

// The application's end of the notes bridge: while access is on it listens on 127.0.0.1 with
// a port the system picks, keeps a fresh random token and publishes both in an owner-only
// connection file. Every connection carries one MCP message with the token; the answer comes
// from `handleRequest` over the current owner's notes. All state lives on the main executor;
// socket callbacks arrive on the bridge's own thread and move there at once.
class AgentNotesConnection {
public:
  struct ProviderError {
    std::string domain;
    int code = 0;
    std::string description;
  };
  using ProviderResult = std::variant<std::vector<AgentReadableNote>, ProviderError>;
  // Asynchronous: the reply may come on any thread.
  using NotesProvider = std::function<void(std::function<void(ProviderResult)>)>;
  using Json = nlohmann::json;
  using Response = std::function<void(std::optional<Json>)>;

  static constexpr const char* ownerKey = "agentNotes.owner";
  static constexpr size_t maxReceived = 65536;
  static constexpr size_t maxReplyFrame = 2000000;
  static constexpr size_t maxConnections = 16;
  // Beyond those, places for connections that sent their whole request frame at once, as the
  // relay does: they are busy with their request from the first bytes on.
  static constexpr size_t keptPlaces = 16;
  // Connections accepted while every place was taken, heard out before they get one (or not);
  // past this many the oldest goes.
  static constexpr size_t maxNewcomers = 128;
  static constexpr double connectionLifetimeSeconds = 35;
  // A connection whose request frame has not all come by then is closed: the relay sends it
  // at once, so only a silent or trickling client waits that long.
  static constexpr double firstMessageSeconds = 5;
  // With every place taken, a newcomer that does not send its whole frame at once takes the
  // place of a waiting connection only once that one has waited this long since it was
  // accepted, whatever it sent meanwhile: the relay's own connection waits a few milliseconds
  // for its frame, and a flood of newcomers must not push it out. A newcomer that has sent
  // nothing by then is closed.
  static constexpr double displaceAfterSeconds = 0.5;

  // Where the executors come from; absent ones are the process's main executor, the shared
  // worker pool (handler and the 35-second timers).
  struct Options {
    std::optional<std::filesystem::path> connectionFile;
    Executor* main = nullptr;
    Executor* workers = nullptr;
    Executor* timers = nullptr;
    // How long a waiting connection has been silent; absent: the system clock.
    const Clock* clock = nullptr;
    // The secure random source; replaced only to make it fail.
    std::function<std::optional<std::vector<uint8_t>>(size_t)> randomBytes;
  };

  static AgentNotesConnection& shared();
  explicit AgentNotesConnection(SettingsStore& defaults);
  AgentNotesConnection(SettingsStore& defaults, Options options);
  ~AgentNotesConnection();
  AgentNotesConnection(const AgentNotesConnection&) = delete;
  AgentNotesConnection& operator=(const AgentNotesConnection&) = delete;

  SettingsStore& defaults() { return defaults_; }
  void setOwner(std::optional<int64_t> owner, NotesProvider source);
  void enable();
  void disable();
  void disconnect();
  std::filesystem::path connectionFileURL() const;
  std::string registrationCommand() const;

  bool isEnabled() const { return isEnabled_.get(); }
  const std::string& status() const { return status_.get(); }
  ObservedValue<bool>& isEnabledValue() { return isEnabled_; }
  ObservedValue<std::string>& statusValue() { return status_; }
  std::optional<int64_t> ownerID() const { return ownerID_; }
  const NotesProvider& fetchNotes() const { return fetchNotes_; }
  const std::string& generation() const { return generation_; }
  size_t openConnections() const { return connections_.size() + newcomers_.size(); }

  bool tokenMatches(std::string_view candidate) const;

  // The MCP handler: one JSON-RPC message in, a response or nothing (a notification) out,
  // through `reply`, which may run on any thread.
  static void handleRequest(const Json& request, const NotesProvider& fetchNotes, Response reply);
  static Json makeResult(const Json& id, Json result);
  static Json makeError(const Json& id, int code, const std::string& message);
  static bool isNonNegativeInteger(const Json* value);
  static Json runTool(const Json& id, const std::string& name, const Json& arguments,
                      const std::vector<AgentReadableNote>& notes);

  // Quotes a path for the shell: in apostrophes, each apostrophe written as '"'"'.
  static std::string shellQuoted(const std::string& text);
  // The relay executable: `tarnwick` beside the running application.
  static std::filesystem::path relayExecutable();

private:
  void listenerReady(const std::string& generation, std::optional<int64_t> owner, uint16_t port);
  // With a place free, or one to displace, the connection takes it; else it is a newcomer
  // until its first bytes come.
  void acceptConnection(const std::string& generation, LoopbackTcpQueue::ConnectionId id);
  // The timers of an accepted connection: its lifetime and its first message.
  void watch(LoopbackTcpQueue::ConnectionId id);
  void admit(LoopbackTcpQueue::ConnectionId id, TimePoint since);
  // Asks the bridge's thread which waiting connections their clients have left already (this
  // thread hears of it only later), closes those, then gives the newcomer `id` a place freed.
  void reapThenAdmit(const std::string& generation, LoopbackTcpQueue::ConnectionId id);
  // A newcomer's first bytes are in `buffer`: gives it a place, or closes it (false).
  bool placeNewcomer(LoopbackTcpQueue::ConnectionId id, const std::string& buffer, bool more);
  // Asks for the next bytes of `id`, which come to `received` on the main executor.
  static void receiveOn(LoopbackTcpQueue& queue, Executor& main,
                        std::weak_ptr<AgentNotesConnection*> weak, const std::string& generation,
                        LoopbackTcpQueue::ConnectionId id, std::shared_ptr<std::string> buffer);
  void received(const std::string& generation, LoopbackTcpQueue::ConnectionId id,
                std::shared_ptr<std::string> buffer, const std::string& bytes, bool more);
  void send(const std::string& generation, LoopbackTcpQueue::ConnectionId id,
            std::optional<Json> response);
  void close(LoopbackTcpQueue::ConnectionId id);
  // With every place taken, closes the connection waiting longest for its request once it was
  // accepted `displaceAfterSeconds` ago, so that idle or trickling clients never lock out a
  // real one; false when none was (the newcomer must then send its whole frame at once).
  bool displaceLongestWaiting();
  bool saveConnectionFile(uint16_t port);
  // Runs `work` on the main executor while this object lives.
  void onMain(std::function<void(AgentNotesConnection&)> work);
  static void postToMain(Executor& main, std::weak_ptr<AgentNotesConnection*> weak,
                         std::function<void(AgentNotesConnection&)> work);

  SettingsStore& defaults_;
  std::optional<std::filesystem::path> connectionFile_;
  Executor& main_;
  Executor& workers_;
  Executor& timers_;
  const Clock& clock_;
  std::function<std::optional<std::vector<uint8_t>>(size_t)> randomBytes_;

  ObservedValue<bool> isEnabled_{false};
  ObservedValue<std::string> status_{std::string("Not connected")};
  std::optional<int64_t> ownerID_;
  NotesProvider fetchNotes_;
  std::optional<uint64_t> listener_;
  std::map<LoopbackTcpQueue::ConnectionId, std::string> connections_; // id -> its UUID
  // The connections still waiting for their request frame, each with when it was accepted.
  std::map<LoopbackTcpQueue::ConnectionId, TimePoint> waiting_;
  // Accepted without a place, each with when: their first bytes decide.
  std::map<LoopbackTcpQueue::ConnectionId, TimePoint> newcomers_;
  std::string generation_;
  std::string token_;
  std::shared_ptr<AgentNotesConnection*> alive_; // callbacks hold it weakly
  std::shared_ptr<LoopbackTcpQueue> queue_;
};

} // namespace orv
