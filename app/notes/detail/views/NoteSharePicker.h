#pragma once

#include <QMenu>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace orv {

// The share menu of one exported file, at its anchor: where the file was saved, "Open",
// "Send by E-mail" (xdg-email with the file attached) and "Show in Folder" (the file manager's
// ShowItems over D-Bus, else the folder opened with xdg-open; when neither works, an alert says
// so and names the folder). Every program starts with a fixed argument list, never through a
// shell.
class NoteSharePicker : public QMenu {
public:
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  // Runs a program to its end and tells whether it succeeded.
  using Runner =
      std::function<void(const std::vector<std::string>& argv, std::function<void(bool)> done)>;

  NoteSharePicker(std::filesystem::path file, Launcher launch, QWidget* parent = nullptr);

  // The programs each entry starts.
  static std::vector<std::string> openCommand(const std::filesystem::path& file);
  static std::vector<std::string> emailCommand(const std::filesystem::path& file);
  static std::vector<std::string> folderCommand(const std::filesystem::path& file);

  // Replaces the launcher of the menus to come (tests); empty restores spawnDetached.
  static void setLauncher(Launcher launch);
  static Launcher launcher();
  // Replaces what opens the folder when the file manager does not answer (tests); empty
  // restores xdg-open, run to its exit.
  static void setFolderRunner(Runner run);
  static Runner folderRunner();
  // "Saved as ~/Documents/Plan.pdf": the first, inactive entry.
  static QString savedLine(const std::filesystem::path& file);
  static QString noFolderMessage(const std::filesystem::path& file);
  // The menu shown last, while it exists (tests).
  static NoteSharePicker* lastShown();

  const std::filesystem::path& file() const { return file_; }

private:
  void showInFolder();

  std::filesystem::path file_;
  Launcher launch_;
};

// Shows the share menu of `file` below `anchor` when it is in a window, else at the centre of
// the active window; nothing when there is neither. Call it from a later turn of the event
// loop than the click that asked for it.
void showNoteSharePicker(const std::filesystem::path& file, QWidget* anchor);

} // namespace orv
