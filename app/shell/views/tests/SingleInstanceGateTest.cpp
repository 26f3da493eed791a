// The instance socket against hostile peers of the same user: silent connections by the
// thousand, churn, and the descriptor limit. A later start is always answered, a real peer's
// line is always heard, and a second instance never starts while the first runs.
#include "app/shell/views/SingleInstanceGate.h"
#include "app/testkit/XvfbSession.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Claim = SingleInstanceGate::Claim;

int connectTo(const fs::path& path) {
  // Zeroing the address and copying one byte less than it holds keeps the path terminated; a
  // longer path is cut rather than written past the end.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A real peer: its line at connect, then the answer (within `waitMs`).
std::string askShow(const fs::path& path, int waitMs = 10000) {
  // This deadline bounds the connecting, tried again every 20 ms while no one listens; once
  // connected, each poll gets `waitMs` afresh.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    int fd = connectTo(path);
    if (fd < 0) {
      std::this_thread::sleep_for(20ms);
      continue;
    }
    ::send(fd, "show\n", 5, MSG_NOSIGNAL);
    std::string answer;
    char buffer[64];
    pollfd p{fd, POLLIN, 0};
    // A stream may deliver the answer in pieces, so it is gathered up to the newline. A timeout, a
    // closed connection or an error returns what came so far, which the callers' comparison with
    // the whole "shown\n" then rejects.
    while (answer.find('\n') == std::string::npos && ::poll(&p, 1, waitMs) == 1) {
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0)
        break;
      answer.append(buffer, size_t(n));
    }
    ::close(fd);
    return answer;
  }
  return "";
}

class SingleInstanceGateTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing::XvfbSession::ensure();
    // A Unix socket's path must fit the short `sun_path`, so the test's name is cut to 12
    // characters, such as "gate-SilentPeersB". Tests whose names begin with the same 12 would
    // share a folder, and each SetUp empties it.
    folder = fs::temp_directory_path() /
             ("gate-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
                            .substr(0, 12));
    fs::remove_all(folder);
    fs::create_directories(folder);
    socket = folder / "instance";
  }
  void TearDown() override { fs::remove_all(folder); }

  // Another start's claim, made on a thread while this one serves.
  Claim laterStart() {
    // The claim needs an answer from the first gate, which this thread serves. Waiting through
    // waitFor, with a poll of the future that takes no time, leaves the thread free to give it; a
    // plain get() here would block both sides.
    auto later = std::async(std::launch::async, [this] {
      SingleInstanceGate gate(socket);
      return gate.claim();
    });
    testing::XvfbSession::waitFor([&] { return later.wait_for(0s) == std::future_status::ready; },
                                  30000);
    return later.get();
  }

  fs::path folder, socket;
};

TEST_F(SingleInstanceGateTest, SilentPeersByTheThousandAreCappedAndLetGoAndALaterStartIsAnswered) {
  SingleInstanceGate gate(socket);
  int shown = 0;
  gate.onShowRequested = [&] { ++shown; };
  ASSERT_EQ(gate.claim(), Claim::claimed);

  std::vector<int> silent;
  std::atomic<bool> opened{false};
  // Connects from a thread of its own so that the gate can accept meanwhile. `silent` belongs to
  // that thread until the join, and `opened` only tells this one when to stop serving.
  std::thread opener([&] {
    for (int i = 0; i < 1000; ++i)
      if (int fd = connectTo(socket); fd >= 0)
        silent.push_back(fd);
    opened = true;
  });
  testing::XvfbSession::waitFor([&] { return opened.load(); }, 60000);
  opener.join();
  EXPECT_GT(silent.size(), 900u);
  EXPECT_LE(gate.waitingPeers(), SingleInstanceGate::maxWaitingPeers);

  // The silent connections are still open on this side, so the later start has to get through
  // beside them.
  EXPECT_EQ(laterStart(), Claim::handedOff);
  EXPECT_EQ(shown, 1);
  // Silent ones are let go after a second or two.
  EXPECT_TRUE(testing::XvfbSession::waitFor([&] { return gate.waitingPeers() == 0; }, 20000))
      << gate.waitingPeers();
  for (int fd : silent)
    ::close(fd);
}

TEST_F(SingleInstanceGateTest, EveryRealPeerIsHeardUnderChurn) {
  SingleInstanceGate gate(socket);
  std::atomic<int> shown{0};
  gate.onShowRequested = [&] { ++shown; };
  ASSERT_EQ(gate.claim(), Claim::claimed);

  std::atomic<bool> stop{false};
  std::vector<std::thread> churn;
  for (int t = 0; t < 4; ++t)
    churn.emplace_back([&] {
      // Each thread keeps at most 200 connections: the 201st closes the oldest, so the gate sees
      // peers come and go while hundreds stay open.
      std::vector<int> held;
      const auto end = std::chrono::steady_clock::now() + 20s;
      // Three ends: the count, the flag set once the real peers are done, and 20 s in case neither
      // comes.
      for (int i = 0; i < 20000 && !stop && std::chrono::steady_clock::now() < end; ++i) {
        if (int fd = connectTo(socket); fd >= 0)
          held.push_back(fd);
        if (held.size() > 200) {
          ::close(held.front());
          held.erase(held.begin());
        }
      }
      for (int fd : held)
        ::close(fd);
    });
  auto real = std::async(std::launch::async, [&] {
    int answered = 0;
    for (int i = 0; i < 40; ++i)
      answered += askShow(socket) == "shown\n";
    return answered;
  });
  testing::XvfbSession::waitFor([&] { return real.wait_for(0s) == std::future_status::ready; },
                                120000);
  stop = true;
  testing::XvfbSession::waitFor([] { return false; }, 50);
  for (auto& t : churn)
    t.join();
  // Both counts must be 40: the first shows that no peer went without its answer, the second that
  // no request was lost or handled twice.
  EXPECT_EQ(real.get(), 40);
  EXPECT_EQ(shown.load(), 40);
}

// Peers in another process hold connections while this one has almost no descriptors left: the
// socket keeps listening, says so once, and a later start (another process) is answered.
TEST_F(SingleInstanceGateTest, KeepsListeningAtTheDescriptorLimit) {
  SingleInstanceGate gate(socket);
  int shown = 0;
  gate.onShowRequested = [&] { ++shown; };
  ASSERT_EQ(gate.claim(), Claim::claimed);
  std::vector<std::string> lines;
  // The sink refers to the local `lines`, so it is taken out again before the test returns.
  Log::setSink([&](const std::string& line) { lines.push_back(line); });

  rlimit before{};
  ::getrlimit(RLIMIT_NOFILE, &before);
  int open = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++open;
  }
  rlimit tight = before;
  // The limit bounds descriptor numbers, not how many are open. With 40 counted, the soft limit is
  // 64 and the highest number to be had is 63, so a few dozen peers use it up. The hard limit
  // stays as it was, which lets the soft one be raised again later.
  tight.rlim_cur = rlim_t(open + 24);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);

  const pid_t peers = ::fork();
  if (peers == 0) {
    // A child inherits the tight limit and would run out itself before it could press the parent;
    // it takes the old one back. It keeps its connections open by never closing them and pausing
    // until it is killed.
    rlimit wide = before;
    ::setrlimit(RLIMIT_NOFILE, &wide);
    for (int i = 0; i < 1000; ++i)
      connectTo(socket);
    ::pause();
    ::_exit(0);
  }
  // Serves for a moment while the peers use up the descriptors, so that the asker comes when they
  // are already scarce.
  testing::XvfbSession::waitFor([] { return false; }, 1500);
  const pid_t asker = ::fork();
  // The child's memory is its own, so its result travels as the exit status; _exit leaves without
  // running the test program's cleanup a second time.
  if (asker == 0) {
    rlimit wide = before;
    ::setrlimit(RLIMIT_NOFILE, &wide);
    ::_exit(askShow(socket, 20000) == "shown\n" ? 0 : 1);
  }
  // If the asker is never reaped, -1 stays here and does not read as a normal exit, so the check
  // below fails.
  int status = -1;
  testing::XvfbSession::waitFor([&] { return ::waitpid(asker, &status, WNOHANG) == asker; }, 60000);
  ::kill(peers, SIGKILL);
  ::waitpid(peers, nullptr, 0);
  ::setrlimit(RLIMIT_NOFILE, &before);
  Log::setSink({});

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(fs::exists(socket));
  size_t said = 0;
  for (const auto& line : lines)
    said += line.find("cannot take a connection") != std::string::npos;
  // One such line is enough; more of them pass too.
  EXPECT_GE(said, 1u);
}

// The first instance's socket is gone (removed by hand): a later start still never becomes a
// second instance while the first holds its lock.
TEST_F(SingleInstanceGateTest, NoSecondInstanceWhileTheFirstRunsEvenWithoutItsSocket) {
  SingleInstanceGate gate(socket);
  ASSERT_EQ(gate.claim(), Claim::claimed);
  fs::remove(socket);
  EXPECT_EQ(laterStart(), Claim::handedOff);
  // A later start that had taken the place would have made the socket again.
  EXPECT_FALSE(fs::exists(socket));
}

TEST_F(SingleInstanceGateTest, AStartAfterTheFirstEndedClaimsItsPlace) {
  {
    // The inner scope ends the first gate before the next one claims; with both alive the claim
    // would be handed off.
    SingleInstanceGate gate(socket);
    ASSERT_EQ(gate.claim(), Claim::claimed);
  }
  SingleInstanceGate next(socket);
  EXPECT_EQ(next.claim(), Claim::claimed);
}

} // namespace
} // namespace orv
