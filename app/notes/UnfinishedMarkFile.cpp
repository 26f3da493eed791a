#include "app/notes/UnfinishedMarkFile.h"

#include "base/AtomicFile.h"
#include "base/Log.h"
#include "base/StrictJson.h"
#include "platform/audio/AudioFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {
namespace fs = std::filesystem;
namespace {

enum class MarkRead { absent, read, damaged };

// The mark's bytes: no link followed, no special file opened for reading, no more than the cap.
MarkRead readMarkBytes(const fs::path& file, std::string& text, std::string& why) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT)
      return MarkRead::absent;
    why = errno == ELOOP ? "it is a link" : std::strerror(errno);
    return MarkRead::damaged;
  }
  struct stat st {};
  MarkRead result = MarkRead::read;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "it is not a plain file";
    result = MarkRead::damaged;
  } else if (size_t(st.st_size) > UnfinishedMark::maximumBytes) {
    why = "it is " + std::to_string(st.st_size) + " bytes";
    result = MarkRead::damaged;
  } else {
    char buffer[4096];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        break;
      text.append(buffer, size_t(n));
      if (text.size() > UnfinishedMark::maximumBytes) { // it grew while read
        why = "it is too big";
        result = MarkRead::damaged;
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

// A track of a kept folder, opened as its mark is: no link followed, no wait on a FIFO or a
// device, only a plain file. The descriptor, or minus the errno (-ENOENT: there is none).
int openTrack(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return -errno;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -EINVAL;
  }
  return fd;
}

void setAside(const fs::path& file, const std::string& why) {
  auto moved = moveAside(file);
  Log::line("Unfinished", "A damaged mark (" + why + ") was set aside" +
                              (moved ? " as " + moved->string() : ", but could not be moved") +
                              "; its audio is kept");
}

} // namespace

bool UnfinishedMarkFile::write(const fs::path& folder, const UnfinishedMark& mark,
                               std::error_code* error) {
  auto text = encodeJson(mark);
  if (!text) {
    if (error)
      *error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  return writeFileAtomically(folder / UnfinishedMark::fileName, *text.text, error);
}

std::optional<UnfinishedMark> UnfinishedMarkFile::read(const fs::path& folder) {
  const fs::path file = folder / UnfinishedMark::fileName;
  std::string text, why;
  switch (readMarkBytes(file, text, why)) {
  case MarkRead::absent:
    return std::nullopt;
  case MarkRead::damaged:
    setAside(file, why);
    return std::nullopt;
  case MarkRead::read:
    break;
  }
  auto decoded = decodeJson<UnfinishedMark>(text);
  if (!decoded) {
    setAside(file, "it does not read as a mark");
    return std::nullopt;
  }
  if (decoded->kind != "meeting" && decoded->kind != "recording") {
    setAside(file, "it is of no known kind");
    return std::nullopt;
  }
  return std::move(*decoded);
}

void UnfinishedMarkFile::remove(const fs::path& folder) {
  std::error_code ignored;
  fs::remove(folder / UnfinishedMark::fileName, ignored);
}

std::vector<UnfinishedMarkFile::Found> UnfinishedMarkFile::list(const fs::path& root) {
  std::vector<fs::path> folders;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(root, error)) {
    std::error_code e;
    if (entry.symlink_status(e).type() != fs::file_type::directory)
      continue;
    // The mark itself is looked at without following a link: a link is damaged, not absent.
    if (fs::symlink_status(entry.path() / UnfinishedMark::fileName, e).type() !=
        fs::file_type::not_found)
      folders.push_back(entry.path());
  }
  std::sort(folders.begin(), folders.end());
  std::vector<Found> found;
  for (const auto& folder : folders)
    if (auto mark = read(folder))
      found.push_back(Found{folder, std::move(*mark)});
  return found;
}

UnfinishedMarkFile::Track UnfinishedMarkFile::trackKind(const fs::path& audio) {
  int fd = openTrack(audio);
  if (fd >= 0)
    ::close(fd);
  return fd >= 0 ? Track::plain : fd == -ENOENT ? Track::absent : Track::special;
}

std::optional<double> UnfinishedMarkFile::readableSeconds(const fs::path& audio) {
  int fd = openTrack(audio);
  if (fd < 0) {
    if (fd != -ENOENT)
      Log::line("Unfinished", "A kept track is not a plain file; it is not read");
    return std::nullopt;
  }
  // The decoder opens the very file checked here, whatever the name points to by then.
  std::string error;
  auto reader = AudioFileReader::open("/proc/self/fd/" + std::to_string(fd), &error);
  ::close(fd);
  if (!reader)
    return std::nullopt;
  const double rate = reader->processingFormat().sampleRate;
  if (rate <= 0)
    return std::nullopt;
  if (reader->length() > 0)
    return double(reader->length()) / rate;
  // A file whose writer died may not say its length: what decodes is what it holds.
  reader->seek(INT64_MAX / 2, &error);
  return double(reader->position()) / rate;
}

fs::path UnfinishedMarkFile::fileIn(const fs::path& folder, const std::optional<std::string>& named,
                                    const std::string& fallback) {
  fs::path name = named ? fs::path(*named).filename() : fs::path();
  if (name.empty() || name == "." || name == ".." || name == UnfinishedMark::fileName)
    name = fallback;
  return folder / name;
}

} // namespace orv
