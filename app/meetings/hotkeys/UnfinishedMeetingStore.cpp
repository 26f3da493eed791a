#include "app/meetings/hotkeys/UnfinishedMeetingStore.h"

#include "app/notes/UnfinishedMarkFile.h"
#include "base/Log.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace fs = std::filesystem;

namespace {

fs::path folderOf(const UnfinishedMeetingStore::Recording& recording) {
  return recording.micURL.parent_path();
}

void writeMark(const UnfinishedMeetingStore::Recording& recording, const UnfinishedMark& mark) {
  std::error_code error;
  // Only beside tracks that are there: nothing is made where no capture wrote.
  if (recording.micURL.empty() || !fs::is_directory(folderOf(recording), error))
    return;
  if (!UnfinishedMarkFile::write(folderOf(recording), mark, &error))
    Log::line("Meeting", "The meeting could not be marked as unsaved: " + error.message());
}

double secondsSince1970(WallTime t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

} // namespace

void UnfinishedMeetingStore::markStarted(const Recording& recording, WallTime startedAt,
                                         std::optional<int64_t> userId) {
  UnfinishedMark mark;
  mark.kind = "meeting";
  mark.micURL = recording.micURL.filename().string();
  mark.systemURL = recording.systemURL.filename().string();
  mark.startedAt = secondsSince1970(startedAt);
  mark.userId = userId;
  writeMark(recording, mark);
}

void UnfinishedMeetingStore::keep(const Recording& recording) {
  std::error_code error;
  if (recording.micURL.empty() || !fs::is_directory(folderOf(recording), error))
    return;
  UnfinishedMark mark = UnfinishedMarkFile::read(folderOf(recording)).value_or(UnfinishedMark{});
  mark.kind = "meeting";
  mark.micURL = recording.micURL.filename().string();
  mark.systemURL = recording.systemURL.filename().string();
  if (std::isfinite(recording.duration))
    mark.duration = recording.duration;
  mark.micWasSilent = recording.micWasSilent;
  mark.micEchoCancelled = recording.micEchoCancelled;
  writeMark(recording, mark);
}

void UnfinishedMeetingStore::release(const Recording& recording) {
  if (!recording.micURL.empty())
    UnfinishedMarkFile::remove(folderOf(recording));
}

std::vector<UnfinishedMeetingStore::Kept>
UnfinishedMeetingStore::list(const fs::path& folder, std::optional<int64_t> userId) {
  std::vector<Kept> found;
  for (auto& [meeting, mark] : UnfinishedMarkFile::list(folder)) {
    if (mark.isRecording())
      continue;
    if (mark.userId && userId && *mark.userId != *userId)
      continue; // another account's meeting
    Kept kept;
    // The tracks are this folder's own, whatever the mark says: it names only which they are.
    kept.recording.micURL = UnfinishedMarkFile::fileIn(meeting, mark.micURL, "mic.m4a");
    kept.recording.systemURL = UnfinishedMarkFile::fileIn(meeting, mark.systemURL, "system.m4a");
    kept.recording.micWasSilent = mark.micWasSilent.value_or(false);
    kept.recording.micEchoCancelled = mark.micEchoCancelled.value_or(false);
    if (mark.startedAt && std::isfinite(*mark.startedAt))
      kept.startedAt = wallTimeFromSeconds(*mark.startedAt);
    auto seconds = UnfinishedMarkFile::readableSeconds(kept.recording.micURL);
    // A system track that is there but no plain file (a FIFO, a link) would hang or mislead
    // the note's making: such a meeting is offered only for removal.
    kept.readable =
        seconds.has_value() && UnfinishedMarkFile::trackKind(kept.recording.systemURL) !=
                                   UnfinishedMarkFile::Track::special;
    kept.seconds = seconds.value_or(0);
    // The length is what the tracks hold: a meeting that died has no stop's figure, and one
    // whose tracks stopped early (a full disk) holds less than it.
    const double stopped = mark.duration && std::isfinite(*mark.duration) ? *mark.duration : 0;
    kept.recording.duration = !kept.readable ? stopped
                              : stopped > 0  ? std::min(stopped, kept.seconds + 1)
                                             : kept.seconds;
    if (!mark.duration)
      kept.recording.micWasSilent = false; // unknown: the transcript decides
    found.push_back(std::move(kept));
  }
  return found;
}

void UnfinishedMeetingStore::remove(const Kept& kept) {
  const fs::path folder = folderOf(kept.recording);
  std::error_code error;
  // Only a meeting folder of ours, never a link out of it.
  if (folder.empty() || fs::symlink_status(folder, error).type() != fs::file_type::directory)
    return;
  fs::remove_all(folder, error);
  Log::line("Meeting", error ? "The kept meeting could not be removed: " + error.message()
                             : "A kept meeting was removed as the user chose");
}

fs::path UnfinishedMeetingStore::meetingsFolder() {
  return MeetingCaptureService::defaultFolder({}).parent_path();
}

} // namespace orv
