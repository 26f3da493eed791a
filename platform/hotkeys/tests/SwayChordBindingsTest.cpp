#include "platform/hotkeys/SwayChordBindings.h"

#include "base/Log.h"
#include "base/ManualClock.h"
#include "platform/hotkeys/ChordKeyMonitor.h"
#include "platform/workspace/SwayIpc.h"
#include "platform/workspace/testing/FakeSwaySocket.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orv {
namespace {

using namespace std::chrono_literals;
using testing::FakeSwaySocket;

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

// sway's events of a hand's keys reach the chord monitor; M with the other Ctrl is no chord.
TEST(SwayChordBindings, BindingEventsOfAHandReachTheChordMonitor) {
  test::TempFolder folder;
  FakeSwaySocket sway(folder.path() / "sway.sock");
  ASSERT_TRUE(sway.listen());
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
  EXPECT_EQ(sway.acceptSubscription(60s), R"(["binding"])");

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

// The key's listener against a fake sway: the chord monitor's events as lines, the wait before
// connecting again on a clock of the test's own.
class SwayListener {
public:
  SwayListener() : sway(folder.path() / "sway.sock"), monitor(main, {}) {
    KeyMonitor::Handlers handlers;
    handlers.onFlagsChanged = [this](const KeyEvent& e) {
      events.push_back("flags " + std::to_string(e.flags));
    };
    monitor.start(std::move(handlers));
    bindings.start();
  }
  ~SwayListener() {
    bindings.stop();
    monitor.stop();
  }

  // Moves the retry clock on in steps until the listener connects again and subscribes; how far
  // it had to move (nothing when it never came).
  std::optional<Duration> reconnects() {
    Duration moved{};
    for (int i = 0; i < 2000; ++i) {
      if (sway.acceptSubscription(10ms))
        return moved;
      retryClock.advance(50ms);
      moved += 50ms;
    }
    return std::nullopt;
  }
  // The chord monitor's events once `count` came (or a generous while passed).
  std::vector<std::string> events_(size_t count) {
    for (int i = 0; i < 15000 && events.size() < count; ++i) {
      main.runPending();
      if (events.size() < count)
        std::this_thread::sleep_for(2ms);
    }
    return std::exchange(events, {});
  }
  // A hand's press and release of the key reach the monitor as its modifier down and up.
  bool keyWorks() {
    return sway.binding("nop orvindle press dictation") &&
           sway.binding("nop orvindle release dictation") &&
           events_(2) ==
               std::vector<std::string>{"flags " + std::to_string(ModifierFlag::fn), "flags 0"};
  }

  test::TempFolder folder;
  FakeSwaySocket sway;
  ManualClock main, retryClock;
  ChordKeyMonitor monitor;
  std::vector<std::string> events;
  SwayChordBindings bindings{monitor, sway.path().string(), retryClock};
};

long peakRssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stol(line.substr(6));
  return -1;
}

// What a peer in sway's place may send: nothing of it costs more than a bounded read and parse,
// and the key works after it, on the same connection when the stream is still whole, else on
// the next one.
TEST(SwayChordBindings, NoEventCostsMoreThanABoundedParseAndTheKeyWorksAfterIt) {
  struct Case {
    const char* what;
    std::function<void(FakeSwaySocket&)> send;
    bool reconnects;
  };
  const std::string header60MiB = FakeSwaySocket::frame(FakeSwaySocket::bindingEventType, "")
                                      .replace(6, 4, "\0\0\xc0\x03", 4); // 60 MiB
  const std::string brackets(64 * 1024, '[');
  const Case cases[] = {
      {"an event of 60 MiB of [",
       [&](FakeSwaySocket& sway) {
         // Sent as it goes, so that only the listener could hold it whole.
         sway.sendRaw(header60MiB);
         sway.sendRaw(brackets, 960);
       },
       true},
      {"a frame of the wrong magic",
       [](FakeSwaySocket& sway) {
         std::string frame = FakeSwaySocket::frame(FakeSwaySocket::bindingEventType, "{}");
         frame[0] = 'j';
         sway.sendRaw(frame);
       },
       true},
      {"a length just over 1 MiB",
       [](FakeSwaySocket& sway) {
         sway.send(FakeSwaySocket::bindingEventType, std::string(SwayIpc::maxEventBytes + 1, ' '));
       },
       true},
      {"1 MiB of [, within the size but far too costly a tree",
       [&](FakeSwaySocket& sway) {
         sway.send(FakeSwaySocket::bindingEventType, std::string(SwayIpc::maxEventBytes, '['));
       },
       false},
      {"an event that is no JSON",
       [](FakeSwaySocket& sway) {
         sway.send(FakeSwaySocket::bindingEventType, R"({"binding": {"command": "nop orv)");
       },
       false},
      {"a binding with no command",
       [](FakeSwaySocket& sway) {
         sway.send(FakeSwaySocket::bindingEventType, R"({"change": "run", "binding": 7})");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SwayListener listener;
    ASSERT_TRUE(listener.sway.acceptSubscription(60s));
    ASSERT_TRUE(listener.keyWorks());
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak from here on
    const long before = peakRssKb();
    c.send(listener.sway);
    if (c.reconnects) {
      EXPECT_TRUE(listener.sway.peerHungUp(60s));
      ASSERT_TRUE(listener.reconnects());
    }
    EXPECT_TRUE(listener.keyWorks());
    // The listener held at most a MiB of text and a few of its tree.
    EXPECT_LT(peakRssKb() - before, 32 * 1024) << "from " << before << " kB";
  }
}

// The socket ends (sway reloads, restarts) and comes back: the key works again, after a wait
// that grows while tries fail and starts small again once events came; a key held down when the
// connection ended is let go, so that the next press counts.
TEST(SwayChordBindings, TheKeyComesBackWithItsSocket) {
  std::vector<std::string> logged;
  std::mutex logMutex;
  Log::setSink([&](const std::string& line) {
    std::lock_guard lock(logMutex);
    logged.push_back(line);
  });
  struct SinkBack {
    ~SinkBack() { Log::setSink({}); }
  } sinkBack;
  SwayListener listener;
  ASSERT_TRUE(listener.sway.acceptSubscription(60s));
  ASSERT_TRUE(listener.sway.binding("nop orvindle press dictation"));
  ASSERT_EQ(listener.events_(1),
            std::vector<std::string>{"flags " + std::to_string(ModifierFlag::fn)});

  listener.sway.close(); // sway gone, its socket with it
  listener.sway.dropPeer();
  EXPECT_EQ(listener.events_(1), std::vector<std::string>{"flags 0"});
  const std::string unanswered = "[Hotkey] sway's IPC socket does not answer: its \"nop orvindle\" "
                                 "bindings reach Orvindle once it does";
  auto told = [&] {
    std::lock_guard lock(logMutex);
    return std::count(logged.begin(), logged.end(), unanswered);
  };
  for (int i = 0; i < 6000 && told() == 0; ++i) {
    listener.retryClock.advance(50ms);
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_EQ(told(), 1);
  // More tries while it is gone, said no more.
  for (int i = 0; i < 6; ++i) {
    listener.retryClock.advance(SwayChordBindings::longestRetryDelay);
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(listener.sway.listen());
  ASSERT_TRUE(listener.reconnects());
  EXPECT_TRUE(listener.keyWorks());
  EXPECT_EQ(told(), 1);

  // Connections that end before any event wait longer each time.
  listener.sway.dropPeer();
  const auto first = listener.reconnects();
  ASSERT_TRUE(first);
  EXPECT_GE(*first, SwayChordBindings::firstRetryDelay);
  listener.sway.dropPeer();
  const auto second = listener.reconnects();
  ASSERT_TRUE(second);
  EXPECT_GE(*second, 2 * SwayChordBindings::firstRetryDelay);
  EXPECT_TRUE(listener.keyWorks());
}

} // namespace
} // namespace orv
