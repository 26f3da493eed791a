#include "app/notes/detail/NoteExportFolder.h"

#include "base/Graphemes.h"
#include "base/Log.h"
#include "base/Utf8.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

std::filesystem::path runtimeParent() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (runtime && *runtime && std::filesystem::is_directory(runtime, ec))
    return runtime;
  return std::filesystem::temp_directory_path(ec);
}

bool isControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

} // namespace

NoteExportFolder& NoteExportFolder::shared() {
  static NoteExportFolder folder(runtimeParent());
  return folder;
}

NoteExportFolder::NoteExportFolder(std::filesystem::path parent) : parent_(std::move(parent)) {}

NoteExportFolder::~NoteExportFolder() {
  if (!folder_)
    return;
  std::error_code ec;
  std::filesystem::remove_all(*folder_, ec);
}

std::string NoteExportFolder::fileName(const std::string& title) {
  std::string stem =
      title.empty() ? std::string("Voice Note") : std::string(Graphemes::prefix(title, 50));
  std::string cleaned;
  Utf8::forEach(stem, [&](char32_t c) {
    if (isControl(c))
      return;
    if (c == U'/' || c == U':')
      c = U'-';
    Utf8::append(cleaned, c);
  });
  if (cleaned.empty() || cleaned == "." || cleaned == "..")
    cleaned = "Voice Note";
  return cleaned + ".pdf";
}

bool NoteExportFolder::ensureFolder() {
  if (folder_)
    return true;
  std::string pattern = (parent_ / "orvindle-share-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) { // made 0700
    Log::line("NoteDetail", "could not make the private export folder");
    return false;
  }
  folder_ = pattern;
  return true;
}

std::optional<std::filesystem::path> NoteExportFolder::write(const std::string& name,
                                                             const std::string& bytes) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." ||
      !ensureFolder())
    return std::nullopt;
  const auto target = *folder_ / name;
  std::mt19937_64 random{std::random_device{}()};
  std::filesystem::path part;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    part = *folder_ / (".part-" + std::to_string(random()));
    fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  if (fd < 0)
    return std::nullopt;
  const bool written = writeAll(fd, bytes) && ::fchmod(fd, 0600) == 0;
  ::close(fd);
  // rename() replaces whatever is at the name, a symlink itself rather than its target.
  if (!written || ::rename(part.c_str(), target.c_str()) != 0) {
    ::unlink(part.c_str());
    return std::nullopt;
  }
  return target;
}

} // namespace orv
