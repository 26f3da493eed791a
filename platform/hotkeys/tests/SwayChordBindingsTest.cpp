#include "platform/hotkeys/SwayChordBindings.h"

#include "base/ManualClock.h"
#include "platform/hotkeys/ChordKeyMonitor.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv {
namespace {

using namespace std::chrono_literals;

TEST(SwayChordBindings, OnlyOrvindlesNopBindingsArePressesAndReleases) {
  struct Case {
    const char* command;
    bool taken;
    KeyChordRequest::Action action;
    KeyChord chord;
  };
  using A = KeyChordRequest::Action;
  const Case cases[] = {
      {"nop orvindle press dictation", true, A::press, KeyChord::dictation},
      {"nop orvindle release meeting", true, A::release, KeyChord::meeting},
      {"nop  orvindle\tpress undo", true, A::press, KeyChord::undo},
      {"nop orvindle hands-free", false, A::press, KeyChord::dictation},
      {"nop orvindle press", false, A::press, KeyChord::dictation},
      {"nop orvindle press dictation now", false, A::press, KeyChord::dictation},
      {"nop other press dictation", false, A::press, KeyChord::dictation},
      {"exec orvindle press dictation", false, A::press, KeyChord::dictation},
      {"nop orvindle push dictation", false, A::press, KeyChord::dictation},
      {"workspace 2", false, A::press, KeyChord::dictation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto request = SwayChordBindings::requestIn(c.command, 42);
    ASSERT_EQ(request.has_value(), c.taken);
    if (!request)
      continue;
    EXPECT_EQ(request->action, c.action);
    EXPECT_EQ(request->chord, c.chord);
    EXPECT_EQ(request->monotonicNs, 42);
  }
}

// A stand-in for sway's IPC socket: takes one subscription and sends the binding events given.
class FakeSwaySocket {
public:
  explicit FakeSwaySocket(std::filesystem::path path) : path_(std::move(path)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listenFd_, 4), 0);
  }
  ~FakeSwaySocket() {
    if (peer_ >= 0)
      ::close(peer_);
    ::close(listenFd_);
  }
  // Waits for the subscription and answers it.
  std::string acceptSubscription() {
    peer_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    char head[14];
    if (peer_ < 0 || ::recv(peer_, head, sizeof head, MSG_WAITALL) != ssize_t(sizeof head))
      return {};
    uint32_t size = 0;
    std::memcpy(&size, head + 6, 4);
    std::string payload(size, '\0');
    ::recv(peer_, payload.data(), size, MSG_WAITALL);
    EXPECT_TRUE(send(2, R"({"success": true})"));
    return payload;
  }
  // Whether the event could be sent.
  bool binding(const std::string& command) {
    return send(0x80000005, R"({"change": "run", "binding": {"command": ")" + command +
                                R"(", "event_state_mask": ["Ctrl"], "symbol": "m"}})");
  }

private:
  bool send(uint32_t type, const std::string& payload) {
    std::string message = "i3-ipc";
    const uint32_t header[2] = {uint32_t(payload.size()), type};
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message += payload;
    return ::send(peer_, message.data(), message.size(), MSG_NOSIGNAL) == ssize_t(message.size());
  }
  std::filesystem::path path_;
  int listenFd_ = -1;
  int peer_ = -1;
};

// sway's events of a hand's keys reach the chord monitor; M with the other Ctrl is no chord.
TEST(SwayChordBindings, BindingEventsOfAHandReachTheChordMonitor) {
  test::TempFolder folder;
  FakeSwaySocket sway(folder.path() / "sway.sock");
  ManualClock main;
  ChordKeyMonitor monitor(main, {});
  std::vector<std::string> log;
  KeyMonitor::Handlers handlers;
  handlers.onFlagsChanged = [&](const KeyEvent& e) {
    log.push_back("flags " + std::to_string(e.flags));
  };
  handlers.onKeyDown = [&](const KeyEvent& e) {
    log.push_back("down " + std::to_string(e.keyCode));
  };
  handlers.onKeyUp = [&](const KeyEvent& e) { log.push_back("up " + std::to_string(e.keyCode)); };
  monitor.start(std::move(handlers));
  SwayChordBindings bindings(monitor, (folder.path() / "sway.sock").string());
  bindings.start();
  EXPECT_EQ(sway.acceptSubscription(), R"(["binding"])");

  auto until = [&](size_t count) {
    for (int i = 0; i < 5000 && log.size() < count; ++i) {
      main.runPending();
      if (log.size() < count)
        std::this_thread::sleep_for(2ms);
    }
    return std::exchange(log, {});
  };
  const std::string fn = std::to_string(ModifierFlag::fn), none = "0",
                    m = std::to_string(KeyCode::m);
  // Left Ctrl+M fires the meeting binding too, with no press of the key before it; then Right
  // Ctrl, M down and up: sway reports no release of the key after M.
  for (const char* command : {"nop orvindle press meeting", "nop orvindle release meeting",
                              "workspace 2", "nop orvindle press dictation",
                              "nop orvindle press meeting", "nop orvindle release meeting"})
    EXPECT_TRUE(sway.binding(command));
  EXPECT_EQ(until(4),
            (std::vector<std::string>{"flags " + fn, "down " + m, "up " + m, "flags " + none}));
  bindings.stop();
  sway.binding("nop orvindle press dictation"); // heard by nobody
  main.runPending();
  EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace orv
