/*
 * Runs a KWin Wayland session with XWayland on a virtual output for one test, and types into it
 * through the desktop portal's RemoteDesktop interface. start() makes a temporary folder tree and
 * a base environment, then brings up a private D-Bus session bus and after it KWin; each stage
 * adds what it learned (bus address, X display) to the shared env map that later programs get. The
 * first key press lazily opens a bus connection and a portal session, which later presses reuse.
 * The destructor takes it down in reverse: portal session, bus-started services, connection, KWin,
 * bus, folder.
 */
#include "app/testkit/HeadlessKWin.h"

#include "app/testkit/ProcessEnvironment.h"
#include "app/testkit/SessionFiles.h"
#include "base/testing/PrivateSessionBus.h"

#include <gio/gio.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orv::testing {
namespace fs = std::filesystem;

namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* remoteDesktop = "org.freedesktop.portal.RemoteDesktop";

// Candidates are tried in order, so the preferred or most specific path has to come first. No
// match gives nullopt, which callers treat either as a reason not to start or as an optional
// service to leave out.
std::optional<fs::path> firstExisting(const std::vector<fs::path>& candidates) {
  for (const auto& c : candidates)
    if (fs::exists(c))
      return c;
  return std::nullopt;
}

// Starts argv with the given environment; the child dies with this process.
pid_t startProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const fs::path& log) {
  // The bus and KWin talk a lot; their words go to the harness's folder.
  pid_t pid = ::fork();
  // The parent returns here, with -1 if the fork failed. The child goes on to its own process
  // group, so a Ctrl+C aimed at the test's group does not hit it directly. It then calls execve,
  // which searches no PATH: argv[0] has to be a path to the program.
  if (pid != 0)
    return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  ::setpgid(0, 0);
  // Both output streams go to the log, which is truncated first. With an empty path, or when the
  // file cannot be opened, the child simply keeps the output it inherited.
  if (!log.empty()) {
    FILE* f = std::fopen(log.c_str(), "w");
    if (f) {
      ::dup2(fileno(f), 1);
      ::dup2(fileno(f), 2);
    }
  }
  std::vector<char*> args, envp;
  for (const auto& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  // execve needs a null pointer at the end of both arrays. The pointers refer to the strings in
  // argv and env, which stay alive until the program is replaced.
  args.push_back(nullptr);
  for (const auto& e : env)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  ::execve(args[0], args.data(), envp.data());
  ::_exit(127);
}

// waitpid with WNOHANG gives 0 only while the child is still running. Once it has ended, this call
// also reaps it, so the pid must not be used afterwards because the system may hand it out again.
bool alive(pid_t pid) {
  return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0;
}

// A D-Bus activation entry: when a message is sent to a name nobody owns, the bus runs Exec and
// waits for that program to take Name.
std::string serviceFile(const std::string& name, const fs::path& exec) {
  return "[D-BUS Service]\nName=" + name + "\nExec=" + exec.string() + "\n";
}

} // namespace

// What the session owns: its folders, processes, environment and the key presser's connection.
// Public methods of the outer class mostly forward to it.
struct HeadlessKWin::Impl {
  fs::path root, home, runtime, services;
  std::string bus, wayland, x;
  // Zero means there is no such process to end. reporterPid belongs to a process that KWin
  // started, so unlike the other two it is not a child of this one.
  pid_t busPid = 0, kwinPid = 0, reporterPid = 0;
  // The base environment of the session's programs. It grows as the start proceeds:
  // DBUS_SESSION_BUS_ADDRESS is added by startBus() and DISPLAY by startKWin().
  std::map<std::string, std::string> env;
  std::string lastError;
  // The key presser's RemoteDesktop session.
  GDBusConnection* connection = nullptr;
  // A main context of the key presser's own, so waiting for a portal answer does not run callbacks
  // belonging to the test's default context.
  GMainContext* context = nullptr;
  // Object path of the open portal session, empty when there is none. openSession() relies on that
  // to tell whether CreateSession gave it a handle.
  std::string session;
  // Counts portal requests so that each gets its own handle token, and with it its own Response
  // path.
  unsigned requests = 0;
  unsigned sessions = 0;
  // Set once a first key has gone through. From then on key() sends straight to the session and no
  // longer retries.
  bool keysStarted = false;

  bool startBus(std::string* whyNot);
  bool startKWin(const Options& options, std::string* whyNot);
  bool connectKeys();
  bool openSession();
  void closeSession();
  bool notify(int code, bool down);
  bool key(int code, bool down);
  // Returns the results dictionary of a successful request, which the caller must unref, or
  // nullopt with lastError set. It consumes `opts`, so the dictionary has to be initialised again
  // before the next request.
  std::optional<GVariant*> request(const char* method, GVariant* parameters, GVariantDict* opts);
  void endServices();
};

HeadlessKWin::HeadlessKWin() : impl_(std::make_unique<Impl>()) {}

// On failure the local `kwin` is destroyed on return, and its destructor ends whatever had already
// been started. `whyNot` has to point to a string, as the failing branches write through it.
std::unique_ptr<HeadlessKWin> HeadlessKWin::start(const Options& options, std::string* whyNot) {
  std::unique_ptr<HeadlessKWin> kwin(new HeadlessKWin());
  Impl& d = *kwin->impl_;
  // mkdtemp replaces the six X's in place, so after the call tmpl holds the name of the folder
  // that was really created.
  std::string tmpl = (fs::temp_directory_path() / "orv-kwin-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    *whyNot = "no temporary folder";
    return nullptr;
  }
  d.root = tmpl;
  d.home = d.root / "home";
  d.runtime = d.root / "runtime";
  d.services = d.root / "services";
  // Mode 0700 matters for the runtime folder in particular: XDG_RUNTIME_DIR is required to be
  // accessible to its owner alone.
  for (const auto& dir : {d.home, d.runtime, d.services, d.root / "bin"}) {
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all);
  }
  // The socket name is fixed before KWin exists because the bus daemon starts first and the
  // services it launches inherit its environment. In process 4321 it is wayland-orv-4321, which
  // KWin is later told to use through --socket.
  d.wayland = "wayland-orv-" + std::to_string(::getpid());
  // The desktop variables make programs treat this as a Plasma session; xdg-desktop-portal chooses
  // its backend by XDG_CURRENT_DESKTOP.
  d.env = {{"HOME", d.home.string()},
           {"XDG_RUNTIME_DIR", d.runtime.string()},
           {"XDG_CONFIG_HOME", (d.home / ".config").string()},
           {"XDG_DATA_HOME", (d.home / ".local/share").string()},
           {"XDG_STATE_HOME", (d.home / ".local/state").string()},
           {"XDG_CACHE_HOME", (d.home / ".cache").string()},
           {"WAYLAND_DISPLAY", d.wayland},
           {"XDG_SESSION_TYPE", "wayland"},
           {"XDG_CURRENT_DESKTOP", "KDE"},
           {"XDG_SESSION_DESKTOP", "KDE"},
           {"DESKTOP_SESSION", "plasmawayland"},
           {"KDE_FULL_SESSION", "true"},
           {"KDE_SESSION_VERSION", "5"}};
  // The bus has to come first: KWin is started with the bus address in its environment. If the bus
  // fails, KWin is not tried.
  if (!d.startBus(whyNot) || !d.startKWin(options, whyNot))
    return nullptr;
  return kwin;
}

bool HeadlessKWin::Impl::startBus(std::string* whyNot) {
  auto portal = firstExisting({"/usr/libexec/xdg-desktop-portal"});
  auto kde = firstExisting({"/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde",
                            "/usr/lib/aarch64-linux-gnu/libexec/xdg-desktop-portal-kde",
                            "/usr/libexec/xdg-desktop-portal-kde"});
  if (!portal || !kde) {
    *whyNot = "xdg-desktop-portal and xdg-desktop-portal-kde are not installed";
    return false;
  }
  // Only what this desktop needs: the portal, its KDE backend, the permission store the
  // portal keeps its grants in, and the accessibility bus.
  SessionFiles::writeText(services / "org.freedesktop.portal.Desktop.service",
                          serviceFile("org.freedesktop.portal.Desktop", *portal));
  SessionFiles::writeText(services / "org.freedesktop.impl.portal.desktop.kde.service",
                          serviceFile("org.freedesktop.impl.portal.desktop.kde", *kde));
  // The permission store and the accessibility bus are optional: without their programs no service
  // file is written and the session still starts, whereas a missing portal or KDE backend stops it
  // above.
  if (auto store = firstExisting({"/usr/libexec/xdg-permission-store"}))
    SessionFiles::writeText(services / "org.freedesktop.impl.portal.PermissionStore.service",
                            serviceFile("org.freedesktop.impl.portal.PermissionStore", *store));
  if (auto a11y = firstExisting({"/usr/libexec/at-spi-bus-launcher"}))
    SessionFiles::writeText(services / "org.a11y.Bus.service", serviceFile("org.a11y.Bus", *a11y));
  // With unix:dir the daemon picks a socket name of its own inside the root folder, so the address
  // is known only once it prints it. The single servicedir keeps the machine's other services from
  // being started on this bus.
  fs::path config = root / "bus.conf";
  SessionFiles::writeText(
      config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
              "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig><type>session</type><listen>unix:dir=" +
                  root.string() + "</listen><servicedir>" + services.string() +
                  "</servicedir><policy context=\"default\"><allow send_destination=\"*\" "
                  "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                  "</policy></busconfig>\n");
  // The daemon inherits the write end and prints its address there; its descriptor number is
  // passed in --print-address.
  int fds[2];
  if (::pipe(fds) != 0) {
    *whyNot = "no pipe";
    return false;
  }
  // A copy, so that QT_QPA_PLATFORM reaches the services started by the bus but does not become
  // part of the session's own environment.
  auto busEnv = env;
  busEnv["QT_QPA_PLATFORM"] = "wayland"; // the KDE backend's dialogs go to KWin
  auto daemon = firstExisting({"/usr/bin/dbus-daemon", "/bin/dbus-daemon"});
  if (!daemon) {
    *whyNot = "dbus-daemon is not installed";
    return false;
  }
  busPid = startProcess({daemon->string(), "--config-file=" + config.string(), "--nofork",
                         "--print-address=" + std::to_string(fds[1])},
                        ProcessEnvironment::lines(busEnv, {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}),
                        root / "bus.log");
  ::close(fds[1]);
  // The parent's write end is closed before this read. Otherwise a daemon that died without
  // printing anything would leave the pipe open, and the read would never see its end.
  bus = readPrintedBusAddress(fds[0]);
  ::close(fds[0]);
  if (bus.empty()) {
    *whyNot = "the private session bus did not start";
    return false;
  }
  // Added only now that the address is known; KWin and the programs started by spawn() take it
  // from here.
  env["DBUS_SESSION_BUS_ADDRESS"] = bus;
  return true;
}

bool HeadlessKWin::Impl::startKWin(const Options& options, std::string* whyNot) {
  auto installed = firstExisting({"/usr/bin/kwin_wayland"});
  if (!installed) {
    *whyNot = "kwin_wayland is not installed (package kwin-wayland)";
    return false;
  }
  // A plain copy leaves the file capabilities behind; the name stays, KWin checks it.
  fs::path binary = root / "bin" / "kwin_wayland";
  std::error_code ec;
  // On Linux, executing a file that carries capabilities also clears the parent-death signal set
  // in startProcess(). The plain copy keeps it.
  fs::copy_file(*installed, binary, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    *whyNot = "could not copy kwin_wayland: " + ec.message();
    return false;
  }
  fs::permissions(binary, fs::perms::owner_all, ec);
  // KWin starts this with the session's environment once XWayland is up: it names the display.
  fs::path reported = root / "display";
  fs::path reporter = root / "bin" / "report-display";
  // The line is written to a .part file and then renamed, so the polling loop below sees either no
  // file or a complete one. `exec sleep` replaces the shell under the same process id, so the
  // reported $$ stays valid for ending it later.
  SessionFiles::writeText(reporter, "#!/bin/sh\nprintf '%s %s\\n' \"$DISPLAY\" \"$$\" > '" +
                                        reported.string() + ".part' && mv '" + reported.string() +
                                        ".part' '" + reported.string() +
                                        "'\nexec sleep 2147483647\n");
  fs::permissions(reporter, fs::perms::owner_all, ec);
  // The reporter script is the last argument, the program KWin runs inside the session. DISPLAY
  // and QT_QPA_PLATFORM are named as variables to leave out: this KWin is to supply its own X
  // display.
  kwinPid = startProcess({binary.string(), "--virtual", "--xwayland", "--socket", wayland,
                          "--width", std::to_string(options.width), "--height",
                          std::to_string(options.height), reporter.string()},
                         ProcessEnvironment::lines(env, {"DISPLAY", "QT_QPA_PLATFORM"}),
                         root / "kwin.log");
  auto deadline = std::chrono::steady_clock::now() + options.startTimeout;
  while (!fs::exists(reported)) {
    // alive() has already reaped the process when it returns false, so kwinPid is cleared to keep
    // the destructor from signalling a pid that may have been reused. The start of KWin's log
    // becomes the failure text.
    if (!alive(kwinPid)) {
      kwinPid = 0;
      std::ifstream log(root / "kwin.log");
      std::stringstream text;
      text << log.rdbuf();
      *whyNot = "kwin_wayland ended at start: " + text.str().substr(0, 2000);
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      *whyNot = "KWin's XWayland did not come up in time";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The file holds one line such as ":1 4321", which gives x = ":1" and reporterPid = 4321.
  std::ifstream in(reported);
  in >> x >> reporterPid;
  env["DISPLAY"] = x;
  return !x.empty();
}

// The order matters. Closing the portal session needs the connection, and endServices() needs a
// running bus to look up process ids, so both come before the bus is ended. The folder goes last,
// since the processes use files in it.
HeadlessKWin::~HeadlessKWin() {
  Impl& d = *impl_;
  d.closeSession();
  d.endServices();
  if (d.connection) {
    g_dbus_connection_close_sync(d.connection, nullptr, nullptr);
    g_object_unref(d.connection);
  }
  if (d.context)
    g_main_context_unref(d.context);
  if (d.reporterPid > 0)
    ::kill(d.reporterPid, SIGTERM);
  SessionChild::end(d.kwinPid);
  SessionChild::end(d.busPid);
  // The error_code overload keeps a failed removal from throwing out of the destructor. Setting
  // ORV_KEEP_TEST_TMP to any value keeps the folder, with bus.log and kwin.log in it.
  std::error_code ec;
  if (!std::getenv("ORV_KEEP_TEST_TMP"))
    fs::remove_all(d.root, ec);
}

// The services the bus started for the desktop end with it, by their own process ids.
void HeadlessKWin::Impl::endServices() {
  // The key presser's connection is used if there is one. A test that never pressed a key has
  // none, so a temporary connection is opened just for the lookups.
  GDBusConnection* c = connection;
  if (!c)
    c = g_dbus_connection_new_for_address_sync(
        bus.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
  if (!c)
    return;
  std::vector<pid_t> pids;
  for (const char* name :
       {"org.freedesktop.portal.Desktop", "org.freedesktop.impl.portal.desktop.kde",
        "org.freedesktop.impl.portal.PermissionStore", "org.a11y.Bus"}) {
    // Asking the bus itself for the owner's process id does not start the service. A name without
    // an owner gives an error, hence no reply, and is passed over.
    GVariant* reply = g_dbus_connection_call_sync(
        c, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetConnectionUnixProcessID", g_variant_new("(s)", name), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (!reply)
      continue;
    guint32 pid = 0;
    g_variant_get(reply, "(u)", &pid);
    g_variant_unref(reply);
    if (pid > 0 && pid != guint32(::getpid()))
      pids.push_back(pid_t(pid));
  }
  // Only the temporary connection is closed here; the key presser's remains for the destructor to
  // release.
  if (c != connection) {
    g_dbus_connection_close_sync(c, nullptr, nullptr);
    g_object_unref(c);
  }
  for (pid_t pid : pids)
    ::kill(pid, SIGTERM);
}

const std::string& HeadlessKWin::busAddress() const {
  return impl_->bus;
}
const std::string& HeadlessKWin::waylandDisplay() const {
  return impl_->wayland;
}
const std::string& HeadlessKWin::xDisplay() const {
  return impl_->x;
}
const fs::path& HeadlessKWin::runtimeDir() const {
  return impl_->runtime;
}
const fs::path& HeadlessKWin::home() const {
  return impl_->home;
}
const std::string& HeadlessKWin::lastError() const {
  return impl_->lastError;
}

// A copy, so callers can change it without affecting programs started later.
std::map<std::string, std::string> HeadlessKWin::sessionEnvironment() const {
  return impl_->env;
}

// QT_QPA_PLATFORM is left out here as in spawn(), so a value set for the test process does not
// decide how the session's Qt programs draw.
std::vector<std::string> HeadlessKWin::sessionEnvironmentLines() const {
  return ProcessEnvironment::lines(impl_->env, {"QT_QPA_PLATFORM"});
}

// The child's standard output and error share one pipe, whose read end the Program keeps for
// readUntil(). The returned pointer is never null: a program that cannot be executed shows up as a
// child that exits with 127.
std::unique_ptr<HeadlessKWin::Program>
HeadlessKWin::spawn(const std::vector<std::string>& argv,
                    const std::map<std::string, std::string>& extra) {
  std::unique_ptr<Program> program(new Program());
  int fds[2];
  if (::pipe(fds) != 0 || argv.empty())
    return program;
  std::map<std::string, std::string> over = impl_->env;
  std::vector<std::string> drop{"QT_QPA_PLATFORM"};
  // A removed variable is both erased from the session's map and listed in `drop`. For example
  // {"DISPLAY", ""} takes away the XWayland display, while {"DISPLAY", ":9"} replaces it.
  for (const auto& [k, v] : extra) {
    if (v.empty()) {
      over.erase(k);
      drop.push_back(k);
    } else {
      over[k] = v;
    }
  }
  auto env = ProcessEnvironment::lines(over, drop);
  // Bare names are looked up in three fixed folders, not in the PATH given in `extra`. With
  // "false", /usr/local/bin is tried first, then /usr/bin; the first hit becomes both the executed
  // path and argv[0].
  std::string path = argv[0];
  if (path.find('/') == std::string::npos)
    for (const char* dir : {"/usr/local/bin", "/usr/bin", "/bin"})
      if (fs::exists(fs::path(dir) / path)) {
        path = (fs::path(dir) / path).string();
        break;
      }
  program->pid = ::fork();
  if (program->pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::setpgid(0, 0);
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> args, envp;
    args.push_back(path.data());
    for (size_t i = 1; i < argv.size(); ++i)
      args.push_back(const_cast<char*>(argv[i].c_str()));
    args.push_back(nullptr);
    for (const auto& e : env)
      envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    ::execve(path.c_str(), args.data(), envp.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  program->out_ = fds[0];
  return program;
}

// The window is returned whether or not it became ready, so a caller that depends on the focus has
// to check the program's output. A build without the helper window runs `false` instead, which
// exits without ever printing "focused".
std::unique_ptr<HeadlessKWin::Program> HeadlessKWin::startTextWindow(const std::string& title) {
#ifdef ORV_WAYLAND_TEXT_WINDOW
  auto window = spawn({ORV_WAYLAND_TEXT_WINDOW, title}, {{"QT_QPA_PLATFORM", "wayland"}});
#else
  auto window = spawn({"false"});
#endif
  using namespace std::chrono_literals;
  if (!window->readUntil("focused", 60s))
    return window;
  // KWin activates a new window before its keyboard focus arrives: Shift is tapped until a key
  // reaches the field.
  for (int i = 0; i < 100; ++i) {
    // Shift is used because it types no text and so leaves the field unchanged. The first tap also
    // sets up the portal session, which can take far longer than the 300 ms wait; after that, 100
    // rounds allow about 30 seconds for a key to arrive.
    pressKey(42); // KEY_LEFTSHIFT
    releaseKey(42);
    if (window->readUntil("key", 300ms))
      break;
  }
  return window;
}

bool HeadlessKWin::pressKey(int evdevCode) {
  return impl_->key(evdevCode, true);
}
bool HeadlessKWin::releaseKey(int evdevCode) {
  return impl_->key(evdevCode, false);
}

// Makes one portal call and waits for its outcome. The method's own reply only acknowledges the
// request; the result comes later as a Response signal on a request object. `head` may be null for
// methods that take nothing but options.
std::optional<GVariant*> HeadlessKWin::Impl::request(const char* method, GVariant* head,
                                                     GVariantDict* opts) {
  std::string token = "orvkeys" + std::to_string(++requests);
  g_variant_dict_insert(opts, "handle_token", "s", token.c_str());
  // The portal derives the request path from the caller's unique name and the token. The name
  // ":1.42" loses its colon and becomes "1_42", so with token orvkeys1 the path ends in
  // /request/1_42/orvkeys1.
  std::string sender = g_dbus_connection_get_unique_name(connection) + 1;
  for (char& c : sender)
    if (c == '.')
      c = '_';
  std::string path = std::string(portalPath) + "/request/" + sender + "/" + token;
  std::optional<std::pair<guint32, GVariant*>> answer;
  // Subscribing before the call means a quick Response cannot slip by. The signal is delivered in
  // the thread-default context of this moment, so the caller must have pushed `context`, the one
  // iterated below.
  guint sub = g_dbus_connection_signal_subscribe(
      connection, portalName, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* p,
         gpointer data) {
        auto* out = static_cast<std::optional<std::pair<guint32, GVariant*>>*>(data);
        guint32 code = 2;
        GVariant* results = nullptr;
        // "@a{sv}" hands over a new reference to the results, which therefore outlive the signal's
        // parameters.
        g_variant_get(p, "(u@a{sv})", &code, &results);
        *out = std::pair{code, results};
      },
      &answer, nullptr);
  // head: the arguments before the options, as a tuple.
  std::vector<GVariant*> args;
  // Flattens the leading arguments and appends the options as the last one: "(os)" from Start
  // becomes "(osa{sv})", and a null head gives "(a{sv})".
  if (head) {
    g_variant_ref_sink(head);
    for (gsize i = 0; i < g_variant_n_children(head); ++i)
      args.push_back(g_variant_get_child_value(head, i));
    g_variant_unref(head);
  }
  args.push_back(g_variant_ref_sink(g_variant_dict_end(opts)));
  // These children are no longer floating, so the tuple takes references of its own and the ones
  // held here are dropped right after. The tuple itself is floating and is consumed by the call.
  GVariant* call = g_variant_new_tuple(args.data(), args.size());
  for (GVariant* a : args)
    g_variant_unref(a);
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(connection, portalName, portalPath, remoteDesktop, method, call,
                                  nullptr, G_DBUS_CALL_FLAGS_NONE, 20000, nullptr, &error);
  if (!reply) {
    lastError = std::string(method) + ": " + (error ? error->message : "no reply");
    if (error)
      g_error_free(error);
    g_dbus_connection_signal_unsubscribe(connection, sub);
    return std::nullopt;
  }
  g_variant_unref(reply);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!answer && std::chrono::steady_clock::now() < deadline)
    g_main_context_iteration(context, TRUE);
  g_dbus_connection_signal_unsubscribe(connection, sub);
  if (!answer) {
    lastError = std::string(method) + ": no answer";
    return std::nullopt;
  }
  // Response code 0 means success. Any other code is turned into an error, and its results are
  // released here since the caller gets nothing to free.
  if (answer->first != 0) {
    lastError = std::string(method) + " answered " + std::to_string(answer->first);
    g_variant_unref(answer->second);
    return std::nullopt;
  }
  return answer->second;
}

// Safe to repeat: an existing connection is kept, and the context is made once even if connecting
// fails and is tried again.
bool HeadlessKWin::Impl::connectKeys() {
  if (connection)
    return true;
  if (!context)
    context = g_main_context_new();
  GError* error = nullptr;
  connection = g_dbus_connection_new_for_address_sync(
      bus.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!connection) {
    lastError = error ? error->message : "no connection";
    if (error)
      g_error_free(error);
    return false;
  }
  // GLib can be set to end the whole process when a bus connection closes; the test must outlive
  // this one.
  g_dbus_connection_set_exit_on_close(connection, FALSE);
  return true;
}

// Three requests in a fixed order: create the session, choose its devices, start it. Each step
// needs the handle from the first. The context pushed here receives the Response signals and must
// be popped on every path, which is why failures fall through to the end.
bool HeadlessKWin::Impl::openSession() {
  g_main_context_push_thread_default(context);
  GVariantDict opts;
  g_variant_dict_init(&opts, nullptr);
  std::string token = "orvkeys" + std::to_string(++sessions);
  g_variant_dict_insert(&opts, "session_handle_token", "s", token.c_str());
  bool ok = false;
  if (auto created = request("CreateSession", nullptr, &opts)) {
    const char* handle = nullptr;
    // The handle is accepted as a string or as an object path. "&" only borrows it from the
    // results, so it is copied into `session` before they are released.
    if (g_variant_lookup(*created, "session_handle", "&s", &handle) ||
        g_variant_lookup(*created, "session_handle", "&o", &handle))
      session = handle;
    g_variant_unref(*created);
  }
  if (!session.empty()) {
    g_variant_dict_init(&opts, nullptr);
    g_variant_dict_insert(&opts, "types", "u", 1u); // the keyboard
    if (auto selected = request("SelectDevices", g_variant_new("(o)", session.c_str()), &opts)) {
      g_variant_unref(*selected);
      g_variant_dict_init(&opts, nullptr);
      // The empty string is the parent window: there is none for a dialog to attach to.
      if (auto started = request("Start", g_variant_new("(os)", session.c_str(), ""), &opts)) {
        g_variant_unref(*started);
        ok = true;
      }
    }
  }
  g_main_context_pop_thread_default(context);
  return ok;
}

// Also called between attempts in key(), where clearing the handle keeps the next openSession()
// from going on with an old session. A failed Close is ignored, as the handle is dropped anyway.
void HeadlessKWin::Impl::closeSession() {
  if (session.empty() || !connection)
    return;
  GVariant* reply = g_dbus_connection_call_sync(
      connection, portalName, session.c_str(), "org.freedesktop.portal.Session", "Close", nullptr,
      nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  if (reply)
    g_variant_unref(reply);
  session.clear();
}

bool HeadlessKWin::Impl::notify(int code, bool down) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      connection, portalName, portalPath, remoteDesktop, "NotifyKeyboardKeycode",
      g_variant_new("(oa{sv}iu)", session.c_str(), nullptr, code, down ? 1u : 0u), nullptr,
      G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
  if (!reply) {
    lastError = error ? error->message : "no reply";
    if (error)
      g_error_free(error);
    return false;
  }
  g_variant_unref(reply);
  return true;
}

bool HeadlessKWin::Impl::key(int code, bool down) {
  if (keysStarted)
    return notify(code, down);
  if (!connectKeys())
    return false;
  // Until the KDE backend knows KWin's output, it starts a session that takes no keys: the
  // session is made again until the first key goes through.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < deadline) {
    // An open session is not enough proof: it counts only once a key is accepted. Otherwise it is
    // closed and, after 250 ms, made anew. If time runs out, lastError still tells what the latest
    // failing call reported.
    if (openSession() && notify(code, down)) {
      keysStarted = true;
      return true;
    }
    closeSession();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return false;
}

} // namespace orv::testing
