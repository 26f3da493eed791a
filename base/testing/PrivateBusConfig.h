#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orv::testing {

// Writes the configuration of a private session bus for a test into `folder` (made if need be)
// and returns its path, for `dbus-daemon --config-file=...` or `dbus-run-session
// --config-file=...`. The bus may start only the services named in `systemServices` (their
// service files copied from the system's into a service folder of its own) and the
// accessibility bus, org.a11y.Bus, which the AT-SPI tests rely on, with the settings store it
// keeps its switch in (dconf, in the test's HOME): a desktop portal, keyring or other daemon
// installed on the machine is never started by a test's bus. It listens on a socket in `folder`.
std::filesystem::path writePrivateBusConfig(const std::filesystem::path& folder,
                                            const std::vector<std::string>& systemServices = {});

} // namespace orv::testing
