/*
 * Checks how network paths turn into a connected flag and a connection type. The first tests feed
 * NetworkMonitor hand-made paths from a scripted source and run its main executor by hand, so the
 * moment of each update is under control. The next ones call static functions of
 * RtnetlinkPathMonitor on hand-built link data. The last joins both classes over real kernel
 * events in a network namespace: the monitor is made, read and destroyed on one queue, and the
 * test thread sees its state through Watcher.
 */
#include "platform/network/NetworkMonitor.h"
#include "base/ManualClock.h"
#include "base/SerialQueue.h"
#include "platform/network/RtnetlinkPathMonitor.h"
#include "platform/network/ScriptedPathMonitor.h"

#include <gtest/gtest.h>

#include <net/if.h>
#include <net/if_arp.h>
#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace orv;
using Type = NetworkMonitor::ConnectionType;
using IF = NetworkPath::InterfaceType;
using Status = NetworkPath::Status;

// deliver only queues work; the getters change and observers run inside runPending. Before the
// first update the monitor reports connected with an unknown type.
TEST(NetworkMonitor, PublishesOnTheMainExecutorAfterEveryUpdate) {
  ManualClock main;
  auto scripted = std::make_unique<ScriptedPathMonitor>();
  auto* source = scripted.get();
  NetworkMonitor monitor(std::move(scripted), main);
  int notified = 0;
  monitor.observe([&] { ++notified; });

  EXPECT_TRUE(source->isStarted());
  EXPECT_TRUE(monitor.isConnected());
  EXPECT_EQ(monitor.connectionType(), Type::unknown);

  // The flag follows the status and the type follows the interface list, so offline and
  // wiredEthernet can hold together.
  source->deliver({Status::unsatisfied, {IF::wiredEthernet}});
  EXPECT_TRUE(monitor.isConnected()) << "written only on the main executor";
  main.runPending();
  EXPECT_FALSE(monitor.isConnected());
  EXPECT_EQ(monitor.connectionType(), Type::wiredEthernet);
  EXPECT_EQ(notified, 1);

  source->deliver({Status::unsatisfied, {IF::wiredEthernet}});
  main.runPending();
  EXPECT_EQ(notified, 2) << "an update notifies even when nothing changed";

  source->deliver({Status::requiresConnection, {}});
  main.runPending();
  EXPECT_FALSE(monitor.isConnected());
  EXPECT_EQ(monitor.connectionType(), Type::unknown);
}

TEST(NetworkMonitor, UpdateAfterReleaseDoesNothing) {
  ManualClock main;
  auto scripted = std::make_unique<ScriptedPathMonitor>();
  auto* source = scripted.get();
  auto monitor = std::make_unique<NetworkMonitor>(std::move(scripted), main);
  source->deliver({Status::satisfied, {IF::wifi}});
  monitor.reset(); // cancels the source too
  // The delivery queued one task before the release. That task still runs, hence the count of 1,
  // and must not touch the destroyed monitor. The source went with the monitor, so it is not used
  // from here on.
  EXPECT_EQ(main.runPending(), 1);
}

TEST(NetworkMonitor, ConnectionTypeFirstMatchWins) {
  // The first row lists Ethernet before Wi-Fi and still expects wifi, so the rank of the type
  // decides, not its place in the list.
  struct Case {
    std::vector<IF> interfaces;
    Type expected;
  } cases[] = {
      {{IF::wiredEthernet, IF::wifi}, Type::wifi},
      {{IF::cellular, IF::wiredEthernet}, Type::cellular},
      {{IF::other, IF::wiredEthernet}, Type::wiredEthernet},
      {{IF::loopback}, Type::unknown},
      {{IF::other}, Type::unknown},
      {{}, Type::unknown},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NetworkMonitor::connectionTypeOf({Status::satisfied, c.interfaces}), c.expected);
}

TEST(RtnetlinkPathMonitor, ClassifiesLinuxInterfaces) {
  using Link = RtnetlinkPathMonitor::Link;
  // For radio and mbim the two booleans decide: the first gives wifi, the second cellular. veth0,
  // dummy0 and br0 share ARPHRD_ETHER and zero flags with eth0, but carry a kind text and count as
  // other.
  struct Case {
    Link link;
    IF expected;
  } cases[] = {
      {{"lo", ARPHRD_LOOPBACK, IFF_LOOPBACK, "", false, false}, IF::loopback},
      {{"wlan0", ARPHRD_ETHER, 0, "", false, false}, IF::wifi},
      {{"wlp2s0", ARPHRD_ETHER, 0, "", false, false}, IF::wifi},
      {{"radio", ARPHRD_ETHER, 0, "", true, false}, IF::wifi},
      {{"wwan0", ARPHRD_NONE, 0, "", false, false}, IF::cellular},
      {{"mbim", ARPHRD_NONE, 0, "", false, true}, IF::cellular},
      {{"enp3s0", ARPHRD_ETHER, 0, "", false, false}, IF::wiredEthernet},
      {{"eth0", ARPHRD_ETHER, 0, "", false, false}, IF::wiredEthernet},
      {{"veth0", ARPHRD_ETHER, 0, "veth", false, false}, IF::other},
      {{"dummy0", ARPHRD_ETHER, 0, "dummy", false, false}, IF::other},
      {{"br0", ARPHRD_ETHER, 0, "bridge", false, false}, IF::other},
      {{"wg0", ARPHRD_NONE, 0, "wireguard", false, false}, IF::other},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RtnetlinkPathMonitor::classify(c.link), c.expected) << c.link.name;
}

TEST(RtnetlinkPathMonitor, PathNeedsARunningInterfaceWithAnAddressOrDefaultRoute) {
  using State = RtnetlinkPathMonitor::State;
  unsigned upRunning = IFF_UP | IFF_RUNNING;
  // The steps below build on this one state, so their order matters. The address and route sets
  // hold the same interface indexes that key the links.
  State state;
  state.links[1] = {"lo", ARPHRD_LOOPBACK, IFF_LOOPBACK | upRunning, "", false, false};
  state.globalAddress.insert(1);
  // Loopback is up, running and has an address, yet it neither satisfies the path nor appears in
  // its list.
  EXPECT_EQ(RtnetlinkPathMonitor::pathFrom(state), (NetworkPath{Status::unsatisfied, {}}));

  state.links[2] = {"eth0", ARPHRD_ETHER, upRunning, "", false, false};
  EXPECT_EQ(RtnetlinkPathMonitor::pathFrom(state),
            (NetworkPath{Status::unsatisfied, {IF::wiredEthernet}}));

  // The default route is enough by itself: index 2 has no address here.
  state.defaultRoute.insert(2);
  EXPECT_EQ(RtnetlinkPathMonitor::pathFrom(state),
            (NetworkPath{Status::satisfied, {IF::wiredEthernet}}));

  state.links[3] = {"wlan0", ARPHRD_ETHER, upRunning, "", false, false};
  state.globalAddress.insert(3);
  auto both = RtnetlinkPathMonitor::pathFrom(state);
  EXPECT_EQ(both.status, Status::satisfied);
  EXPECT_EQ(NetworkMonitor::connectionTypeOf(both), Type::wifi);

  // The addresses and the route stay in the state, so the flags alone empty the path: eth0 loses
  // IFF_RUNNING, wlan0 loses both bits.
  state.links[2].flags = IFF_UP; // no carrier
  state.links[3].flags = 0;      // down
  EXPECT_EQ(RtnetlinkPathMonitor::pathFrom(state), (NetworkPath{Status::unsatisfied, {}}));
}

namespace {
// Observes a monitor from a real main queue and waits, bounded, for a published state.
struct Watcher {
  // Guards the fields below, written on the queue and read by the test thread.
  std::mutex mutex;
  std::condition_variable changed;
  // Starts out like the monitor itself, so a wait for offline cannot succeed before an update
  // arrives.
  bool connected = true;
  Type type = Type::unknown;
  int updates = 0;

  // minUpdates counts from the start of the test, not from this call. The condition is checked
  // before sleeping, so a state published earlier passes at once; 10 seconds without a match give
  // false.
  bool waitFor(bool wantConnected, Type wantType, int minUpdates) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] {
      return updates >= minUpdates && connected == wantConnected && type == wantType;
    });
  }
};

int run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}
} // namespace

// A veth pair inside a network namespace of the test's own: the monitor sees it come up with an
// address and go down again.
TEST(RtnetlinkPathMonitor, SeesAVethPairInItsOwnNamespace) {
  std::string ns = "orv-netmon-" + std::to_string(::getpid());
  if (run("ip netns add " + ns) != 0)
    GTEST_SKIP() << "cannot make a network namespace here (ip netns add failed: needs root or "
                    "CAP_SYS_ADMIN)";
  // Declared before the queue and the monitor, so the namespace is deleted after they are gone,
  // also when an ASSERT returns early.
  struct Cleanup {
    std::string ns;
    ~Cleanup() { run("ip netns del " + ns); }
  } cleanup{ns};

  int original = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  int inside = ::open(("/run/netns/" + ns).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(original, 0);
  ASSERT_GE(inside, 0);

  SerialQueue main("main");
  Watcher w;
  std::unique_ptr<NetworkMonitor> monitor;
  bool made = false;
  // Made on the main queue, observed before its first update can run there; its sockets belong
  // to the namespace of the thread that starts it.
  main.post([&] {
    if (::setns(inside, CLONE_NEWNET) != 0)
      return;
    monitor = std::make_unique<NetworkMonitor>(std::make_unique<RtnetlinkPathMonitor>(), main);
    // Sockets keep the namespace they were opened in, so the thread can go back while the monitor
    // goes on watching the new one. The flag is true only if both switches worked.
    made = ::setns(original, CLONE_NEWNET) == 0;
    monitor->observe([&] {
      std::lock_guard lock(w.mutex);
      w.connected = monitor->isConnected();
      w.type = monitor->connectionType();
      ++w.updates;
      w.changed.notify_all();
    });
  });
  main.sync();
  ::close(inside);
  ::close(original);
  ASSERT_TRUE(made);

  EXPECT_TRUE(w.waitFor(false, Type::unknown, 1)) << "the empty namespace is offline";

  std::string ip = "ip -n " + ns + " ";
  ASSERT_EQ(run(ip + "link add orvv0 type veth peer name orvv1"), 0);
  ASSERT_EQ(run(ip + "addr add 10.231.0.1/24 dev orvv0"), 0);
  // A veth end has carrier only while both ends are up, so orvv0 starts running with the second of
  // these two commands.
  ASSERT_EQ(run(ip + "link set orvv1 up"), 0);
  ASSERT_EQ(run(ip + "link set orvv0 up"), 0);
  // A veth counts as other, which is why connected comes with an unknown type.
  EXPECT_TRUE(w.waitFor(true, Type::unknown, 2)) << "veth up with an address is usable";

  ASSERT_EQ(run(ip + "link set orvv0 down"), 0);
  ASSERT_EQ(run(ip + "link set orvv1 down"), 0);
  EXPECT_TRUE(w.waitFor(false, Type::unknown, 3)) << "veth down is offline again";

  // Destroyed on the queue its observer runs on, so no observer call can be under way; sync then
  // waits until it is done.
  main.post([&] { monitor.reset(); });
  main.sync();
}
