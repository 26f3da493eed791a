#pragma once

#include "app/meetings/capture/MeetingCaptureService.h"

#include <filesystem>
#include <vector>

namespace orv {

// The stopped meetings whose note was not made yet. Each stop leaves a mark in the meeting's
// folder beside its tracks until its finishing has ended (a note saved, or the user told why
// not); a mark found at the next start is a meeting the application quit while saving, which
// is offered again.
class UnfinishedMeetingStore {
public:
  using Recording = MeetingCaptureService::Recording;

  static constexpr const char* markName = "unfinished.json";

  static void keep(const Recording& recording);
  static void release(const Recording& recording);
  // The marked meetings under `meetingsFolder` whose microphone track is still there, oldest
  // first.
  static std::vector<Recording> list(const std::filesystem::path& meetingsFolder);
  // "~/.local/share/Orvindle/Meetings" as the capture keeps it.
  static std::filesystem::path meetingsFolder();
};

} // namespace orv
