/*
 * Keeps each unsaved recording on disk in a folder of its own, with a mark that describes it.
 * start makes the folder and the mark, keep builds on start and adds audio that already exists,
 * list reads the marks back, and release deletes the folder. The folders are the only state, so a
 * recording lasts from one run of the application to the next until it is released.
 */
#include "app/notes/recording/UnfinishedRecordingStore.h"

#include "app/notes/UnfinishedMarkFile.h"
#include "base/AtomicFile.h"
#include "base/Log.h"
#include "base/Paths.h"

#include <cmath>
#include <ctime>

namespace orv {
namespace fs = std::filesystem;

fs::path UnfinishedRecordingStore::defaultRoot() {
  return Paths::recordingsFolder() / "Recordings" / "Unfinished";
}

std::optional<fs::path> UnfinishedRecordingStore::start(const fs::path& root, WallTime startedAt,
                                                        std::optional<int64_t> userId,
                                                        const std::string& pocketType) {
  std::time_t t = std::chrono::system_clock::to_time_t(startedAt);
  std::tm utc{};
  // UTC repeats no hour when summer time ends, and the fields run from year to second, so the
  // names sort by time.
  gmtime_r(&t, &utc);
  char name[32];
  std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &utc);
  fs::path folder = root / name;
  std::error_code error;
  // The second start gets "-2", the third "-3".
  for (int i = 2; fs::exists(folder, error); ++i) // two starts in one second
    folder = root / (std::string(name) + "-" + std::to_string(i));
  if (!ensureOwnerOnlyFolder(folder)) {
    Log::line("Recording", "The recording's folder could not be made: it is not kept");
    return std::nullopt;
  }
  UnfinishedMark mark;
  mark.kind = "recording";
  mark.micURL = audioName;
  mark.startedAt = std::chrono::duration<double>(startedAt.time_since_epoch()).count();
  mark.userId = userId;
  mark.pocketType = pocketType;
  if (!UnfinishedMarkFile::write(folder, mark, &error)) {
    // Logged first, because remove_all overwrites `error`. The folder is removed so that a failed
    // start leaves nothing behind.
    Log::line("Recording", "The recording could not be marked as unsaved: " + error.message());
    fs::remove_all(folder, error);
    return std::nullopt;
  }
  return folder;
}

std::optional<fs::path> UnfinishedRecordingStore::keep(const fs::path& root, const fs::path& file,
                                                       const std::vector<uint8_t>& data,
                                                       WallTime startedAt,
                                                       std::optional<int64_t> userId) {
  auto folder = start(root, startedAt, userId, "note");
  if (!folder)
    return std::nullopt;
  const fs::path audio = *folder / audioName;
  std::error_code error;
  bool kept = false;
  if (!file.empty() && fs::is_regular_file(file, error)) {
    // A hard link gives the same data a second name, so deleting the take's own file leaves this
    // one intact. It cannot cross file systems, hence the copy.
    fs::create_hard_link(file, audio, error);
    kept = !error || (fs::copy_file(file, audio, error) && !error);
  }
  if (!kept && !data.empty())
    kept = writeFileAtomically(
        audio, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  if (!kept) {
    Log::line("Recording", "The take's audio could not be kept: " + error.message());
    // Otherwise a marked folder without audio would be left behind.
    release(*folder);
    return std::nullopt;
  }
  return folder;
}

void UnfinishedRecordingStore::release(const fs::path& folder) {
  std::error_code error;
  // symlink_status does not follow links, so a link to a folder is left alone. A folder already
  // gone is no error.
  if (folder.empty() || fs::symlink_status(folder, error).type() != fs::file_type::directory)
    return;
  fs::remove_all(folder, error);
}

std::vector<UnfinishedRecordingStore::Kept>
UnfinishedRecordingStore::list(const fs::path& root, std::optional<int64_t> userId) {
  std::vector<Kept> found;
  for (auto& [folder, mark] : UnfinishedMarkFile::list(root)) {
    if (!mark.isRecording())
      continue;
    // Skipped only when both accounts are known and differ; a mark without an account is listed
    // for everyone.
    if (mark.userId && userId && *mark.userId != *userId)
      continue; // another account's recording
    Kept kept;
    kept.folder = folder;
    kept.audio = UnfinishedMarkFile::fileIn(folder, mark.micURL, audioName);
    kept.pocketType = mark.pocketType.value_or("note");
    if (mark.startedAt && std::isfinite(*mark.startedAt))
      kept.startedAt = wallTimeFromSeconds(*mark.startedAt);
    auto seconds = UnfinishedMarkFile::readableSeconds(kept.audio);
    // Unreadable audio is still listed, with 0 seconds, and tooShort() is then true.
    kept.readable = seconds.has_value();
    kept.seconds = seconds.value_or(0);
    found.push_back(std::move(kept));
  }
  return found;
}

} // namespace orv
