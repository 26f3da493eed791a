/*
 * Decides whether a peer is admitted: its user must be ours and its executable must equal a listed
 * path. The listed paths are resolved once, at construction, because the kernel reports a running
 * program with its links resolved; the check itself is then a plain comparison.
 */
#include "platform/ipc/IpcPeerCheck.h"

#include <unistd.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace orv {

namespace {

// A path that cannot be resolved, such as a file not there yet, keeps the spelling it was given.
fs::path canonicalOrSelf(const fs::path& path) {
  std::error_code error;
  fs::path out = fs::canonical(path, error);
  return error ? path : out;
}

#ifdef ORV_IPC_TEST_PEER_DIR
// Compares whole path parts, so /a/bc is not inside /a/b although the text begins the same.
bool isInside(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    if (d->empty())
      continue; // a trailing separator
    if (f == file.end() || *f != *d)
      return false;
  }
  return true;
}
#endif

} // namespace

IpcPeerCheck::IpcPeerCheck(std::vector<fs::path> admitted) {
  for (const auto& path : admitted)
    admitted_.push_back(canonicalOrSelf(path));
}

IpcPeerCheck IpcPeerCheck::besideSelf(std::initializer_list<std::string> names) {
  std::vector<fs::path> admitted;
  for (const auto& name : names)
    admitted.push_back(installFolder() / name);
  return IpcPeerCheck(std::move(admitted));
}

fs::path IpcPeerCheck::installFolder() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : self.parent_path();
}

bool IpcPeerCheck::admitsTestPeers() {
#ifdef ORV_IPC_TEST_PEER_DIR
  return true;
#else
  return false;
#endif
}

bool IpcPeerCheck::admitsExecutable(const fs::path& executable) const {
  // /proc/PID/exe is already resolved; a replaced or deleted file reads " (deleted)".
  if (std::find(admitted_.begin(), admitted_.end(), executable) != admitted_.end())
    return true;
#ifdef ORV_IPC_TEST_PEER_DIR
  // Resolved once per process, at the first executable that is not on the list.
  static const fs::path testTree = canonicalOrSelf(ORV_IPC_TEST_PEER_DIR);
  return isInside(executable, testTree);
#else
  return false;
#endif
}

bool IpcPeerCheck::admits(const IpcPeer& peer) const {
  return peer.uid == ::getuid() && admitsExecutable(peer.executable);
}

} // namespace orv
