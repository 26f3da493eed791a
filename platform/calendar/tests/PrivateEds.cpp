#include "platform/calendar/tests/PrivateEds.h"

#include <poll.h>
#include <sys/prctl.h>

namespace orv::testing {

std::string PrivateEds::missingPrograms() {
  std::string missing;
  for (const char* program :
       {"evolution-source-registry", "evolution-calendar-factory", "evolution-addressbook-factory"})
    if (!std::filesystem::exists(std::filesystem::path("/usr/libexec") / program))
      missing += std::string(missing.empty() ? "" : ", ") + program;
  if (::system("command -v dbus-daemon >/dev/null 2>&1") != 0)
    missing += std::string(missing.empty() ? "" : ", ") + "dbus-daemon";
  return missing.empty() ? "" : "not installed: " + missing;
}

std::string PrivateEds::start() {
  const auto& home = home_.path();
  const std::pair<const char*, const char*> folders[] = {{"HOME", ""},
                                                         {"XDG_CONFIG_HOME", ".config"},
                                                         {"XDG_DATA_HOME", ".local/share"},
                                                         {"XDG_CACHE_HOME", ".cache"},
                                                         {"XDG_RUNTIME_DIR", "runtime"}};
  for (auto [name, folder] : folders) {
    std::filesystem::create_directories(home / folder);
    ::setenv(name, (home / folder).c_str(), 1);
  }
  std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
  ::setenv("GSETTINGS_BACKEND", "memory", 1);
  ::unsetenv("DISPLAY"); // no autolaunched bus, no prompts
  int fds[2];
  if (::pipe(fds) != 0)
    return "no pipe";
  bus_ = ::fork();
  if (bus_ == 0) {
    ::close(fds[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const std::string print = "--print-address=" + std::to_string(fds[1]);
    ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", print.c_str(),
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string address;
  pollfd ready{fds[0], POLLIN, 0};
  for (char c; ::poll(&ready, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n';)
    address += c;
  ::close(fds[0]);
  if (address.empty())
    return "dbus-daemon did not start";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  return "";
}

PrivateEds::~PrivateEds() {
  if (bus_ <= 0)
    return;
  // The services it started lose their bus and end with it.
  ::kill(bus_, SIGTERM);
  ::waitpid(bus_, nullptr, 0);
}

} // namespace orv::testing
