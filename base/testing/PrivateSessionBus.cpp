/*
 * Runs dbus-daemon as a child on a configuration written into a fresh temporary folder and learns
 * its address through a pipe. The constructor makes the folder, writes the configuration, forks,
 * and then blocks until the address has been read. The destructor ends the daemon before it
 * removes the folder.
 */
#include "base/testing/PrivateSessionBus.h"

#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv::testing {
namespace fs = std::filesystem;

namespace {

// A session bus that may start nothing: its service folder stays empty.
fs::path writeBareBusConfig(const fs::path& folder) {
  fs::create_directories(folder / "services");
  const fs::path config = folder / "bus.conf";
  std::ofstream(config)
      << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
         "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>"
         "session</type><listen>unix:dir="
      << folder.string() << "</listen><servicedir>" << folder.string()
      << "/services</servicedir><policy context=\"default\"><allow send_destination=\"*\" "
         "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
         "</busconfig>\n";
  return config;
}

} // namespace

std::string readPrintedBusAddress(int fd) {
  std::string address;
  pollfd p{fd, POLLIN, 0};
  // The 20 seconds apply to each wait for a byte, not to the line. End of file ends the loop too,
  // with whatever was read so far.
  while (::poll(&p, 1, 20000) > 0) {
    char c;
    if (::read(fd, &c, 1) != 1 || c == '\n')
      break;
    address += c;
  }
  return address;
}

PrivateSessionBus::PrivateSessionBus(const std::string& folderPrefix,
                                     const ConfigWriter& writeConfig) {
  std::string tmpl = (fs::temp_directory_path() / (folderPrefix + "-XXXXXX")).string();
  if (!::mkdtemp(tmpl.data()))
    return;
  folder_ = tmpl;
  const std::string config =
      "--config-file=" +
      (writeConfig ? writeConfig(folder_) : writeBareBusConfig(folder_)).string();
  int fds[2];
  if (::pipe(fds) != 0)
    return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(fds[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The write end stays open across exec; with descriptor 5 the daemon gets --print-address=5.
    std::string print = "--print-address=" + std::to_string(fds[1]);
    ::execlp("dbus-daemon", "dbus-daemon", config.c_str(), "--nofork", print.c_str(),
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent's write end is closed by now, so a child that exits early gives end of file here
  // instead of a full wait.
  address_ = readPrintedBusAddress(fds[0]);
  ::close(fds[0]);
}

PrivateSessionBus::~PrivateSessionBus() {
  // Both 0 (never forked) and -1 (fork failed) must be kept from kill(), which would signal other
  // processes.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  std::error_code ec;
  if (!folder_.empty())
    fs::remove_all(folder_, ec);
}

} // namespace orv::testing
