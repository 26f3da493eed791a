/*
 * Finds the user's Documents folder, turns a note title into a file name and saves bytes without
 * replacing an existing file. write() makes the folder, fills a randomly named hidden file inside
 * it, hard-links that file to the first free final name and then unlinks the hidden one. A
 * half-written export is therefore not seen under a final name. The hidden file sits in the same
 * folder because a hard link can't cross file systems. write() checks its name itself and doesn't
 * rely on fileName() having made it.
 */
#include "app/notes/detail/NoteExportFolder.h"

#include "base/Graphemes.h"
#include "base/Log.h"
#include "base/Utf8.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// An unset, empty or relative HOME gives "/", so the result is an absolute path.
std::filesystem::path homeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home == '/' ? std::filesystem::path(home) : std::filesystem::path("/");
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: "$HOME/..." or an absolute path.
std::optional<std::filesystem::path> configuredDocuments() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path base =
      config && *config == '/' ? std::filesystem::path(config) : homeFolder() / ".config";
  std::ifstream file(base / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  // A file that couldn't be opened ends this loop at once, and the caller falls back to its
  // default.
  while (std::getline(file, line)) {
    // The key ends with the opening quote. The extra character makes sure that the quote at the
    // end of the line is a second one.
    if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"')
      continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // For "$HOME/Docs" the rest is "/Docs". relative_path() drops its root, since joining an
    // absolute path would discard the home folder.
    if (value.starts_with("$HOME"))
      return homeFolder() / std::filesystem::path(value.substr(5)).relative_path();
    if (value.starts_with("/"))
      return std::filesystem::path(value);
  }
  return std::nullopt;
}

bool isControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// write() may take fewer bytes than asked, so the loop goes on from `done`; a call interrupted by
// a signal is repeated.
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
  // The folder is worked out at the first call and kept until the program ends.
  static NoteExportFolder folder(documentsFolder());
  return folder;
}

std::filesystem::path NoteExportFolder::documentsFolder() {
  return configuredDocuments().value_or(homeFolder() / "Documents");
}

NoteExportFolder::NoteExportFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string NoteExportFolder::fileName(const std::string& title) {
  // The title is cut before it is cleaned, so dropped characters can leave fewer than 50.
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
  // Not a hidden file, and never "." or "..".
  cleaned.erase(0, cleaned.find_first_not_of('.'));
  // For a title of "..." the search above finds nothing, and the erase empties the whole string.
  if (cleaned.empty())
    cleaned = "Voice Note";
  return cleaned + ".pdf";
}

bool NoteExportFolder::ensureFolder() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // create_directories() also returns false for a folder that exists, so the folder itself is
  // asked.
  if (std::filesystem::is_directory(folder_, ec))
    return true;
  Log::line("NoteDetail", "could not make the export folder " + folder_.string());
  return false;
}

std::optional<std::filesystem::path> NoteExportFolder::write(const std::string& name,
                                                             const std::string& bytes) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." ||
      !ensureFolder())
    return std::nullopt;
  std::mt19937_64 random{std::random_device{}()};
  std::filesystem::path part;
  int fd = -1;
  // O_EXCL makes a taken name fail; a new random name is then tried, eight times at most.
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    part = folder_ / (".orvindle-export-" + std::to_string(random()) + ".part");
    fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  if (fd < 0)
    return std::nullopt;
  const bool written = writeAll(fd, bytes) && ::fchmod(fd, 0600) == 0;
  ::close(fd);
  std::optional<std::filesystem::path> saved;
  // "Plan.pdf" splits into "Plan" and ".pdf", so the second try is "Plan 2.pdf" and the last one
  // "Plan 100.pdf".
  const std::filesystem::path stem = std::filesystem::path(name).stem();
  const std::string extension = std::filesystem::path(name).extension().string();
  // link() fails on any name already there (a symlink included): nothing is replaced.
  for (int n = 1; written && !saved && n <= 100; ++n) {
    const auto target =
        folder_ / (n == 1 ? name : stem.string() + " " + std::to_string(n) + extension);
    if (::link(part.c_str(), target.c_str()) == 0)
      saved = target;
    else if (errno != EEXIST)
      break;
  }
  ::unlink(part.c_str());
  return saved;
}

} // namespace orv
