// The Wayland workspace against a sway IPC socket of the test's own: the front application is
// AT-SPI's active one, named with sway's app_id when sway focuses the same process; sway's
// focused window where AT-SPI names none; nothing when neither does.
#include "platform/accessibility/WaylandWorkspace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

// Answers every request with `reply` (a GET_TREE or RUN_COMMAND answer), one per connection.
class FakeSwaySocket {
public:
  explicit FakeSwaySocket(std::string reply) : reply_(std::move(reply)) {
    path_ = (std::filesystem::temp_directory_path() / "fake-sway.sock").string();
    ::unlink(path_.c_str());
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 8);
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeSwaySocket() {
    stopping_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
    ::unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }
  std::atomic<int> commands{0};
  std::string lastPayload;

private:
  void serve() {
    while (!stopping_) {
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0)
        return;
      char head[14];
      if (::recv(client, head, sizeof head, MSG_WAITALL) == sizeof head) {
        uint32_t size = 0, type = 0;
        std::memcpy(&size, head + 6, 4);
        std::memcpy(&type, head + 10, 4);
        std::string payload(size, '\0');
        if (size)
          ::recv(client, payload.data(), size, MSG_WAITALL);
        if (type == 0) {
          ++commands;
          lastPayload = payload;
        }
        const std::string body = type == 0 ? R"([{"success": true}])" : reply_;
        std::string message = "i3-ipc";
        const uint32_t header[2] = {uint32_t(body.size()), type};
        message.append(reinterpret_cast<const char*>(header), sizeof header);
        message += body;
        ::send(client, message.data(), message.size(), MSG_NOSIGNAL);
      }
      ::close(client);
    }
  }
  std::string reply_;
  std::string path_;
  int fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

std::string treeFocusing(int pid, const char* appId) {
  return std::string(R"({"nodes": [{"nodes": [{"focused": false, "pid": 1, "app_id": "other"},)") +
         R"({"focused": true, "pid": )" + std::to_string(pid) + R"(, "app_id": ")" + appId +
         R"(", "name": "Notes"}]}]})";
}

WaylandWorkspace::Options swayOptions(const std::string& socket, std::optional<int> active) {
  WaylandWorkspace::Options options;
  options.activeProcess = [active] { return active; };
  options.swaySocket = socket;
  options.entries = DesktopEntries({}); // no installed applications: names come from the window
  return options;
}

TEST(WaylandWorkspace, TheFrontApplicationComesFromAtspiThenSwayNeverFromX11) {
  const int self = int(::getpid());
  FakeSwaySocket sway(treeFocusing(self, "org.example.Notes"));
  // AT-SPI names this process, and sway focuses it: sway's app_id names it.
  auto front = WaylandWorkspace(swayOptions(sway.path(), self)).frontmostApplication();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->processIdentifier, self);
  EXPECT_EQ(front->localizedName, "org.example.Notes");
  EXPECT_EQ(front->bundleIdentifier, "org.example.Notes");
  // AT-SPI names another process than sway focuses: AT-SPI's, by its process name.
  const int parent = int(::getppid());
  front = WaylandWorkspace(swayOptions(sway.path(), parent)).frontmostApplication();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->processIdentifier, parent);
  EXPECT_NE(front->localizedName, "org.example.Notes");
  // AT-SPI names none: sway's focused window.
  front = WaylandWorkspace(swayOptions(sway.path(), std::nullopt)).frontmostApplication();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->processIdentifier, self);
  // Neither: nothing is in front (XWayland's active window is never asked).
  EXPECT_FALSE(WaylandWorkspace(swayOptions("", std::nullopt)).frontmostApplication());
}

// An AT-SPI look-up held up (an application slow to answer) leaves the front application
// unknown within the bound, and an answer that comes later serves the asks made after it.
TEST(WaylandWorkspace, AnAtspiLookUpThatHangsHoldsNoCaller) {
  std::atomic<bool> answer{false};
  std::atomic<int> lookUps{0};
  auto options = swayOptions("", std::nullopt);
  options.activeProcess = [&]() -> std::optional<int> {
    ++lookUps;
    while (!answer)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return int(::getpid());
  };
  options.activeProcessBound = std::chrono::milliseconds(50);
  WaylandWorkspace workspace(std::move(options));
  EXPECT_FALSE(workspace.frontmostApplication());
  EXPECT_FALSE(workspace.frontmostApplication()); // the same look-up, still running
  EXPECT_EQ(lookUps, 1);
  answer = true;
  std::optional<Workspace::Application> front;
  for (int i = 0; i < 200 && !front; ++i)
    front = workspace.frontmostApplication();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->processIdentifier, int(::getpid()));
}

TEST(WaylandWorkspace, ActivatingAsksSwayToFocusTheProcess) {
  FakeSwaySocket sway(treeFocusing(1, "x"));
  WaylandWorkspace workspace(swayOptions(sway.path(), std::nullopt));
  Workspace::Application app;
  app.processIdentifier = 4242;
  EXPECT_TRUE(workspace.activate(app));
  EXPECT_EQ(sway.commands, 1);
  EXPECT_EQ(sway.lastPayload, "[pid=4242] focus");
  app.processIdentifier = 0;
  EXPECT_FALSE(workspace.activate(app)); // nothing to name it by, and no XWayland
}

TEST(SwayIpcTree, TheFocusedWindowOfATree) {
  auto window = SwayIpc::focusedIn(
      R"({"nodes": [{"floating_nodes": [{"focused": true, "pid": 7, "app_id": null, "name": "xterm",)"
      R"( "window_properties": {"class": "XTerm"}}]}]})");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->processIdentifier, 7);
  EXPECT_FALSE(window->appId);
  EXPECT_EQ(window->windowClass, "XTerm");
  EXPECT_FALSE(SwayIpc::focusedIn(R"({"nodes": [{"focused": false, "pid": 3}]})"));
  EXPECT_FALSE(SwayIpc::focusedIn("not json"));
}

} // namespace
} // namespace orv
