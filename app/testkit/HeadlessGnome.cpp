/*
 * Runs a whole GNOME session without a screen, inside mount and network namespaces of its own, and
 * drives it over D-Bus. A start forks a holder process that makes the namespaces, then brings up
 * the two buses, the shell and the bus's activation environment, in that order, because each step
 * adds variables to the shared environment map that the next one needs. Programs enter the
 * namespaces through one launch method, whether the session or a test asks for them. Belonging to
 * the network namespace is also how the session's processes are found again, for the report of a
 * failed start and for ending them all.
 */
#include "app/testkit/HeadlessGnome.h"

#include "app/testkit/ProcessEnvironment.h"
#include "app/testkit/SessionFiles.h"
#include <gio/gio.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <net/if.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orv::testing {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What the session may start on its bus, besides what the shell itself owns.
constexpr const char* sessionServices[] = {"org.freedesktop.portal.Desktop",
                                           "org.freedesktop.impl.portal.desktop.gnome",
                                           "org.freedesktop.impl.portal.desktop.gtk",
                                           "org.freedesktop.impl.portal.PermissionStore",
                                           "ca.desrt.dconf",
                                           "org.a11y.Bus"};

// unavailableReason() reports the first of these that cannot be executed.
constexpr const char* programs[] = {"/usr/bin/gnome-shell",
                                    "/usr/bin/Xwayland",
                                    "/usr/libexec/gsd-media-keys",
                                    "/usr/libexec/xdg-desktop-portal",
                                    "/usr/libexec/xdg-desktop-portal-gnome",
                                    "/usr/bin/dbus-daemon",
                                    "/usr/bin/gsettings"};

// The host's session and display, which nothing of the session may reach.
const std::vector<std::string> hostVariables{"DISPLAY",
                                             "WAYLAND_DISPLAY",
                                             "XAUTHORITY",
                                             "SWAYSOCK",
                                             "QT_QPA_PLATFORM",
                                             "GDK_BACKEND",
                                             "AT_SPI_BUS_ADDRESS",
                                             "DBUS_SESSION_BUS_ADDRESS",
                                             "DBUS_SYSTEM_BUS_ADDRESS",
                                             "XDG_SESSION_ID",
                                             "XDG_SEAT",
                                             "XDG_VTNR",
                                             "KDE_FULL_SESSION",
                                             "KDE_SESSION_VERSION",
                                             "DESKTOP_SESSION",
                                             "XDG_SESSION_DESKTOP",
                                             "XDG_CURRENT_DESKTOP",
                                             "XDG_SESSION_TYPE",
                                             "GSETTINGS_BACKEND",
                                             "GNOME_SETUP_DISPLAY"};

// True only for a child of this process that still runs. An ended child is reaped by this very
// call, so the caller must forget its process id afterwards, as startShell() does.
bool alive(pid_t pid) {
  return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0;
}

// Brings the loopback interface of the calling process's network namespace up.
bool loopbackUp() {
  // The socket carries no traffic; the interface requests below only need some socket of the
  // namespace to go through.
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0)
    return false;
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  // The present flags are read first, so that setting the two new ones keeps the rest.
  bool ok = ::ioctl(s, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags |= IFF_UP | IFF_RUNNING;
  ok = ok && ::ioctl(s, SIOCSIFFLAGS, &request) == 0;
  ::close(s);
  return ok;
}

// In the child of a fork: the namespaces, made private. Only system calls: the parent may have
// threads.
bool makeNamespaces() {
  // A new network namespace holds only a loopback interface, and that one is down, hence
  // loopbackUp() at the end.
  if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0)
    return false;
  // Has to come before the mounts below: on a shared mount tree they would spread to the host.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return false;
  // No seats: the shell's login manager then asks for no logind.
  struct stat st {};
  // Covered with an empty file system only where the folder exists; a machine without it needs
  // nothing hidden.
  if (::stat("/run/systemd", &st) == 0 &&
      ::mount("tmpfs", "/run/systemd", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
    return false;
  // The X sockets of the session's XWayland only; their lock files stay in the shared /tmp, so
  // that no other X server takes the same number.
  ::mkdir("/tmp/.X11-unix", 01777);
  if (::mount("tmpfs", "/tmp/.X11-unix", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
    return false;
  return loopbackUp();
}

// The children of `shell` that are forks of it stuck before they run their program. GNOME Shell
// 43 starts programs (ibus-daemon, at its start) with GLib.spawn_async and a JavaScript child
// setup: the fork runs JavaScript, and when another of the shell's threads held a type lock at
// the fork, the child, one thread alone, waits on that lock for ever, and the shell waits for
// it. A single-threaded process waiting on a lock of its own memory can never go on.
std::vector<pid_t> stuckForks(pid_t shell) {
  std::vector<pid_t> stuck;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    // Only the entries of /proc made up of digits are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const std::string stat = SessionFiles::readText(entry.path() / "stat");
    // The program's name stands in brackets and may itself hold spaces or brackets, so the fields
    // after it are counted from the last closing one.
    const size_t end = stat.rfind(") ");
    // A fork keeps the shell's name until it runs its own program. The 12 characters compared are
    // the name and its closing bracket, so a longer name that begins the same does not match.
    if (end == std::string::npos || stat.compare(stat.find('(') + 1, 12, "gnome-shell)") != 0)
      continue;
    std::istringstream rest(stat.substr(end + 2));
    std::string state;
    pid_t parent = 0;
    // From "1234 (gnome-shell) S 1200 ..." this takes the state S and the parent 1200.
    rest >> state >> parent;
    // The kernel function a process sleeps in has "futex" in its name when the process waits on a
    // lock.
    if (parent != shell ||
        SessionFiles::readText(entry.path() / "wchan").find("futex") == std::string::npos)
      continue;
    size_t threads = 0;
    for (const auto& task : fs::directory_iterator(entry.path() / "task", ec)) {
      (void)task;
      ++threads;
    }
    // With a second thread the lock could still be released from within, so only a process with
    // exactly one is reported.
    if (threads == 1)
      stuck.push_back(std::stoi(name));
  }
  return stuck;
}

// The descriptor is what launch() and joinNetwork() hand to setns(); it is negative when the
// process or its entry is gone.
int openNamespace(pid_t pid, const char* kind) {
  return ::open(("/proc/" + std::to_string(pid) + "/ns/" + kind).c_str(), O_RDONLY | O_CLOEXEC);
}

// The link's text, such as "net:[4026532000]", is the same for all processes in one namespace, so
// comparing two texts compares namespaces. It is empty when the link cannot be read.
std::string namespaceOf(pid_t pid, const char* kind) {
  std::error_code ec;
  return fs::read_symlink("/proc/" + std::to_string(pid) + "/ns/" + kind, ec).string();
}

// Finds the full path, since execve() searches no PATH. A name with a slash is taken as it is;
// otherwise the folders of `path` come first and three usual ones after. A name found nowhere is
// returned unchanged, and running it then fails with status 127 in launch().
std::string resolve(const std::string& program, const std::string& path) {
  if (program.find('/') != std::string::npos)
    return program;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0)
      return (fs::path(dir) / program).string();
  for (const char* dir : {"/usr/local/bin", "/usr/bin", "/bin"})
    if (::access((fs::path(dir) / program).c_str(), X_OK) == 0)
      return (fs::path(dir) / program).string();
  return program;
}

// Opens a connection of its own rather than GLib's shared one, and registers it with the bus. The
// caller owns the result, which is null when connecting fails.
GDBusConnection* connectTo(const std::string& address) {
  GDBusConnection* c = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  // With this setting on, GLib would end the test's process once the bus goes away.
  if (c)
    g_dbus_connection_set_exit_on_close(c, FALSE);
  return c;
}

} // namespace

// The session's state, filled in step by step by start(). A descriptor or process id of -1 stands
// for one that is not there, so the destructor can clean up after a start that stopped at any
// step.
struct HeadlessGnome::Impl {
  fs::path root, home, runtime, services, shellLog, mediaKeysLog;
  std::string bus, systemBus, wayland, x, xauthority;
  int netFd = -1, mntFd = -1;
  int hostNetFd = -1; // the joined thread's own, to go back to
  pid_t holder = -1, systemBusPid = -1, sessionBusPid = -1, shellPid = -1;
  // The variables given to the session's programs. It grows during the start: bus addresses in
  // startBuses(), DISPLAY and XAUTHORITY in startShell().
  std::map<std::string, std::string> env;
  std::string lastError;
  GDBusConnection* connection = nullptr;
  // The object path of the remote desktop session that sends keys; empty until the first key has
  // needed it.
  std::string keysSession;
  // How long each step of the start took, for a start that fails or is slow.
  std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
  std::string steps;
  void stepDone(const std::string& step);
  std::string whyNotStarted(const std::string& log) const;

  // Forks a program into the session's namespaces; its output to `outFd` (or a log file).
  pid_t launch(const std::vector<std::string>& argv, const std::vector<std::string>& envLines,
               int outFd, const fs::path& log, int keepFd = -1);
  bool startBuses(std::string* error);
  bool startShell(const Options& options, std::string* error);
  bool settle(std::string* error);
  // Returns a reference the caller must release, or null with the reason in `lastError`. Floating
  // `parameters` are taken over by the call.
  GVariant* call(const char* name, const char* path, const char* interface, const char* method,
                 GVariant* parameters, const GVariantType* reply, int timeoutMs = 10000);
  bool key(int code, bool down);
  void endEverything();
};

HeadlessGnome::HeadlessGnome() : impl_(std::make_unique<Impl>()) {}

void HeadlessGnome::Impl::stepDone(const std::string& step) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // A text that does not fit is cut at 127 characters.
  char line[128];
  std::snprintf(line, sizeof line, "%s%s at %.1f s", steps.empty() ? "" : ", ", step.c_str(),
                seconds);
  steps += line;
}

std::string HeadlessGnome::Impl::whyNotStarted(const std::string& log) const {
  // The load beside it, what each program of the session waits in (the bus starts services
  // into the same namespaces), the bus's own word and where the shell's log stopped.
  const std::string load = SessionFiles::readText("/proc/loadavg");
  std::string programs;
  // The holder never leaves the namespaces, so its network namespace identifies the session; the
  // holder itself is left out of the list below.
  const std::string session = namespaceOf(holder, "net");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(holder) ||
        namespaceOf(std::stoi(pid), "net") != session)
      continue;
    std::string comm = SessionFiles::readText(entry.path() / "comm");
    const std::string stat = SessionFiles::readText(entry.path() / "stat");
    const size_t state = stat.rfind(") ");
    // Each program appears as name, process id, state letter and the kernel function it waits in,
    // for example "gnome-shell 812 S in do_poll"; "?" replaces a state that could not be read.
    programs += (programs.empty() ? "" : ", ") + comm.substr(0, comm.find('\n')) + " " + pid + " " +
                (state == std::string::npos ? "?" : stat.substr(state + 2, 1)) + " in " +
                SessionFiles::readText(entry.path() / "wchan");
  }
  const std::string busLog = SessionFiles::readText(root / "session-bus.log");
  // Only the last 4000 bytes are shown: a log of 10000 bytes is quoted from 6000 on.
  const size_t tail = log.size() > 4000 ? log.size() - 4000 : 0;
  return "(" + steps + "; load " + load.substr(0, load.find(' ')) + " on " +
         std::to_string(std::thread::hardware_concurrency()) +
         " cores) the session's programs: " + programs +
         "; its bus said: " + busLog.substr(busLog.size() > 2000 ? busLog.size() - 2000 : 0) +
         "; the shell's log ends: " + log.substr(tail);
}

// An empty result means that the session can be tried here; otherwise the text says what is
// lacking.
std::string HeadlessGnome::unavailableReason() {
  for (const char* program : programs)
    if (::access(program, X_OK) != 0)
      return std::string(program) +
             " is not installed (packages gnome-shell, gnome-settings-daemon, "
             "xdg-desktop-portal-gnome)";
  if (::geteuid() != 0)
    return "the GNOME session's private mount and network namespaces need root here";
  // Tried in a child that ends at once, because unshare() would move the calling process itself
  // out of its namespaces.
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(::unshare(CLONE_NEWNS | CLONE_NEWNET) == 0 ? 0 : 1);
  int status = 0;
  // A failed fork, a failed wait, an end by signal and a status other than 0 all count as no
  // namespaces.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return "this machine gives no private mount and network namespaces (unshare failed)";
  return {};
}

// Returns the child's process id, or -1 when the fork fails. Failures after the fork show only in
// the exit status: 126 when the namespaces or the home folder could not be entered, 127 when the
// program could not be run. It needs `netFd`, `mntFd` and `home`, so start() sets these before its
// first call.
pid_t HeadlessGnome::Impl::launch(const std::vector<std::string>& argv,
                                  const std::vector<std::string>& envLines, int outFd,
                                  const fs::path& log, int keepFd) {
  // The program is looked up along the PATH it will itself be given, not the caller's, and before
  // the fork, while allocating memory is still harmless whatever other threads do.
  std::string path;
  for (const auto& line : envLines)
    if (line.rfind("PATH=", 0) == 0)
      path = line.substr(5);
  const std::string program = resolve(argv.at(0), path);
  std::vector<std::string> args = argv;
  args[0] = program;
  const pid_t pid = ::fork();
  if (pid != 0)
    return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  ::setpgid(0, 0);
  // Both namespaces are entered before any file is opened, so that the paths below are resolved in
  // the session's own mounts.
  if (::setns(netFd, CLONE_NEWNET) != 0 || ::setns(mntFd, CLONE_NEWNS) != 0)
    ::_exit(126);
  // A log file takes the place of `outFd`. It is opened for appending, so several programs may
  // share one, as the two gsettings runs do.
  if (!log.empty()) {
    const int f = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (f >= 0)
      outFd = f;
  }
  // With neither a log nor a descriptor the child keeps the caller's output streams.
  if (outFd >= 0) {
    ::dup2(outFd, 1);
    ::dup2(outFd, 2);
  }
  // Reading standard input gives its end at once, so no program waits for the terminal of the
  // test.
  const int devNull = ::open("/dev/null", O_RDONLY);
  if (devNull >= 0)
    ::dup2(devNull, 0);
  // Entering a mount namespace also resets the working folder, so this has to follow setns().
  if (::chdir(home.c_str()) != 0)
    ::_exit(126);
  // Only the standard streams and `keepFd` go on.
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keepFd)
      ::close(fd);
  // execve() wants arrays of pointers ended by a null one. They point into `args` and `envCopy`,
  // which must therefore not change from here on.
  std::vector<char*> a, e;
  for (auto& s : args)
    a.push_back(s.data());
  a.push_back(nullptr);
  std::vector<std::string> envCopy = envLines;
  for (auto& s : envCopy)
    e.push_back(s.data());
  e.push_back(nullptr);
  ::execve(a[0], a.data(), e.data());
  ::_exit(127);
}

// Returns null with `*error` set when a step fails, so `error` must not be null. What was already
// started is then ended by the destructor, as `gnome` goes out of scope.
std::unique_ptr<HeadlessGnome> HeadlessGnome::start(const Options& options, std::string* error) {
  std::unique_ptr<HeadlessGnome> gnome(new HeadlessGnome());
  Impl& d = *gnome->impl_;
  // mkdtemp() writes the chosen name over the X's in this string, which is why it needs a buffer
  // of its own.
  std::string tmpl = (fs::temp_directory_path() / "orv-gnome-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    *error = "no temporary folder";
    return nullptr;
  }
  d.root = tmpl;
  d.home = d.root / "home";
  d.runtime = d.root / "runtime";
  d.services = d.root / "services";
  d.shellLog = d.root / "shell.log";
  d.mediaKeysLog = d.root / "media-keys.log";
  for (const auto& dir : {d.home, d.runtime, d.services}) {
    fs::create_directories(dir);
    // The runtime folder has to be open to its owner alone, by the XDG rules; the other two get
    // the same rights.
    fs::permissions(dir, fs::perms::owner_all);
  }
  // The namespaces live as long as their holder, a child that waits.
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) {
    *error = "no pipe";
    return nullptr;
  }
  // The parent only opens the namespaces through /proc and does not enter them here.
  d.holder = ::fork();
  if (d.holder == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // One byte tells the parent how it went; no namespace is opened before it has arrived.
    const char answer = makeNamespaces() ? '1' : '0';
    (void)!::write(ready[1], &answer, 1);
    // pause() returns after a handled signal, hence the loop.
    while (true)
      ::pause();
  }
  ::close(ready[1]);
  char answer = '0';
  // The parent's writing end is closed by now, so a holder that died, or a fork that failed, gives
  // an end of file here instead of a wait without end.
  const bool made = ::read(ready[0], &answer, 1) == 1 && answer == '1';
  ::close(ready[0]);
  if (!made) {
    *error = "could not make the session's mount and network namespaces";
    return nullptr;
  }
  d.stepDone("namespaces");
  d.netFd = openNamespace(d.holder, "net");
  d.mntFd = openNamespace(d.holder, "mnt");
  if (d.netFd < 0 || d.mntFd < 0) {
    *error = "could not open the session's namespaces";
    return nullptr;
  }
  // The name is chosen here and given to the shell, so that clients can be told of it before the
  // shell runs.
  d.wayland = "wayland-orv-gnome";
  d.env = {{"HOME", d.home.string()},
           {"XDG_RUNTIME_DIR", d.runtime.string()},
           {"XDG_CONFIG_HOME", (d.home / ".config").string()},
           {"XDG_DATA_HOME", (d.home / ".local/share").string()},
           {"XDG_STATE_HOME", (d.home / ".local/state").string()},
           {"XDG_CACHE_HOME", (d.home / ".cache").string()},
           {"XDG_SESSION_TYPE", "wayland"},
           {"XDG_CURRENT_DESKTOP", "GNOME"},
           {"XDG_SESSION_DESKTOP", "gnome"},
           {"DESKTOP_SESSION", "gnome"},
           {"WAYLAND_DISPLAY", d.wayland}};
  // The order is fixed: the shell needs the bus addresses, and settle() passes on the X display
  // that only the started shell reveals. The first failure stops the chain and leaves its message
  // in `error`.
  if (!d.startBuses(error) || !d.startShell(options, error) || !d.settle(error))
    return nullptr;
  return gnome;
}

bool HeadlessGnome::Impl::startBuses(std::string* error) {
  // Lets every client own any name and send to any other, so that the session's services need no
  // policy files of their own.
  const std::string policy = "<policy context=\"default\"><allow send_destination=\"*\" "
                             "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                             "<allow user=\"*\"/></policy>";
  const std::string head = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                           "Configuration 1.0//EN\" \"http://www.freedesktop.org/standards/dbus/"
                           "1.0/busconfig.dtd\">\n<busconfig>";
  SessionFiles::writeText(
      root / "system-bus.conf",
      head + "<type>system</type><listen>unix:path=" + (root / "system-bus").string() +
          "</listen><auth>EXTERNAL</auth>" + policy + "</busconfig>\n");
  // The services the session may start, as the system installs them.
  for (const char* name : sessionServices) {
    // The session bus's configuration names only the copied folder, so it can start nothing
    // outside this list. A service that is not installed is passed over.
    const fs::path installed =
        fs::path("/usr/share/dbus-1/services") / (std::string(name) + ".service");
    std::error_code ec;
    if (fs::exists(installed))
      fs::copy_file(installed, services / installed.filename(),
                    fs::copy_options::overwrite_existing, ec);
  }
  // The bus picks its own socket name inside the root folder, so its address is known only once it
  // has printed it.
  SessionFiles::writeText(root / "session-bus.conf",
                          head + "<type>session</type><listen>unix:dir=" + root.string() +
                              "</listen><auth>EXTERNAL</auth>"
                              "<servicedir>" +
                              services.string() + "</servicedir>" + policy + "</busconfig>\n");
  // This socket's path is fixed, so the address can go into the environment before either bus
  // runs, and the services of the session bus inherit it.
  systemBus = "unix:path=" + (root / "system-bus").string();
  env["DBUS_SYSTEM_BUS_ADDRESS"] = systemBus;
  const auto lines = ProcessEnvironment::lines(env, hostVariables);
  systemBusPid = launch(
      {"/usr/bin/dbus-daemon", "--config-file=" + (root / "system-bus.conf").string(), "--nofork"},
      lines, -1, root / "system-bus.log");
  // Made without close-on-exec, because the bus itself must inherit the writing end; launch()
  // leaves that one open through `keepFd`.
  int fds[2];
  if (::pipe(fds) != 0) {
    *error = "no pipe";
    return false;
  }
  // The session bus starts the portal with the session's environment: its GNOME backend finds
  // the shell's Wayland display by it.
  sessionBusPid =
      launch({"/usr/bin/dbus-daemon", "--config-file=" + (root / "session-bus.conf").string(),
              "--nofork", "--print-address=" + std::to_string(fds[1])},
             lines, -1, root / "session-bus.log", fds[1]);
  ::close(fds[1]);
  // The address is read up to its line end, byte by byte, with up to 20 seconds for each wait. The
  // parent's writing end is closed first, so a bus that dies ends the loop too.
  std::string address;
  pollfd p{fds[0], POLLIN, 0};
  char c;
  while (::poll(&p, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
    address += c;
  ::close(fds[0]);
  // Nothing read means that the bus ended or stayed silent; its log is passed on as the reason.
  if (address.empty()) {
    *error = "the session bus did not start: " + SessionFiles::readText(root / "session-bus.log");
    return false;
  }
  bus = address;
  env["DBUS_SESSION_BUS_ADDRESS"] = bus;
  // The system bus is not asked to print an address; the appearance of its socket file shows that
  // it listens.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!fs::exists(root / "system-bus") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  if (!fs::exists(root / "system-bus")) {
    *error = "the system bus did not start: " + SessionFiles::readText(root / "system-bus.log");
    return false;
  }
  // Works from the caller's own network namespace, since a socket with a file path is reached
  // through the file system.
  connection = connectTo(bus);
  if (!connection) {
    *error = "could not connect to the session bus";
    return false;
  }
  stepDone("buses");
  return true;
}

bool HeadlessGnome::Impl::startShell(const Options& options, std::string* error) {
  // Accessibility on, as the portal's question is answered through it; no animations to wait
  // for.
  auto lines = ProcessEnvironment::lines(env, hostVariables);
  // Each text is split by the shell into schema, key and value.
  for (const char* setting : {"org.gnome.desktop.interface toolkit-accessibility true",
                              "org.gnome.desktop.interface enable-animations false"}) {
    pid_t pid = launch({"/bin/sh", "-c", std::string("exec gsettings set ") + setting}, lines, -1,
                       root / "gsettings.log");
    int status = 0;
    // Each run is waited for, so both settings are stored before the shell starts and reads them.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      *error = std::string("gsettings set ") + setting +
               " failed: " + SessionFiles::readText(root / "gsettings.log");
      return false;
    }
  }
  stepDone("settings");
  auto shellEnv = env;
  // The shell creates this display itself, under the name given in its arguments, so it must not
  // be told of it as one to connect to.
  shellEnv.erase("WAYLAND_DISPLAY");
  shellPid = launch({"/usr/bin/gnome-shell", "--headless", "--wayland", "--virtual-monitor",
                     std::to_string(options.width) + "x" + std::to_string(options.height),
                     "--wayland-display", wayland, "--sm-disable"},
                    ProcessEnvironment::lines(shellEnv, hostVariables), -1, shellLog);
  // The shell logs its X display number right after this text, and the number is not known
  // otherwise.
  const std::string marker = "Using public X11 display :";
  const auto deadline = std::chrono::steady_clock::now() + options.startTimeout;
  bool display = false;
  // Two looks are at least 250 ms apart. A fork that merely passes through a lock is gone from the
  // second list and is left alone.
  std::vector<pid_t> suspects; // stuck at the last look
  auto nextLook = std::chrono::steady_clock::now();
  while (true) {
    if (std::chrono::steady_clock::now() >= nextLook) {
      // A fork seen stuck at two looks is ended: the shell then goes on as if its program had
      // started and ended. Said, not hidden.
      nextLook = std::chrono::steady_clock::now() + 250ms;
      std::vector<pid_t> stuck = stuckForks(shellPid);
      for (pid_t child : stuck)
        if (std::find(suspects.begin(), suspects.end(), child) != suspects.end()) {
          ::kill(child, SIGKILL);
          const std::string what = "ended gnome-shell's fork " + std::to_string(child) +
                                   ", stuck on a lock before it ran its program (a GNOME Shell "
                                   "43 fault)";
          stepDone(what);
          std::fprintf(stderr, "HeadlessGnome: %s\n", what.c_str());
        }
      suspects = std::move(stuck);
    }
    // The log is read anew from its beginning each time, so a line that was half written at one
    // look is whole at the next.
    const std::string log = SessionFiles::readText(shellLog);
    const size_t at = log.find(marker);
    // `display` makes sure that this step is noted once, though the marker is found again on each
    // later round.
    if (at != std::string::npos && !display) {
      display = true;
      stepDone("the shell's X display");
    }
    // Both messages are needed: the first gives the display number, the second says that the shell
    // is ready.
    if (at != std::string::npos && log.find("GNOME Shell started") != std::string::npos) {
      stepDone("the shell started");
      // The marker ends in the colon, so the digits that follow are the number: "display :1, ..."
      // gives ":1".
      x = ":" +
          log.substr(at + marker.size(),
                     log.find_first_not_of("0123456789", at + marker.size()) - at - marker.size());
      break;
    }
    if (!alive(shellPid)) {
      // alive() has already reaped the shell. Keeping its process id would let endEverything()
      // signal and wait for a process that is no longer this one.
      shellPid = -1;
      *error = "gnome-shell ended at start " + whyNotStarted(log);
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      *error = "gnome-shell did not start within " +
               std::to_string(options.startTimeout.count() / 1000) + " s " + whyNotStarted(log);
      return false;
    }
    std::this_thread::sleep_for(50ms);
  }
  // The authority file's name ends differently each time, so it is found by its beginning. Without
  // such a file XAUTHORITY is left unset.
  for (const auto& entry : fs::directory_iterator(runtime))
    if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0)
      xauthority = entry.path().string();
  env["DISPLAY"] = x;
  if (!xauthority.empty())
    env["XAUTHORITY"] = xauthority;
  return true;
}

// The session bus was started before the shell, so its own environment lacks the X display.
// Services it starts on demand, such as the portal, get the variables only through this call.
bool HeadlessGnome::Impl::settle(std::string* error) {
  // What the programs the bus starts from now on find.
  GVariantBuilder vars;
  g_variant_builder_init(&vars, G_VARIANT_TYPE("a{ss}"));
  // A variable the session does not have, such as XAUTHORITY without an authority file, is skipped
  // and not sent empty.
  for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP"})
    if (env.count(name))
      g_variant_builder_add(&vars, "{ss}", name, env[name].c_str());
  GVariant* reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "UpdateActivationEnvironment", g_variant_new("(a{ss})", &vars), nullptr);
  if (!reply) {
    *error = "the session bus took no activation environment: " + lastError;
    return false;
  }
  g_variant_unref(reply);
  return true;
}

GVariant* HeadlessGnome::Impl::call(const char* name, const char* path, const char* interface,
                                    const char* method, GVariant* parameters,
                                    const GVariantType* replyType, int timeoutMs) {
  GError* failure = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(connection, name, path, interface, method, parameters, replyType,
                                  G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &failure);
  if (!reply) {
    // Begins with the method's name, so that a test reading lastError() sees which call failed.
    lastError = std::string(method) + ": " + (failure ? failure->message : "no reply");
    g_clear_error(&failure);
  }
  return reply;
}

// The order matters: the thread goes back to the host's network, the connection closes while its
// bus still runs, the processes end, and only then is the folder they write to removed.
HeadlessGnome::~HeadlessGnome() {
  Impl& d = *impl_;
  // setns() acts on the calling thread alone, so a session whose network was joined must be
  // destroyed on the thread that joined it.
  if (d.hostNetFd >= 0) {
    ::setns(d.hostNetFd, CLONE_NEWNET);
    ::close(d.hostNetFd);
  }
  if (d.connection) {
    g_dbus_connection_close_sync(d.connection, nullptr, nullptr);
    g_object_unref(d.connection);
  }
  d.endEverything();
  if (d.netFd >= 0)
    ::close(d.netFd);
  if (d.mntFd >= 0)
    ::close(d.mntFd);
  std::error_code ec;
  // Setting this variable, to whatever value, keeps the folder with its logs for a look after the
  // test.
  if (!std::getenv("ORV_KEEP_TEST_TMP"))
    fs::remove_all(d.root, ec);
}

// Every process in the session's network namespace is the session's (the shell, the buses and
// what they started): each is ended by its process id, the holder last.
void HeadlessGnome::Impl::endEverything() {
  // Without a holder there are no namespaces, and so nothing was launched.
  if (holder <= 0)
    return;
  // Has to be read while the holder still lives, as its entry in /proc goes with it.
  const std::string ours = namespaceOf(holder, "net");
  // Looks through /proc afresh at each call, since a program being ended may still start or leave
  // others.
  auto members = [&] {
    std::vector<pid_t> pids;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
      const std::string name = entry.path().filename().string();
      if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
        continue;
      const pid_t pid = std::stoi(name);
      // The holder is kept for last, and the test's own process is left out because its main
      // thread may have joined this network.
      if (pid != holder && pid != ::getpid() && namespaceOf(pid, "net") == ours)
        pids.push_back(pid);
    }
    return pids;
  };
  // An unreadable link gives an empty name too, so an empty `ours` would match unrelated
  // processes.
  if (!ours.empty()) {
    for (pid_t pid : members())
      ::kill(pid, SIGTERM);
    // The programs get up to 3 seconds to end by themselves; what is left is then killed.
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (!members().empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    for (pid_t pid : members())
      ::kill(pid, SIGKILL);
  }
  // These three are direct children and have to be waited for, or they would stay behind as
  // zombies.
  for (pid_t* pid : {&shellPid, &sessionBusPid, &systemBusPid})
    if (*pid > 0) {
      ::kill(*pid, SIGKILL);
      ::waitpid(*pid, nullptr, 0);
      *pid = -1;
    }
  SessionChild::end(holder);
}

const std::string& HeadlessGnome::busAddress() const {
  return impl_->bus;
}
const std::string& HeadlessGnome::waylandDisplay() const {
  return impl_->wayland;
}
const std::string& HeadlessGnome::xDisplay() const {
  return impl_->x;
}
const fs::path& HeadlessGnome::runtimeDir() const {
  return impl_->runtime;
}
const fs::path& HeadlessGnome::home() const {
  return impl_->home;
}
const std::string& HeadlessGnome::lastError() const {
  return impl_->lastError;
}

// Gives the first 20000 bytes of each log, unlike whyNotStarted(), which quotes the end.
std::string HeadlessGnome::log() const {
  return "--- gnome-shell ---\n" + SessionFiles::readText(impl_->shellLog).substr(0, 20000) +
         "\n--- gsd-media-keys ---\n" +
         SessionFiles::readText(impl_->mediaKeysLog).substr(0, 20000);
}

// A copy, so a test may change it without touching the session.
std::map<std::string, std::string> HeadlessGnome::sessionEnvironment() const {
  return impl_->env;
}

std::unique_ptr<HeadlessGnome::Program>
HeadlessGnome::spawn(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& extra) {
  std::unique_ptr<Program> program(new Program());
  int fds[2];
  // Even here the result is not null: the caller gets a handle without a process or a pipe.
  if (argv.empty() || ::pipe2(fds, O_CLOEXEC) != 0)
    return program;
  std::map<std::string, std::string> over = impl_->env;
  std::vector<std::string> drop = hostVariables;
  for (const auto& [k, v] : extra) {
    // An empty value takes the variable out. startTextWindow() uses this on DISPLAY and
    // XAUTHORITY, so that its window has only Wayland to go to.
    if (v.empty()) {
      over.erase(k);
    } else {
      over[k] = v;
    }
  }
  // Output and errors go into the same pipe. The parent's writing end is closed right after, or
  // reading would never meet the end of the output.
  program->pid = impl_->launch(argv, ProcessEnvironment::lines(over, drop), fds[1], {});
  ::close(fds[1]);
  program->out_ = fds[0];
  return program;
}

// Waits up to 60 seconds for the command; `out` may be null and gets the errors mixed in with the
// output.
int HeadlessGnome::run(const std::string& commandLine, std::string* out,
                       const std::map<std::string, std::string>& extra) {
  auto program = spawn({"/bin/sh", "-c", commandLine}, extra);
  const int status = program->finish(60s);
  if (out)
    *out = program->output;
  return status;
}

// Returns only once the shortcuts are grabbed or the wait has failed. In the second case the
// program is stopped but the handle still returned, with the reason in lastError(), so a test
// should check running().
std::unique_ptr<HeadlessGnome::Program>
HeadlessGnome::startMediaKeys(const std::map<std::string, std::string>& extra) {
  std::unique_ptr<Program> program(new Program());
  std::map<std::string, std::string> over = impl_->env;
  for (const auto& [k, v] : extra)
    over[k] = v;
  // The line waited for below is a debug message, which GLib prints only for the domains named
  // here.
  over["G_MESSAGES_DEBUG"] = "media-keys-plugin";
  // Its output (and that of the commands it runs) goes to a file: a pipe nobody reads could
  // fill and stop it.
  program->pid =
      impl_->launch({"/usr/libexec/gsd-media-keys"}, ProcessEnvironment::lines(over, hostVariables),
                    -1, impl_->mediaKeysLog);
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (SessionFiles::readText(impl_->mediaKeysLog).find("Grab call completed") ==
         std::string::npos) {
    if (!program->running() || std::chrono::steady_clock::now() > deadline) {
      impl_->lastError =
          "gsd-media-keys grabbed no shortcuts: " + SessionFiles::readText(impl_->mediaKeysLog);
      program->stop();
      break;
    }
    std::this_thread::sleep_for(50ms);
  }
  return program;
}

// Asks for the change and then polls the property until it has the wanted value, for up to 30
// seconds. False stands for a failed call as well as for a change that did not come.
bool HeadlessGnome::setOverview(bool shown) {
  GVariant* reply = impl_->call(
      "org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Set",
      g_variant_new("(ssv)", "org.gnome.Shell", "OverviewActive", g_variant_new_boolean(shown)),
      nullptr);
  if (!reply)
    return false;
  g_variant_unref(reply);
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < deadline) {
    GVariant* state = impl_->call(
        "org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.gnome.Shell", "OverviewActive"), G_VARIANT_TYPE("(v)"));
    if (!state)
      return false;
    // The value comes wrapped in a variant and carries a reference of its own, so both it and
    // `state` are released on each round.
    GVariant* value = nullptr;
    g_variant_get(state, "(v)", &value);
    const bool now = g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(state);
    if (now == shown)
      return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

std::unique_ptr<HeadlessGnome::Program> HeadlessGnome::startTextWindow(const std::string& title,
                                                                       const std::string& text) {
#ifdef ORV_WAYLAND_TEXT_WINDOW
  auto window = spawn({ORV_WAYLAND_TEXT_WINDOW, title}, {{"QT_QPA_PLATFORM", "wayland"},
                                                         {"DISPLAY", ""},
                                                         {"XAUTHORITY", ""},
                                                         {"ORV_TEXT_WINDOW_TEXT", text}});
#else
  // Without the window program built in, `false` ends at once. The wait below then fails quickly,
  // and the caller gets a handle to an ended program.
  auto window = spawn({"false"});
#endif
  // Keys go to the focused window, so none are sent before the window reports its focus. The
  // handle is returned whether or not the waits succeed.
  if (window->readUntil("focused", 60s))
    waitForKeys(*window, 60s);
  return window;
}

std::unique_ptr<HeadlessGnome::Program>
HeadlessGnome::startGtkTextWindow(const std::string& title) {
  // Empty DISPLAY and XAUTHORITY are removed by spawn(), which leaves GTK no X server to fall back
  // on.
  auto window = spawn({"/usr/bin/python3", ORV_GTK_TEXT_WINDOW, title},
                      {{"GDK_BACKEND", "wayland"}, {"DISPLAY", ""}, {"XAUTHORITY", ""}});
  if (window->readUntil("focused", 60s))
    waitForKeys(*window, 60s);
  return window;
}

// Having focus does not yet mean that keys arrive, so one is sent again and again until the window
// reports it. Shift is used because it types no text. With 300 ms for each try, a limit of 60
// seconds allows about 200 tries.
bool HeadlessGnome::waitForKeys(Program& window, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    // Taken before the key is sent, so that only output from this try or later can satisfy the
    // wait.
    const size_t from = window.output.size();
    if (!pressKey(42) || !releaseKey(42)) // KEY_LEFTSHIFT
      return false;
    if (window.readUntil("key", 300ms, from))
      return true;
  }
  return false;
}

bool HeadlessGnome::pressKey(int evdevCode) {
  return impl_->key(evdevCode, true);
}
bool HeadlessGnome::releaseKey(int evdevCode) {
  return impl_->key(evdevCode, false);
}

// Sends one press or release through the shell's remote desktop interface. The session for it is
// made at the first key and used for all later ones.
bool HeadlessGnome::Impl::key(int code, bool down) {
  constexpr const char* mutter = "org.gnome.Mutter.RemoteDesktop";
  if (keysSession.empty()) {
    GVariant* created = call(mutter, "/org/gnome/Mutter/RemoteDesktop", mutter, "CreateSession",
                             nullptr, G_VARIANT_TYPE("(o)"));
    if (!created)
      return false;
    const gchar* path = nullptr;
    // "&o" lends a pointer into `created`, so the path is copied before `created` is released.
    g_variant_get(created, "(&o)", &path);
    const std::string session = path;
    g_variant_unref(created);
    GVariant* started = call(mutter, session.c_str(), "org.gnome.Mutter.RemoteDesktop.Session",
                             "Start", nullptr, nullptr);
    if (!started)
      return false;
    g_variant_unref(started);
    // Stored only after Start has succeeded; after a failure the next key tries again with a new
    // session.
    keysSession = session;
  }
  GVariant* reply =
      call(mutter, keysSession.c_str(), "org.gnome.Mutter.RemoteDesktop.Session",
           "NotifyKeyboardKeycode", g_variant_new("(ub)", guint32(code), down), nullptr);
  if (!reply)
    return false;
  g_variant_unref(reply);
  return true;
}

// Moves only the calling thread into the session's network, where its loopback addresses are those
// of the session's programs. Other threads stay on the host's.
bool HeadlessGnome::joinNetwork() {
  Impl& d = *impl_;
  // Opened at the first call only: on a second one the thread is already inside, and the way back
  // to the host would be lost.
  if (d.hostNetFd < 0)
    d.hostNetFd = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  return d.hostNetFd >= 0 && ::setns(d.netFd, CLONE_NEWNET) == 0;
}

} // namespace orv::testing
