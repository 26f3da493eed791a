#pragma once

#include "app/meetings/capture/MeetingCaptureService.h"
#include "app/notes/UnfinishedMark.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace orv {

// The meetings whose note is not saved yet. A meeting's folder is marked from the moment its
// capture starts (its start time and account) and the mark gains the stop's figures at the
// stop; it goes once the note is saved, or once the user was told there is nothing to make or
// chose to remove the meeting. A mark found at the next start is a meeting the application
// lost (a crash, a kill, a power cut, a quit while saving), offered again.
class UnfinishedMeetingStore {
public:
  using Recording = MeetingCaptureService::Recording;

  // A marked meeting as the next start finds it.
  struct Kept {
    Recording recording; // the folder's own tracks; duration what the tracks hold
    std::optional<WallTime> startedAt;
    bool readable = false; // the microphone track decodes
    // Seconds of audio the track holds (all but the last second or so of a meeting that died).
    double seconds = 0;
    bool tooShort() const { return !readable || seconds < minimumSeconds; }
  };

  static constexpr const char* markName = UnfinishedMark::fileName;
  // Less audio than this makes no note worth offering.
  static constexpr double minimumSeconds = 2;

  // The capture into `recording`'s folder has just started.
  static void markStarted(const Recording& recording, WallTime startedAt,
                          std::optional<int64_t> userId);
  // The capture has stopped: the stop's figures join the mark (a mark is made when the start
  // left none).
  static void keep(const Recording& recording);
  static void release(const Recording& recording);
  // The marked meetings under `meetingsFolder` of the account `userId` (and those of builds
  // that did not name one), oldest first; damaged marks are set aside.
  static std::vector<Kept> list(const std::filesystem::path& meetingsFolder,
                                std::optional<int64_t> userId = std::nullopt);
  // The user chose to remove a kept meeting: its whole folder goes.
  static void remove(const Kept& kept);
  // "~/.local/share/Orvindle/Meetings" as the capture keeps it.
  static std::filesystem::path meetingsFolder();
};

} // namespace orv
