#include "app/meetings/hotkeys/UnfinishedMeetingStore.h"

#include "base/AtomicFile.h"
#include "base/Log.h"
#include "base/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace orv {

namespace fs = std::filesystem;

namespace {

fs::path markOf(const UnfinishedMeetingStore::Recording& recording) {
  return recording.micURL.parent_path() / UnfinishedMeetingStore::markName;
}

} // namespace

void UnfinishedMeetingStore::keep(const Recording& recording) {
  std::error_code error;
  // Only beside tracks that are there: nothing is made where no capture wrote.
  if (recording.micURL.empty() || !fs::is_directory(recording.micURL.parent_path(), error))
    return;
  nlohmann::json mark = {{"micURL", recording.micURL.string()},
                         {"systemURL", recording.systemURL.string()},
                         {"duration", recording.duration},
                         {"micWasSilent", recording.micWasSilent},
                         {"micEchoCancelled", recording.micEchoCancelled}};
  if (!writeFileAtomically(markOf(recording), mark.dump(), &error))
    Log::line("Meeting", "The meeting could not be marked as unsaved: " + error.message());
}

void UnfinishedMeetingStore::release(const Recording& recording) {
  if (recording.micURL.empty())
    return;
  std::error_code ignored;
  fs::remove(markOf(recording), ignored);
}

std::vector<UnfinishedMeetingStore::Recording>
UnfinishedMeetingStore::list(const fs::path& folder) {
  std::vector<fs::path> folders;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_directory(error) && fs::exists(entry.path() / markName, error))
      folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end()); // named by their start time
  std::vector<Recording> found;
  for (const auto& meeting : folders) {
    auto text = readWholeFile(meeting / markName);
    auto mark = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (!mark.is_object())
      continue;
    const fs::path mic = fs::path(mark.value("micURL", "")).filename();
    if (mic.empty())
      continue;
    Recording r;
    // The tracks are this folder's own, whatever the mark says: it names only where they are.
    r.micURL = meeting / mic;
    r.systemURL = meeting / fs::path(mark.value("systemURL", "")).filename();
    r.duration = mark.value("duration", 0.0);
    r.micWasSilent = mark.value("micWasSilent", false);
    r.micEchoCancelled = mark.value("micEchoCancelled", false);
    if (fs::exists(r.micURL, error))
      found.push_back(std::move(r));
  }
  return found;
}

fs::path UnfinishedMeetingStore::meetingsFolder() {
  return MeetingCaptureService::defaultFolder({}).parent_path();
}

} // namespace orv
