#include "HeadlessSway.h"

#include "app/testkit/SessionFiles.h"
#include "base/testing/PrivateBusConfig.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#ifndef ORV_WAYLAND_TEXT_WINDOW
#define ORV_WAYLAND_TEXT_WINDOW ""
#endif

namespace orv::testing {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* sessionUser = "orvwayland";

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0)
      return true;
  return false;
}

// The unprivileged user the session runs as under root; made once, by whichever test is first
// (a second useradd at the same moment fails and finds the first one's user).
bool sessionAccount(uid_t& uid, gid_t& gid, std::string* error) {
  if (::geteuid() != 0) {
    uid = ::getuid();
    gid = ::getgid();
    return true;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (const passwd* pw = ::getpwnam(sessionUser)) {
      uid = pw->pw_uid;
      gid = pw->pw_gid;
      return true;
    }
    const std::string add = std::string("useradd --system --no-create-home --home-dir /nonexistent "
                                        "--shell /usr/sbin/nologin ") +
                            sessionUser + " >/dev/null 2>&1";
    if (::system(add.c_str()) != 0 && attempt == 1)
      break;
  }
  *error = std::string("the user ") + sessionUser + " could not be made (useradd)";
  return false;
}

// In a forked child: becomes the session's user, with exactly `env`, and runs `argv`.
[[noreturn]] void becomeAndRun(uid_t uid, gid_t gid, const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& env,
                               const fs::path& folder) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive the test
  if (::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
    ::_exit(126);
  if (!folder.empty() && ::chdir(folder.c_str()) != 0)
    ::_exit(126);
  std::vector<std::string> lines;
  for (const auto& [name, value] : env)
    lines.push_back(name + "=" + value);
  std::vector<char*> envp, args;
  for (auto& l : lines)
    envp.push_back(l.data());
  envp.push_back(nullptr);
  std::vector<std::string> copy = argv;
  for (auto& a : copy)
    args.push_back(a.data());
  args.push_back(nullptr);
  // The program is looked up on the PATH it is given, not the test's.
  environ = envp.data();
  ::execvp(args[0], args.data());
  ::_exit(127);
}

} // namespace

HeadlessSway::HeadlessSway(Options options) : options_(std::move(options)) {}

HeadlessSway::~HeadlessSway() {
  keyboard_.reset();
  SessionChild::end(swayPid_);
  SessionChild::end(busPid_);
  std::error_code ec;
  if (!folder_.empty())
    fs::remove_all(folder_, ec);
}

std::string HeadlessSway::unavailableReason() {
  std::string missing;
  for (const char* program : {"sway", "swaymsg", "Xwayland", "wtype", "dbus-daemon"})
    if (!onPath(program))
      missing += std::string(missing.empty() ? "" : ", ") + program;
  if (std::string(ORV_WAYLAND_TEXT_WINDOW).empty())
    missing += std::string(missing.empty() ? "" : ", ") + "the text window";
  return missing.empty() ? "" : "not installed: " + missing + " (scripts/test-packages.txt)";
}

void HeadlessSway::giveToUser(const fs::path& path) const {
  if (::geteuid() != 0)
    return;
  std::error_code ec;
  if (::chown(path.c_str(), uid_, gid_) != 0)
    return;
  if (fs::is_directory(path, ec))
    for (const auto& entry : fs::recursive_directory_iterator(path, ec))
      (void)::lchown(entry.path().c_str(), uid_, gid_);
}

bool HeadlessSway::makeFolders(std::string* error) {
  if (!sessionAccount(uid_, gid_, error))
    return false;
  // The session's user must pass through the test's private temporary folder to its own.
  const fs::path tmp = fs::temp_directory_path();
  if (::geteuid() == 0)
    ::chmod(tmp.c_str(), 0711);
  std::string pattern = (tmp / "sway-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    *error = "no folder for the session";
    return false;
  }
  folder_ = pattern;
  ::chmod(folder_.c_str(), 0711);
  userFolder_ = folder_ / "user";
  runtimeDir_ = folder_ / "run";
  for (const fs::path& dir : {userFolder_, runtimeDir_}) {
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    giveToUser(dir);
  }
  envFile_ = userFolder_ / "sway-environment";
  logFile_ = folder_ / "sway.log";
  programs_ = std::make_unique<SessionPrograms>(folder_ / "programs", uid_, gid_);
  return true;
}

fs::path HeadlessSway::program(const fs::path& path, const std::vector<std::string>& companions,
                               std::string* error) {
  std::string ignored;
  if (!error)
    error = &ignored;
  if (!programs_) {
    *error = "the session has not started";
    return {};
  }
  return programs_->reachable(path, companions, error);
}

bool HeadlessSway::startBus(std::string* error) {
  // Only the accessibility bus may be started on demand: a desktop portal or keyring installed
  // on the machine stays out of the test. It listens in a folder of the session's user.
  const fs::path config = writePrivateBusConfig(userFolder_ / "bus");
  giveToUser(userFolder_ / "bus");
  int fds[2];
  if (::pipe(fds) != 0)
    return false;
  std::map<std::string, std::string> env{{"PATH", "/usr/bin:/bin"},
                                         {"HOME", userFolder_.string()},
                                         {"XDG_RUNTIME_DIR", runtimeDir_.string()}};
  busPid_ = ::fork();
  if (busPid_ == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], 3);
    becomeAndRun(
        uid_, gid_,
        {"dbus-daemon", "--config-file=" + config.string(), "--nofork", "--print-address=3"}, env,
        userFolder_);
  }
  ::close(fds[1]);
  std::string address;
  pollfd ready{fds[0], POLLIN, 0};
  for (char c; ::poll(&ready, 1, 30000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n';)
    address += c;
  ::close(fds[0]);
  if (address.empty()) {
    *error = "dbus-daemon did not start";
    return false;
  }
  busAddress_ = address;
  return true;
}

bool HeadlessSway::start(std::string* error) {
  std::string ignored;
  if (!error)
    error = &ignored;
  if (const std::string why = unavailableReason(); !why.empty()) {
    *error = why;
    return false;
  }
  if (!makeFolders(error))
    return false;
  if (options_.accessibilityBus && !startBus(error))
    return false;
  // The first program sway runs writes the environment it was given, once sway's IPC socket
  // and XWayland's display are set; the file appears whole (renamed into place).
  const fs::path config = folder_ / "sway.conf";
  std::ofstream(config) << "output HEADLESS-1 resolution 1920x1080 position 0,0\n"
                        << "xwayland " << (options_.xwayland ? "enable" : "disable") << "\n"
                        << "exec sh -c 'env > \"" << envFile_.string() << ".part\" && mv \""
                        << envFile_.string() << ".part\" \"" << envFile_.string() << "\"'\n"
                        << options_.config << "\n";
  ::chmod(config.c_str(), 0644);
  std::map<std::string, std::string> env{
      {"PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"},
      {"HOME", userFolder_.string()},
      {"XDG_RUNTIME_DIR", runtimeDir_.string()},
      {"WLR_BACKENDS", "headless"},
      {"WLR_RENDERER", "pixman"},
      {"WLR_LIBINPUT_NO_DEVICES", "1"},
      {"XDG_SESSION_TYPE", "wayland"},
      {"XDG_CURRENT_DESKTOP", "sway"}};
  for (const auto& [name, value] : options_.environment)
    env[name] = value;
  if (!busAddress_.empty())
    env["DBUS_SESSION_BUS_ADDRESS"] = busAddress_;
  else // no bus: nothing may reach the desktop's services
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (folder_ / "no-bus").string();
  if (const char* tmp = std::getenv("TMPDIR"))
    env["TMPDIR"] = tmp;
  const int log = ::open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  swayPid_ = ::fork();
  if (swayPid_ == 0) {
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::close(::open("/dev/null", O_RDONLY)); // keep 0 open for sway
    becomeAndRun(uid_, gid_, {"sway", "-c", config.string()}, env, userFolder_);
  }
  ::close(log);
  return waitForEnvironment(120s, error) && holdKeyboard(error);
}

bool HeadlessSway::holdKeyboard(std::string* error) {
  // sway offers clients a keyboard only while one exists. Without one of its own, every run of
  // wtype would bring the seat's keyboard back, and its first key would race the focused
  // client's request for it: a client a loaded machine holds back loses that key every time.
  auto events = spawn({"swaymsg", "-t", "subscribe", "-m", R"(["input"])"});
  keyboard_ = spawn({"wtype", "-s", "3000000", "-s", "3000000"}); // 100 minutes
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (!hasKeyboard()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    const size_t seen = events->output.size();
    // The subscription may have started after the keyboard came: look again on a time-out.
    if (left.count() <= 0 ||
        (!events->readUntil("\n", left) && events->output.size() == seen && !hasKeyboard())) {
      *error = "the session's keyboard did not appear: " + keyboard_->output;
      return false;
    }
    events->output.clear();
  }
  return true;
}

bool HeadlessSway::hasKeyboard() {
  std::string inputs;
  if (swaymsg({"-t", "get_inputs", "-r"}, &inputs) != 0)
    return false;
  const auto list = nlohmann::json::parse(inputs, nullptr, false);
  if (!list.is_array())
    return false;
  for (const auto& input : list)
    if (input.value("type", std::string()) == "keyboard")
      return true;
  return false;
}

bool HeadlessSway::waitForEnvironment(std::chrono::milliseconds limit, std::string* error) {
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ::inotify_add_watch(watch, userFolder_.c_str(), IN_MOVED_TO | IN_CREATE);
  const auto end = std::chrono::steady_clock::now() + limit;
  bool ready = false;
  while (!(ready = fs::exists(envFile_)) && std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(swayPid_, &status, WNOHANG) == swayPid_) {
      swayPid_ = -1;
      break;
    }
    // Woken by the rename; the time-out only looks after sway's exit now and then.
    pollfd p{watch, POLLIN, 0};
    if (::poll(&p, 1, 500) > 0) {
      char events[4096];
      while (::read(watch, events, sizeof events) > 0) {
      }
    }
  }
  ::close(watch);
  if (!ready) {
    *error = std::string(swayPid_ < 0 ? "sway ended" : "sway did not start its programs") +
             "; its log:\n" + log();
    return false;
  }
  std::stringstream lines(SessionFiles::readText(envFile_));
  for (std::string line; std::getline(lines, line);)
    if (auto eq = line.find('='); eq != std::string::npos && eq > 0)
      environment_[line.substr(0, eq)] = line.substr(eq + 1);
  if (environment_["WAYLAND_DISPLAY"].empty() || environment_["SWAYSOCK"].empty()) {
    *error = "sway gave its programs no WAYLAND_DISPLAY or SWAYSOCK";
    return false;
  }
  return true;
}

std::string HeadlessSway::log() const {
  return SessionFiles::readText(logFile_);
}

std::unique_ptr<HeadlessSway::Child>
HeadlessSway::spawn(const std::vector<std::string>& argv,
                    const std::map<std::string, std::string>& extra, const fs::path& folder) {
  std::map<std::string, std::string> env = environment_;
  for (const auto& [name, value] : extra) {
    if (value.empty())
      env.erase(name);
    else
      env[name] = value;
  }
  std::unique_ptr<Child> child(new Child);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return child;
  child->pid = ::fork();
  if (child->pid == 0) {
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    becomeAndRun(uid_, gid_, argv, env, folder.empty() ? userFolder_ : folder);
  }
  ::close(fds[1]);
  child->out_ = fds[0];
  return child;
}

int HeadlessSway::swaymsg(const std::vector<std::string>& args, std::string* out) {
  std::vector<std::string> argv{"swaymsg"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto child = spawn(argv);
  const int status = child->finish(30s);
  if (out)
    *out = child->output;
  return status;
}

bool HeadlessSway::keys(const std::vector<std::string>& args) {
  // Each run is a new virtual keyboard whose keymap the focused client receives with its first
  // key, and Qt drops that key: a Shift tap goes first.
  std::vector<std::string> argv{"wtype", "-P", "Shift_L", "-p", "Shift_L", "-s", "150"};
  argv.insert(argv.end(), args.begin(), args.end());
  return spawn(argv)->finish(30s) == 0;
}

std::unique_ptr<HeadlessSway::Child> HeadlessSway::startTextWindow(const std::string& title) {
  std::string error;
  const fs::path textWindow = program(ORV_WAYLAND_TEXT_WINDOW, {}, &error);
  if (textWindow.empty()) {
    std::unique_ptr<Child> none(new Child);
    none->output = error;
    return none;
  }
  auto window = spawn({textWindow.string(), title}, {{"QT_QPA_PLATFORM", "wayland"},
                                                     {"DISPLAY", ""},
                                                     {"HOME", userFolder_.string()},
                                                     {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}});
  if (!window->readUntil("focused", 60s) || !waitForKeys(*window, 60s))
    window->stop();
  return window;
}

bool HeadlessSway::waitForKeys(Child& window, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    const size_t from = window.output.size();
    if (!keys({}))
      return false;
    // Each Shift tap is answered at once when the focus is there; else the next one tries.
    if (window.readUntil("key", 1s, from))
      return true;
  }
  return false;
}

std::string HeadlessSway::focusedWindow() {
  std::string tree;
  if (swaymsg({"-t", "get_tree", "-r"}, &tree) != 0)
    return {};
  const auto root = nlohmann::json::parse(tree, nullptr, false);
  std::function<std::string(const nlohmann::json&)> find = [&](const nlohmann::json& node) {
    if (node.value("focused", false) && node.contains("pid"))
      return node.value("name", std::string()) + " " +
             (node["app_id"].is_string() ? node["app_id"].get<std::string>() : "(X11)");
    for (const char* children : {"nodes", "floating_nodes"})
      if (node.contains(children))
        for (const auto& child : node[children])
          if (std::string found = find(child); !found.empty())
            return found;
    return std::string();
  };
  return root.is_discarded() ? std::string() : find(root);
}

bool HeadlessSway::waitForFocus(const std::string& window, std::chrono::milliseconds limit) {
  auto events = spawn({"swaymsg", "-t", "subscribe", "-m", "[\"window\"]"});
  const auto end = std::chrono::steady_clock::now() + limit;
  while (focusedWindow() != window) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return false;
    const size_t seen = events->output.size();
    // Each event is one line of JSON; the subscription may also have started after the change.
    if (!events->readUntil("\n", left) && events->output.size() == seen)
      return focusedWindow() == window;
    events->output.clear();
  }
  return true;
}

} // namespace orv::testing
