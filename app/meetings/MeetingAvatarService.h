#pragma once

#include "base/Clock.h"
#include "base/Executor.h"

#include <QImage>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orv {

// Holds the participant pictures of a live meeting. How pictures are gathered is not built yet;
// what exists is its state and stop(), which the application calls when the session ends.
class MeetingAvatarService {
public:
  struct Roster {
    std::optional<std::string> selfName;
    std::vector<std::string> names;
  };

  MeetingAvatarService(std::filesystem::path directory, double interval, double minimumGap)
      : directory(std::move(directory)), interval(interval), minimumGap(minimumGap) {}

  // Cancels the running task, if any; afterwards there is none.
  void stop() {
    if (loop)
      loop->cancel();
    loop.reset();
  }

  std::function<Roster()> roster;
  std::function<void(const std::map<std::string, QImage>&)> onUpdate;
  std::function<void()> refreshRoster;
  std::function<std::optional<std::string>()> meetingTitle;
  const std::filesystem::path directory;
  const double interval;   // seconds
  const double minimumGap; // seconds
  std::optional<Cancellable> loop;
  WallTime lastCapture{};
  std::set<std::string> lastNames;
  std::map<std::string, std::pair<double, QImage>> best; // name: quality and picture
  bool capturing = false;
};

} // namespace orv
