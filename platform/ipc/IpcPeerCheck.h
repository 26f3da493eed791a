#pragma once

#include "platform/ipc/IpcPeer.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace orv {

// Who may be at the other end of a service socket: a process of our own user whose executable
// is one of the admitted files. Builds made for the test run (CMake option ORV_IPC_TEST_PEERS)
// also admit the executables of their own build tree.
class IpcPeerCheck {
public:
  explicit IpcPeerCheck(std::vector<std::filesystem::path> admitted);
  // The named executables in the folder of the running executable.
  static IpcPeerCheck besideSelf(std::initializer_list<std::string> names);
  // The folder of the running executable.
  static std::filesystem::path installFolder();
  // True in builds that admit their test programs.
  static bool admitsTestPeers();

  bool admits(const IpcPeer& peer) const;
  bool admitsExecutable(const std::filesystem::path& executable) const;

private:
  std::vector<std::filesystem::path> admitted_;
};

} // namespace orv
