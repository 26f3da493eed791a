#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orv {

// Where a note's exported PDF is written: a private folder (0700) made with mkdtemp under
// $XDG_RUNTIME_DIR (else the temporary folder) the first time it is needed, and removed with
// everything in it when the folder object goes (the shared one at exit). Files are written
// 0600 under a fresh name opened O_CREAT|O_EXCL|O_NOFOLLOW and then renamed over the final
// name, so nothing planted at that name (a symlink included) is ever followed.
class NoteExportFolder {
public:
  // The process's folder under $XDG_RUNTIME_DIR.
  static NoteExportFolder& shared();

  explicit NoteExportFolder(std::filesystem::path parent);
  ~NoteExportFolder();
  NoteExportFolder(const NoteExportFolder&) = delete;
  NoteExportFolder& operator=(const NoteExportFolder&) = delete;

  // The file name of a note's PDF: the title cut to its first 50 characters ("Voice Note"
  // when empty), "/" and ":" turned into "-", NUL and control characters dropped, never "."
  // or "..", then ".pdf".
  static std::string fileName(const std::string& title);

  // Writes `bytes` under `name` in the folder, replacing an older file; the file's path, or
  // none when the folder or the file could not be made.
  std::optional<std::filesystem::path> write(const std::string& name, const std::string& bytes);

  // The folder once made; none before the first write or when it could not be made.
  const std::optional<std::filesystem::path>& folder() const { return folder_; }

private:
  bool ensureFolder();

  std::filesystem::path parent_;
  std::optional<std::filesystem::path> folder_;
};

} // namespace orv
