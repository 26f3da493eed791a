#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace orv::testing {

// Reads the address dbus-daemon prints on `fd` with `--print-address=<fd>`, up to its end of
// line; empty when nothing comes within 20 seconds.
std::string readPrintedBusAddress(int fd);

// A private session bus for one test: dbus-daemon in a temporary folder of its own (named from
// `folderPrefix`), stopped and the folder removed at the end. `writeConfig` writes the bus's
// configuration into the folder and returns its path; by default the bus has an empty service
// folder of its own, so that nothing of the system's starts on it. The address is empty when
// the bus did not start.
class PrivateSessionBus {
public:
  using ConfigWriter = std::function<std::filesystem::path(const std::filesystem::path& folder)>;
  explicit PrivateSessionBus(const std::string& folderPrefix = "orv-bus",
                             const ConfigWriter& writeConfig = {});
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  const std::string& address() const { return address_; }

private:
  int pid_ = 0;
  std::string folder_;
  std::string address_;
};

} // namespace orv::testing
