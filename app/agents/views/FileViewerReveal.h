#pragma once

#include <filesystem>

namespace orv {

// Shows a file or folder selected in the desktop's file viewer: the file manager's
// org.freedesktop.FileManager1 "ShowItems" on the session bus, else the folder opened with the
// desktop's handler (xdg-open of its file address). Returns at once; the answer is awaited on
// the event loop.
struct FileViewerReveal {
  static void reveal(const std::filesystem::path& item);
};

} // namespace orv
