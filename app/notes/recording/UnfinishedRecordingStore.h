#pragma once

#include "app/notes/UnfinishedMark.h"
#include "base/Clock.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The full-screen recordings whose note is not saved yet: each records into a folder of its
// own, marked from its start (start time, account, kind of note) until its note is saved or the
// user discards it; a folder found at the next start is a recording the application lost (a
// crash, a kill, a power cut, a quit before the save), offered again.
class UnfinishedRecordingStore {
public:
  struct Kept {
    std::filesystem::path folder;
    std::filesystem::path audio;
    std::optional<WallTime> startedAt;
    std::string pocketType;
    bool readable = false;
    double seconds = 0; // what the audio holds
    bool tooShort() const { return !readable || seconds < minimumSeconds; }
  };

  static constexpr const char* audioName = "recording.m4a";
  // Less audio than this makes no note worth offering.
  static constexpr double minimumSeconds = 1;

  // "Recordings/Unfinished" in the user's data folder.
  static std::filesystem::path defaultRoot();
  // A new recording's folder under `root` ("<UTC start time>", made owner-only), marked; none
  // when it cannot be made or marked (the recording then goes on unmarked).
  static std::optional<std::filesystem::path> start(const std::filesystem::path& root,
                                                    WallTime startedAt,
                                                    std::optional<int64_t> userId,
                                                    const std::string& pocketType);
  // Keeps the audio of a take that has no note yet (a dictation take at quit) as a recording of
  // its own: `file` is linked into a new marked folder (the take may still read and delete its
  // own), copied where it cannot be linked, or `data` is written when the file is gone. None:
  // nothing could be kept.
  static std::optional<std::filesystem::path>
  keep(const std::filesystem::path& root, const std::filesystem::path& file,
       const std::vector<uint8_t>& data, WallTime startedAt, std::optional<int64_t> userId);
  // The note is saved, or the user discarded the recording: its folder goes.
  static void release(const std::filesystem::path& folder);
  // The kept recordings of the account `userId`, oldest first; damaged marks are set aside.
  static std::vector<Kept> list(const std::filesystem::path& root, std::optional<int64_t> userId);
};

} // namespace orv
