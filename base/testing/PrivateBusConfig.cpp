/*
 * Writes a session bus configuration whose only service directory is a folder filled here with
 * copies of chosen service files, so that the daemon can activate nothing else. The socket goes
 * under the same folder, which keeps the bus and its files in one place.
 */
#include "base/testing/PrivateBusConfig.h"

#include <fstream>

namespace orv::testing {
namespace fs = std::filesystem;

fs::path writePrivateBusConfig(const fs::path& folder,
                               const std::vector<std::string>& systemServices) {
  const fs::path services = folder / "bus-services";
  fs::create_directories(services);
  std::vector<std::string> names = systemServices;
  // The accessibility bus, and the settings store where it keeps whether it is on.
  names.push_back("org.a11y.Bus");
  names.push_back("ca.desrt.dconf");
  std::error_code ec;
  // The first directory that has the file wins. A service found in neither is skipped, because the
  // error_code overload returns false instead of throwing; the bus then cannot start it. A copy
  // from an earlier call is replaced.
  for (const std::string& name : names)
    for (const char* dir : {"/usr/share/dbus-1/services", "/usr/local/share/dbus-1/services"})
      if (fs::copy_file(fs::path(dir) / (name + ".service"), services / (name + ".service"),
                        fs::copy_options::overwrite_existing, ec))
        break;
  const fs::path config = folder / "session-bus.conf";
  std::ofstream(config)
      << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>session</type>\n"
         "  <keep_umask/>\n"
         "  <listen>unix:dir="
      << folder.string()
      << "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <servicedir>"
      << services.string()
      << "</servicedir>\n"
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
  return config;
}

} // namespace orv::testing
