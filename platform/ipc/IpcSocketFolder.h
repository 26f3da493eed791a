#pragma once

#include <filesystem>
#include <string>

namespace orv {

// The folder of the services' sockets, $XDG_RUNTIME_DIR/orvindle: created 0700, refused
// (IpcError folderNotPrivate) when it is a link, not a folder, or not ours. One socket per
// service, named after the service.
class IpcSocketFolder {
public:
  static std::filesystem::path path();
  // Creates or checks the folder; throws IpcError.
  static std::filesystem::path ensure();
  static std::filesystem::path socketPath(const std::string& serviceName);
};

} // namespace orv
