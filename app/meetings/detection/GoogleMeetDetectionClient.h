#pragma once

#include "base/Executor.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The application's client of the detector service, which reads other applications' windows
// (a browser's front tab, the identifiers around a coding tool's caret). Answers always arrive on
// the main executor, at most once per request. Until the detector service runs on this system
// every request answers as for a service that cannot be reached: no trust, no host, no words.
class GoogleMeetDetectionClient {
public:
  using HostReply = std::function<void(std::optional<std::string>)>;
  using WordsReply = std::function<void(std::vector<std::string>)>;
  using TrustReply = std::function<void(bool)>;

  explicit GoogleMeetDetectionClient(Executor& main);

  // Whether the detector service may read other applications' windows (false when it cannot be
  // reached or does not answer in time).
  void readUntracked(TrustReply done);
  // The host shown in the front tab of the browser with this process identifier.
  void browserHost(int processIdentifier, HostReply done);
  // The code identifiers around the caret of this process's focused editor or terminal.
  void codingWords(std::int32_t processIdentifier, WordsReply done);

private:
  Executor& main_;
};

} // namespace orv
