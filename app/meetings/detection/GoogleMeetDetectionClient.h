#pragma once

#include "base/Executor.h"
#include "base/ReplyLatch.h"
#include "common/FocusedFieldReader.h"
#include "common/GoogleAmbrelleBase.h"
#include "platform/ipc/IpcPeerCheck.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class AmbrelleConnection;

// The application's client of the detector service, which reads other applications' windows
// on its behalf (meetings on screen, a browser's front tab, the focused field, the identifiers
// around a coding tool's caret). Each client object keeps one connection of its own to the
// service's socket, opened on the first call (starting the service when nothing listens) and
// opened again after it closed. Every call answers exactly once, on the main executor: with the
// service's reply, or after its time-out (or, for an observation read, as soon as the message
// fails) with a fallback, so a slow, missing or crashed service looks like nothing seen. Calls
// are made on the main executor's thread.
class GoogleMeetDetectionClient {
public:
  struct Configuration {
    std::string serviceName;          // the bundle identifier and ".Ambrelle"
    std::filesystem::path executable; // "ambrelle" beside the running executable
    IpcPeerCheck peers;               // the installed service only
  };
  static Configuration defaultConfiguration();

  // The result of an observation read.
  struct Reading {
    GoogleAmbrelleBase::Observation observation;
    bool trusted = true;
    bool timedOut = false;
    bool operator==(const Reading&) const = default;
  };
  // The latch of one call: the reply, the message failing or the time-out, whichever is first.
  template <class T> using MeetReply = ReplyLatch<T>;

  template <class T> using Reply = std::function<void(T)>;
  using HostReply = Reply<std::optional<std::string>>;
  using WordsReply = Reply<std::vector<std::string>>;

  // Time-outs run on `timers`; answers are posted to `main`.
  GoogleMeetDetectionClient(Configuration configuration, Executor& timers, Executor& main);
  // The installed service, with time-outs on the shared worker pool.
  explicit GoogleMeetDetectionClient(Executor& main);
  ~GoogleMeetDetectionClient();
  GoogleMeetDetectionClient(const GoogleMeetDetectionClient&) = delete;
  GoogleMeetDetectionClient& operator=(const GoogleMeetDetectionClient&) = delete;

  // What is on screen; `ended` only for the session tracked. No answer: unknown, trusted,
  // timed out.
  void read(std::optional<GoogleAmbrelleBase::Session> tracking, Reply<Reading> done);
  // True only when the service answered in time and holds the permission it needs.
  void readUntracked(Reply<bool> done);
  // The host shown in the front tab of the browser with this process identifier.
  void browserHost(std::int32_t pid, HostReply done);
  void focusedField(std::int32_t pid, Reply<FocusedFieldReader::Snapshot> done);
  // The code identifiers around the caret of this process's focused editor or terminal: the
  // first 40 non-empty lines of the reply.
  void codingWords(std::int32_t pid, WordsReply done);
  // Asks the service to ask for its permission; whether it holds it now.
  void requestPermission(Reply<bool> done);

  static constexpr double observeTimeout = 3;
  static constexpr double readerTimeout = 1.5;
  static constexpr double permissionTimeout = 5;
  static constexpr std::size_t mostCodingWords = 40;

private:
  struct Shared;
  template <class T> struct Call;
  template <class T> void send(Call<T> call, Reply<T> done);
  // The open connection, or a new one when there is none or it has closed.
  std::shared_ptr<AmbrelleConnection> connection();

  Configuration configuration_;
  Executor& timers_;
  Executor& main_;
  std::shared_ptr<Shared> shared_;
};

} // namespace orv
