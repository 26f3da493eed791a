// The Wayland workspace against a sway IPC socket of the test's own: the front application is
// AT-SPI's active one, named with sway's app_id when sway focuses the same process; sway's
// focused window where AT-SPI names none; nothing when neither does.
#include "platform/accessibility/WaylandWorkspace.h"
#include "platform/workspace/testing/FakeSwaySocket.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

// sway answering each request: GET_TREE with `tree`, RUN_COMMAND with success (counted).
class SwayAnswering {
public:
  explicit SwayAnswering(std::string tree) : sway_(folder_.path() / "sway.sock") {
    sway_.answerRequests([this, tree = std::move(tree)](uint32_t type, const std::string& payload) {
      if (type != 0)
        return tree;
      std::lock_guard lock(mutex_);
      ++commands_;
      lastPayload_ = payload;
      return std::string(R"([{"success": true}])");
    });
  }
  std::string path() const { return sway_.path().string(); }
  int commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
  }
  std::string lastPayload() const {
    std::lock_guard lock(mutex_);
    return lastPayload_;
  }

private:
  test::TempFolder folder_;
  testing::FakeSwaySocket sway_;
  mutable std::mutex mutex_;
  int commands_ = 0;
  std::string lastPayload_;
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
  SwayAnswering sway(treeFocusing(self, "org.example.Notes"));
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
  SwayAnswering sway(treeFocusing(1, "x"));
  WaylandWorkspace workspace(swayOptions(sway.path(), std::nullopt));
  Workspace::Application app;
  app.processIdentifier = 4242;
  EXPECT_TRUE(workspace.activate(app));
  EXPECT_EQ(sway.commands(), 1);
  EXPECT_EQ(sway.lastPayload(), "[pid=4242] focus");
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
  // A tree whose parse would cost more than any real one is not parsed.
  std::string costly = R"({"nodes": [)";
  for (size_t i = 0; i < SwayIpc::maxReplyTreeCost / 90; ++i)
    costly += "[],";
  costly += R"({"focused": true, "pid": 7}]})";
  EXPECT_LT(costly.size(), SwayIpc::maxReplyBytes);
  EXPECT_FALSE(SwayIpc::focusedIn(costly));
}

// The focused output of sway's GET_OUTPUTS, in the layout's pixels (a scaled output is smaller
// there); a reply without one, or with a rectangle that is not one, names none.
TEST(SwayIpcOutputs, TheFocusedOutputAndItsPlaceInTheLayout) {
  auto output = SwayIpc::focusedOutputIn(
      R"([{"name": "HEADLESS-1", "focused": false, "rect": {"x": 0, "y": 0, "width": 1280,)"
      R"( "height": 720}}, {"name": "HEADLESS-2", "focused": true, "scale": 2.0,)"
      R"( "rect": {"x": 1280, "y": 0, "width": 640, "height": 360}}])");
  ASSERT_TRUE(output);
  EXPECT_EQ(output->name, "HEADLESS-2");
  EXPECT_EQ((std::vector<int>{output->x, output->y, output->width, output->height}),
            (std::vector<int>{1280, 0, 640, 360}));
  for (const char* none : {R"([{"name": "A", "focused": false, "rect": {"x": 0, "y": 0,)"
                           R"( "width": 10, "height": 10}}])",
                           R"([{"name": "A", "focused": true, "rect": {"x": 0, "y": 0}}])",
                           R"([{"name": "A", "focused": true, "rect": {"x": 0, "y": 0,)"
                           R"( "width": 0, "height": 10}}])",
                           R"({"focused": true})", "not json"})
    EXPECT_FALSE(SwayIpc::focusedOutputIn(none)) << none;
}

} // namespace
} // namespace orv
