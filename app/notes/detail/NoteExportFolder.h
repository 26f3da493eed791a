#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orv {

// Where a note's exported PDF is written: the user's Documents folder (as xdg-user-dir names
// it), made when missing, so the file is there after Orvindle ends. A file is written 0600
// under a fresh name opened O_CREAT|O_EXCL|O_NOFOLLOW and then linked to its final name, which
// never replaces a file already there: "Plan.pdf", else "Plan 2.pdf", "Plan 3.pdf"...
class NoteExportFolder {
public:
  // The folder in Documents.
  static NoteExportFolder& shared();
  // XDG_DOCUMENTS_DIR of the user's user-dirs.dirs ("$HOME/..." or an absolute path), else
  // ~/Documents.
  static std::filesystem::path documentsFolder();

  explicit NoteExportFolder(std::filesystem::path folder);
  NoteExportFolder(const NoteExportFolder&) = delete;
  NoteExportFolder& operator=(const NoteExportFolder&) = delete;

  // The file name of a note's PDF: the title cut to its first 50 characters ("Voice Note"
  // when empty), "/" and ":" turned into "-", NUL and control characters dropped, never "."
  // or "..", and never starting with a dot, then ".pdf".
  static std::string fileName(const std::string& title);

  // Writes `bytes` as `name` in the folder, or under the next free numbered name; the file's
  // path, or none when the folder or the file could not be made.
  std::optional<std::filesystem::path> write(const std::string& name, const std::string& bytes);

  const std::filesystem::path& folder() const { return folder_; }

private:
  bool ensureFolder();

  std::filesystem::path folder_;
};

} // namespace orv
