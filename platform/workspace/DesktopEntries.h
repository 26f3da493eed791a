#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The installed applications' desktop files ($XDG_DATA_HOME and $XDG_DATA_DIRS "applications"
// folders), indexed once, for naming a window's application.
class DesktopEntries {
public:
  struct Entry {
    std::string id;             // "org.gnome.Terminal" (".desktop" dropped, "/" as "-")
    std::string name;           // Name, or Name[<language>] where the user's language has one
    std::string startupWMClass; // StartupWMClass, may be empty
    std::string executable;     // the file name of Exec's program, may be empty
    std::string icon;           // Icon: a theme icon name or an absolute path, may be empty
    bool isTerminal = false;    // Categories lists TerminalEmulator
    std::filesystem::path file; // the desktop file itself
  };

  // Reads the folders of the environment's XDG variables.
  static DesktopEntries fromEnvironment();
  explicit DesktopEntries(const std::vector<std::filesystem::path>& applicationFolders);

  // The entry of a window's application: StartupWMClass equal to the WM_CLASS class or
  // instance, else an id equal to one of them, else a program named like the process (all
  // ignoring ASCII case).
  std::optional<Entry> find(const std::optional<std::string>& wmClass,
                            const std::optional<std::string>& wmInstance,
                            const std::optional<std::string>& processName) const;

  // The installed application the tables name by `bundleIdentifier`: the entry whose id is the
  // identifier, else the first one the alias table gives that identifier.
  std::optional<Entry> forBundleIdentifier(const std::string& bundleIdentifier) const;

  const std::vector<Entry>& entries() const { return entries_; }

private:
  std::vector<Entry> entries_;
};

} // namespace orv
