/*
 * Tests the service sockets from the parts up: framing over a socket pair, the peer check and the
 * socket folder, then listeners with clients in this process or in child programs. The round-trip
 * tests need a build that admits test programs as peers and are skipped in others. Some tests
 * change limits or environment variables of the whole process and put them back at their end, so
 * they must not run beside others in one process. The task-limit test runs this executable again
 * as a child, with a filter that picks one test.
 */
#include "IpcTestSupport.h"

#include "base/Crypto.h"
#include "base/SerialQueue.h"
#include "platform/ipc/IpcClient.h"
#include "platform/ipc/IpcError.h"
#include "platform/ipc/IpcFrame.h"
#include "platform/ipc/IpcListener.h"
#include "platform/ipc/IpcSocketFolder.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <chrono>
#include <future>
#include <thread>

using namespace orv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const fs::path peerProgram = ORV_IPC_TEST_PEER;

std::string selfExecutable() {
  return fs::read_symlink("/proc/self/exe");
}

// Gives the exit code, 127 when the program could not be executed, or -1 when a signal ended it.
// The arguments are taken by value because execv() wants writable strings.
int runAndWait(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  // The argument array is complete before the fork: this process may have other threads, so the
  // child should do no more than async-signal-safe calls such as execv() and _exit().
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(IpcFrame, LengthPrefixAndCap) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  UniqueFd a(pair[0]), b(pair[1]);
  ASSERT_TRUE(IpcFrame::write(a.get(), {{"call", 1}, {"reply", "é"}}));
  char header[4];
  // Peeked, so the read below still finds the whole frame.
  ASSERT_EQ(::recv(b.get(), header, 4, MSG_PEEK), 4);
  // The length counts bytes, not characters: {"call":1,"reply":"é"} is 23 bytes with é as two, so
  // the header is 0, 0, 0, 23.
  std::string body = nlohmann::json{{"call", 1}, {"reply", "é"}}.dump();
  EXPECT_EQ(std::string(header, 4), (std::string{0, 0, 0, char(body.size())}));
  auto read = IpcFrame::read(b.get());
  ASSERT_EQ(read.status, IpcFrame::Status::frame);
  EXPECT_EQ(read.body["reply"], "é");

  // A length over 16 MiB is refused before any body is read.
  const uint32_t over = IpcFrame::maxBytes + 1;
  // 16,777,217 is 0x01000001, so the header bytes are 1, 0, 0, 1.
  char big[4] = {char(over >> 24), char(over >> 16), char(over >> 8), char(over)};
  ::send(a.get(), big, 4, 0);
  // No body follows the header, so after the refusal the stream is again at the start of a frame,
  // ready for the next case.
  EXPECT_EQ(IpcFrame::read(b.get()).status, IpcFrame::Status::tooLarge);
  // The quotes count as well: 16,777,216 letters make 16,777,218 bytes of JSON. Nothing is sent,
  // which keeps the stream in step.
  EXPECT_FALSE(IpcFrame::write(a.get(), std::string(IpcFrame::maxBytes, 'x')));

  const char notJson[] = {0, 0, 0, 3, 'a', 'b', 'c'};
  ::send(a.get(), notJson, sizeof notJson, 0);
  EXPECT_EQ(IpcFrame::read(b.get()).status, IpcFrame::Status::malformed);
  // An end of the stream between two frames reads as closed.
  a.reset();
  EXPECT_EQ(IpcFrame::read(b.get()).status, IpcFrame::Status::closed);
}

// What the process has taken from the allocator, heap and mapped blocks together.
size_t allocatedBytes() {
  // uordblks counts the heap blocks in use, hblkhd the blocks mapped on their own, as large
  // buffers are.
  struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Announces 16 MiB, sends one byte of it and measures what the waiting reader holds. A buffer of
// the announced size would take 16 MiB; one that grows in 64 KiB steps stays well under the 1 MiB
// allowed.
TEST(IpcFrame, ABodyThatDoesNotArriveCostsNoMemoryForItsAnnouncedLength) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  UniqueFd a(pair[0]), b(pair[1]);
  const uint32_t announced = IpcFrame::maxBytes; // allowed, and never sent
  char start[5] = {char(announced >> 24), char(announced >> 16), char(announced >> 8),
                   char(announced), '{'};
  ::send(a.get(), start, sizeof start, 0);
  size_t before = allocatedBytes();
  auto reading = std::async(std::launch::async, [&] { return IpcFrame::read(b.get()); });
  // Once the reader has taken the bytes sent, it waits for the rest with what it holds.
  int unread = 1;
  // The reader enlarges its buffer before it takes the first body byte, so once the socket is
  // empty the growth to be measured has happened.
  while (unread > 0 && reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
    ::ioctl(b.get(), FIONREAD, &unread);
  // Capped at zero, since the unsigned difference would wrap if less were allocated now than
  // before.
  size_t held = allocatedBytes() - std::min(before, allocatedBytes());
  // Closing the sending end wakes the reader; without it get() would wait forever.
  a.reset();
  EXPECT_EQ(reading.get().status, IpcFrame::Status::closed);
  EXPECT_LT(held, size_t(1024 * 1024)) << "for " << announced << " bytes announced";
}

// Peers made by hand cover the user, the path and a deleted file. Then a real one is asked for:
// both ends of the pair belong to this process, so the kernel must name us.
TEST(IpcPeerCheck, OurUserAndAnAdmittedExecutable) {
  IpcPeerCheck check({"/usr/bin/true"});
  EXPECT_TRUE(check.admits({1, ::getuid(), "/usr/bin/true"}));
  EXPECT_FALSE(check.admits({1, ::getuid() + 1, "/usr/bin/true"}));
  EXPECT_FALSE(check.admits({1, ::getuid(), "/usr/bin/false"}));
  EXPECT_FALSE(check.admits({1, ::getuid(), "/usr/bin/true (deleted)"}));
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  UniqueFd a(pair[0]), b(pair[1]);
  auto me = IpcPeer::of(a.get());
  ASSERT_TRUE(me);
  EXPECT_EQ(me->pid, ::getpid());
  EXPECT_EQ(me->executable, selfExecutable());
}

// A folder of ours with too wide a mode is put right, while a link in its place is refused even
// when it leads to a folder of ours.
TEST(IpcSocketFolder, PrivateAndOurs) {
  test::PrivateRuntimeDir runtime;
  fs::path folder = IpcSocketFolder::ensure();
  EXPECT_EQ(folder, runtime.path / "orvindle");
  fs::permissions(folder, fs::perms(0755));
  IpcSocketFolder::ensure();
  struct stat st {};
  ::stat(folder.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  fs::remove(folder);
  fs::create_directory(runtime.path / "elsewhere");
  fs::create_directory_symlink(runtime.path / "elsewhere", folder);
  try {
    IpcSocketFolder::ensure();
    FAIL() << "a link was accepted";
  } catch (const IpcError& e) {
    EXPECT_EQ(e.kind, IpcError::Kind::folderNotPrivate);
  }
  // A client refuses to use it too.
  auto connected =
      IpcClient::connect({"svc", peerProgram, IpcPeerCheck({})}, [] { return false; }, {});
  EXPECT_EQ(connected.failure, IpcClient::Failure::socketFailed);
}

// Here the test program itself is usually the listener, the client or both. The tests pass an
// empty admitted list, so admission rests on the build tree alone, and without such a build they
// could not connect.
class IpcRoundTrip : public ::testing::Test {
protected:
  void SetUp() override {
    if (!IpcPeerCheck::admitsTestPeers())
      GTEST_SKIP() << "test programs are admitted as peers only in builds configured with "
                      "-DORV_IPC_TEST_PEERS=ON (scripts/test.sh)";
  }
  test::PrivateRuntimeDir runtime;
};

// Takes one listener through its life: two calls, a second listener turned away, then a stop that
// the client hears of and that removes the socket.
TEST_F(IpcRoundTrip, CallsAndRepliesOverAListener) {
  std::atomic<int> calls{0};
  IpcListener listener(
      "com.orvindle.test.Echo", IpcPeerCheck({}),
      [&](const std::string& method, const nlohmann::json& args, IpcListener::Respond respond) {
        ++calls;
        respond({{"method", method}, {"args", args}});
        respond({{"second", true}}); // only the first counts
      });
  struct stat st {};
  ::stat(listener.socketPath().c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::promise<void> invalidated;
  // The named executable does not exist, so this can succeed only by reaching the listener already
  // running.
  auto connected = IpcClient::connect(
      {"com.orvindle.test.Echo", "/nonexistent", IpcPeerCheck({})}, [] { return true; },
      [&] { invalidated.set_value(); });
  ASSERT_TRUE(connected.client) << "the test executable is the listener here";
  std::promise<nlohmann::json> first, second;
  connected.client->call("one", {{"n", 1}}, [&](const auto& r) { first.set_value(r); });
  connected.client->call("two", {{"n", 2}}, [&](const auto& r) { second.set_value(r); });
  EXPECT_EQ(first.get_future().get()["method"], "one");
  EXPECT_EQ(second.get_future().get()["args"]["n"], 2);
  // The handler counts before it answers, so with both replies in hand the count is already 2.
  EXPECT_EQ(calls, 2);
  // This holds within one process too: a flock() lock belongs to the opened file, so opening the
  // lock file again conflicts with the first listener's lock.
  EXPECT_THROW(IpcListener("com.orvindle.test.Echo", IpcPeerCheck({}), IpcListener::Handler()),
               IpcError)
      << "a second listener on a live socket";
  listener.stop();
  EXPECT_EQ(invalidated.get_future().wait_for(5s), std::future_status::ready);
  EXPECT_FALSE(fs::exists(listener.socketPath()));
}

// Two calls stay unanswered while a third is served, then their connection is dropped. The count
// goes 2, 1, 0: a late answer ends one call though nobody is there to hear it, and dropping its
// reply function ends the other.
TEST_F(IpcRoundTrip, CallsAnsweredLaterKeepTheServiceUpUntilIdle) {
  std::mutex held;
  std::vector<IpcListener::Respond> later;
  IpcListener listener(
      "com.orvindle.test.Later", IpcPeerCheck({}),
      [&](const std::string& method, const nlohmann::json&, IpcListener::Respond respond) {
        if (method == "now")
          return respond({{"answered", "now"}});
        std::lock_guard lock(held);
        later.push_back(std::move(respond));
      });
  auto connected = IpcClient::connect({"com.orvindle.test.Later", "/nonexistent", IpcPeerCheck({})},
                                      [] { return true; }, {});
  ASSERT_TRUE(connected.client);
  // Calls answered later do not hold up the next one on the same connection.
  std::promise<nlohmann::json> now;
  connected.client->call("later", {}, [](const auto&) {});
  connected.client->call("later", {}, [](const auto&) {});
  connected.client->call("now", {}, [&](const auto& r) { now.set_value(r); });
  EXPECT_EQ(now.get_future().get()["answered"], "now");
  // Exact, because one reader thread takes the frames in order and a call leaves the count before
  // its reply is sent.
  EXPECT_EQ(listener.pendingCalls(), 2u);
  connected.client->invalidate();

  // The connection is gone but its calls are pending: no idle end until they are answered, or
  // their answer is dropped.
  auto idle = std::async(std::launch::async, [&] { listener.runUntilIdle(200ms); });
  {
    std::lock_guard lock(held);
    later.front()({{"answered", "late"}});
    later.front()({{"answered", "twice"}}); // counted once
  }
  EXPECT_EQ(listener.pendingCalls(), 1u);
  // Three times the idle span passes with one call pending, and the wait must still be going on.
  EXPECT_EQ(idle.wait_for(600ms), std::future_status::timeout);
  {
    std::lock_guard lock(held);
    // Destroys both reply functions; the one answered before does not change the count again.
    later.clear();
  }
  EXPECT_EQ(listener.pendingCalls(), 0u);
  EXPECT_EQ(idle.wait_for(5s), std::future_status::ready);
}

// Covers three outcomes of starting a service: started and used, started but refused for where its
// file lies, and no file to start.
TEST_F(IpcRoundTrip, StartsTheServiceOnDemandAndRefusesAnotherExecutable) {
  ::setenv("ORV_IPC_TEST_SERVICE", "com.orvindle.test.Started", 1);
  IpcClient::Service service{"com.orvindle.test.Started", peerProgram, IpcPeerCheck({})};
  // One deadline serves both starts below, ten seconds together and not each.
  auto deadline = std::chrono::steady_clock::now() + 10s;
  auto connected =
      IpcClient::connect(service, [&] { return std::chrono::steady_clock::now() > deadline; }, {});
  ASSERT_TRUE(connected.client);
  // The kernel reports a resolved path, so the expected one is resolved too.
  EXPECT_EQ(connected.client->peer().executable, fs::canonical(peerProgram));
  connected.client->invalidate();

  // The same program copied outside the build tree is not an admitted service.
  fs::path copy = runtime.path / "impostor";
  // The copy has the same content, so a refusal can only come from its path.
  fs::copy_file(peerProgram, copy);
  ::setenv("ORV_IPC_TEST_SERVICE", "com.orvindle.test.Impostor", 1);
  auto refused =
      IpcClient::connect({"com.orvindle.test.Impostor", copy, IpcPeerCheck({})},
                         [&] { return std::chrono::steady_clock::now() > deadline; }, {});
  EXPECT_EQ(refused.failure, IpcClient::Failure::refusedPeer);
  ::unsetenv("ORV_IPC_TEST_SERVICE");

  auto missing =
      IpcClient::connect({"com.orvindle.test.Missing", runtime.path / "none", IpcPeerCheck({})},
                         [] { return false; }, {});
  EXPECT_EQ(missing.failure, IpcClient::Failure::missingExecutable);
}

// A raw connection to a listener's socket; -1 when it cannot connect.
int rawConnect(const fs::path& socketPath) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Leaves the last byte alone; the zeroed struct makes it the terminator.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  // The caller owns the descriptor from here and must close it.
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    return fd;
  if (fd >= 0)
    ::close(fd);
  return -1;
}

bool readableWithin(int fd, std::chrono::milliseconds limit) {
  pollfd p{fd, POLLIN, 0};
  // An end of the stream makes the socket readable as well, so true does not yet mean a reply: the
  // read that follows tells the two apart.
  return ::poll(&p, 1, int(limit.count())) == 1;
}

// The handler keeps a reference to the counter, so the counter must be declared before the
// listener and outlive it.
IpcListener::Handler echo(std::atomic<int>& calls) {
  return [&calls](const std::string& method, const nlohmann::json& args,
                  IpcListener::Respond respond) {
    ++calls;
    respond({{"method", method}, {"args", args}});
  };
}

// Arrays nested 100,000 deep must end their own connection before the handler runs, while the same
// listener goes on to serve a second caller with modest nesting.
TEST_F(IpcRoundTrip, AFrameNestedTooDeeplyEndsOnlyItsConnection) {
  std::atomic<int> calls{0};
  IpcListener listener("com.orvindle.test.Deep", IpcPeerCheck({}), echo(calls));
  UniqueFd hostile(rawConnect(listener.socketPath()));
  ASSERT_TRUE(hostile);
  std::string args = std::string(100000, '[') + std::string(100000, ']');
  std::string body = R"({"call":1,"method":"deep","args":)" + args + "}";
  std::string frame{char(body.size() >> 24), char(body.size() >> 16), char(body.size() >> 8),
                    char(body.size())};
  frame += body;
  ASSERT_EQ(::send(hostile.get(), frame.data(), frame.size(), MSG_NOSIGNAL), ssize_t(frame.size()));
  ASSERT_TRUE(readableWithin(hostile.get(), 10s));
  EXPECT_EQ(IpcFrame::read(hostile.get()).status, IpcFrame::Status::closed);
  EXPECT_EQ(calls, 0);

  // Nesting within the limit is an ordinary call, and the service still answers.
  UniqueFd caller(rawConnect(listener.socketPath()));
  ASSERT_TRUE(caller);
  // Each turn of the loop wraps the value in one more array: 101 arrays deep at the end, 102
  // levels with the frame's own object.
  nlohmann::json nested = nlohmann::json::array();
  for (int i = 0; i < 100; ++i)
    nested = nlohmann::json::array({std::move(nested)});
  ASSERT_TRUE(IpcFrame::write(caller.get(), {{"call", 2}, {"method", "ok"}, {"args", nested}}));
  ASSERT_TRUE(readableWithin(caller.get(), 10s));
  auto reply = IpcFrame::read(caller.get());
  ASSERT_EQ(reply.status, IpcFrame::Status::frame);
  EXPECT_EQ(reply.body["reply"]["method"], "ok");
}

// A raw frame around `body`, sent whole.
bool sendRawFrame(int fd, const std::string& body) {
  std::string frame{char(body.size() >> 24), char(body.size() >> 16), char(body.size() >> 8),
                    char(body.size())};
  frame += body;
  return ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) == ssize_t(frame.size());
}

// Joined as text: a JSON value with two million objects would cost this process the very memory
// that the listener has to refuse.
std::string callWithArgs(const std::string& args) {
  return R"({"call":1,"method":"big","args":)" + args + "}";
}

// The size of the text does not decide: 6 MB of empty objects is refused and a 15 MB string is
// served, because the limit of 32 MiB is on the estimated cost of the parsed tree.
TEST_F(IpcRoundTrip, AFrameThatWouldGrowOnceParsedEndsOnlyItsConnection) {
  std::atomic<int> calls{0};
  IpcListener listener("com.orvindle.test.Grow", IpcPeerCheck({}), echo(calls));
  struct Case {
    const char* name;
    std::string args;
    bool answered;
  };
  std::string objects = "[", records = "[";
  for (int i = 0; i < 2000000; ++i)
    objects += i ? ",{}" : "{}";
  for (int i = 0; i < 20000; ++i)
    records += i ? R"(,{"a":1})" : R"({"a":1})";
  const Case cases[] = {
      {"2,000,000 empty objects (6 MB of text)", objects + "]", false},
      {"a 15 MB string", "\"" + std::string(15 << 20, 'b') + "\"", true},
      {"20,000 small records", records + "]", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UniqueFd caller(rawConnect(listener.socketPath()));
    ASSERT_TRUE(caller);
    ASSERT_TRUE(sendRawFrame(caller.get(), callWithArgs(c.args)));
    ASSERT_TRUE(readableWithin(caller.get(), 20s));
    auto read = IpcFrame::read(caller.get());
    // The service sends no reason for a refusal, so the caller sees just a closed connection.
    EXPECT_EQ(read.status, c.answered ? IpcFrame::Status::frame : IpcFrame::Status::closed);
  }
  // The refused case never reached the handler.
  EXPECT_EQ(calls, 2);
  // Each connection's thread lets its share go once it is done with the frame, which may be
  // just after its answer went out.
  for (int i = 0; i < 500 && IpcFrame::budget().inUse() != 0; ++i)
    std::this_thread::sleep_for(10ms);
  // The listener's readers and this test's own reads share one budget, as they run in one process.
  // The shares of the reads above went back when each `read` left its scope.
  EXPECT_EQ(IpcFrame::budget().inUse(), 0u);
}

// The test takes the parse budget that the listener's reader also draws on, so the frame has to
// wait. It is held for some 300 ms, well under the 10 seconds after which a reader gives up as
// busy, and the frame must then be answered.
TEST_F(IpcRoundTrip, FramesWaitForTheirShareOfTheParseBudgetAndAreNotLost) {
  std::atomic<int> calls{0};
  IpcListener listener("com.orvindle.test.Budget", IpcPeerCheck({}), echo(calls));
  UniqueFd caller(rawConnect(listener.socketPath()));
  ASSERT_TRUE(caller);
  std::vector<JsonParseBudget::Lease> held;
  // Taken in 1 MiB pieces until one is refused: 64 of them make up the 64 MiB total, which leaves
  // nothing even for a small frame.
  for (;;) {
    auto reserved = IpcFrame::budget().reserve(1024 * 1024);
    if (!std::holds_alternative<JsonParseBudget::Lease>(reserved))
      break;
    held.push_back(std::move(std::get<JsonParseBudget::Lease>(reserved)));
  }
  ASSERT_TRUE(IpcFrame::write(caller.get(), {{"call", 1}, {"method", "queued"}, {"args", 1}}));
  EXPECT_FALSE(readableWithin(caller.get(), 300ms)) << "parsed beyond the budget";
  // Dropping the leases gives their shares back and lets the waiting reader go on.
  held.clear();
  ASSERT_TRUE(readableWithin(caller.get(), 10s));
  auto reply = IpcFrame::read(caller.get());
  ASSERT_EQ(reply.status, IpcFrame::Status::frame);
  EXPECT_EQ(reply.body["reply"]["method"], "queued");
}

// Uses up the process's descriptors and checks that the listener backs off and tries again, so a
// caller that is already queued is served once there is room.
TEST_F(IpcRoundTrip, KeepsAcceptingAfterRunningOutOfDescriptors) {
  std::atomic<int> calls{0};
  IpcListener listener("com.orvindle.test.Descriptors", IpcPeerCheck({}), echo(calls));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit lowered = saved;
  // A limit of 512 keeps the filling short where the usual one is high. Only the soft limit
  // changes, so the old value can be set again without privileges.
  lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 512);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  // Copies of standard input fill the table until dup() fails at the limit.
  std::vector<UniqueFd> filler;
  for (int fd; (fd = ::dup(0)) >= 0;)
    filler.emplace_back(fd);
  filler.pop_back(); // room for the caller's socket only: the listener's accept fails
  // connect() does not wait for accept(): the kernel queues the caller, and the frame sent next
  // waits in the socket's buffer.
  UniqueFd caller(rawConnect(listener.socketPath()));
  ASSERT_TRUE(caller);
  ASSERT_TRUE(IpcFrame::write(caller.get(), {{"call", 1}, {"method", "late"}, {"args", 1}}));
  // Allows about 5 seconds for the first back-off.
  for (int i = 0; i < 500 && listener.acceptBackoffs() == 0; ++i)
    std::this_thread::sleep_for(10ms);
  EXPECT_GT(listener.acceptBackoffs(), 0u);
  filler.clear();
  ::setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_TRUE(readableWithin(caller.get(), 10s)) << "the queued caller was never accepted";
  auto reply = IpcFrame::read(caller.get());
  ASSERT_EQ(reply.status, IpcFrame::Status::frame);
  EXPECT_EQ(reply.body["reply"]["method"], "late");
}

// One call on a new raw connection: the reply, or nothing when the service closed it instead.
std::optional<nlohmann::json> callOnce(int fd, const std::string& method) {
  // The call number can be 1 every time, because each call is over before the next one goes out on
  // its connection.
  if (!IpcFrame::write(fd, {{"call", 1}, {"method", method}, {"args", nullptr}}) ||
      !readableWithin(fd, 10s))
    return std::nullopt;
  auto read = IpcFrame::read(fd);
  if (read.status != IpcFrame::Status::frame)
    return std::nullopt;
  return read.body;
}

// The side of the thread-limit test that runs as a child process under its own user: at a task
// limit of 0 no thread can be made, so what needs one for a connection fails there.
TEST(IpcThreadLimit, ChildUnderATaskLimit) {
  if (!std::getenv("ORV_IPC_THREAD_LIMIT_CHILD"))
    GTEST_SKIP() << "run as a child process by "
                    "IpcRoundTrip.AConnectionWithoutAThreadIsRefusedAndTheServiceLivesOn";
  // The sockets get a folder of their own here, since the child may run as another user and does
  // not use the fixture's runtime folder.
  char pattern[] = "/tmp/orv-ipc-nproc.XXXXXX";
  fs::path folder = ::mkdtemp(pattern);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NPROC, &saved), 0);
  struct Case {
    const char* name;
    bool sessionStartsAQueue; // as the detector service's sessions do
    bool callStartsAThread;   // as the launcher service's long calls do
  };
  // Each case needs its thread at another point: for the connection's reader, in the accept
  // callback, or in the handler of a call.
  for (Case c : {Case{"reader thread", false, false}, Case{"session queue", true, false},
                 Case{"call thread", false, true}}) {
    SCOPED_TRACE(c.name);
    IpcListener listener(
        IpcListener::SocketPath{folder / c.name}, IpcPeerCheck({}),
        [c](const IpcPeer&) -> std::optional<IpcListener::Session> {
          auto queue = c.sessionStartsAQueue ? std::make_shared<SerialQueue>("session") : nullptr;
          return IpcListener::Session{
              [queue, c](const std::string& method, const nlohmann::json&,
                         IpcListener::Respond respond) {
                // Under the limit std::thread throws std::system_error here. It passes through
                // dispatch() to the connection's read loop, which ends that connection alone.
                if (c.callStartsAThread && method == "threaded")
                  return std::thread([respond] { respond({{"answered", "later"}}); }).detach();
                respond({{"answered", method}});
              },
              {}};
        });
    // A connection made before the limit keeps its reader.
    UniqueFd early(rawConnect(listener.socketPath()));
    ASSERT_TRUE(early);
    // A reply proves that the reader thread is running; a successful connect would not, as the
    // connection may still be queued.
    ASSERT_TRUE(callOnce(early.get(), "before"));

    rlimit none = saved;
    // Threads that already run go on, but no new one can be made. The hard limit stays, so the
    // soft one can be raised again below.
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_NPROC, &none), 0);
    // In this case the connection has its reader and the call lacks a thread, so the early
    // connection itself is lost and refusedForThreads() does not count it.
    if (c.callStartsAThread) {
      EXPECT_FALSE(callOnce(early.get(), "threaded")) << "the call's connection is closed";
    } else {
      UniqueFd refused(rawConnect(listener.socketPath()));
      // The kernel completes the connection before the listener refuses it, so the refusal shows
      // later, as a failed write or a closed stream.
      ASSERT_TRUE(refused);
      EXPECT_FALSE(callOnce(refused.get(), "during")) << "refused and closed";
      // Raised before the socket closes, so the count is there once the close has been seen.
      EXPECT_EQ(listener.refusedForThreads(), 1u);
      // A missing reply becomes JSON null; the lookups on it give null again, so the comparison
      // fails without an exception.
      EXPECT_EQ(callOnce(early.get(), "beside").value_or(nullptr)["reply"]["answered"], "beside");
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NPROC, &saved), 0);

    // The service lives on and serves the next caller.
    UniqueFd after(rawConnect(listener.socketPath()));
    ASSERT_TRUE(after);
    EXPECT_EQ(callOnce(after.get(), "after").value_or(nullptr)["reply"]["answered"], "after");
  }
  fs::remove_all(folder);
}

// Runs the test above in a process of its own, so neither its task limit nor a crash from an
// exception that escapes a thread can touch this one.
TEST_F(IpcRoundTrip, AConnectionWithoutAThreadIsRefusedAndTheServiceLivesOn) {
  // The task limit binds a user other than root, so as root the child runs as nobody.
  std::vector<std::string> command = {selfExecutable(),
                                      "--gtest_filter=IpcThreadLimit.ChildUnderATaskLimit"};
  if (::geteuid() == 0)
    command.insert(command.begin(),
                   {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  ::setenv("ORV_IPC_THREAD_LIMIT_CHILD", "1", 1);
  int status = runAndWait(command);
  ::unsetenv("ORV_IPC_THREAD_LIMIT_CHILD");
  EXPECT_EQ(status, 0) << "-1: the service process died (\"terminate called\")";
}

// Runs the same admitted program twice, as our user and as another. Only the user differs, so the
// one refusal must come from the user check.
TEST(IpcListenerPeers, AnotherUserIsRefused) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to run a client as a second user (setpriv)";
  char pattern[] = "/tmp/orv-ipc-uid.XXXXXX";
  // mkdtemp() makes the folder for its owner alone; the wider mode set next lets the other user
  // reach the socket inside.
  fs::path folder = ::mkdtemp(pattern);
  ::chmod(folder.c_str(), 0755);
  std::atomic<int> calls{0};
  {
    IpcListener listener(
        IpcListener::SocketPath{folder / "svc"}, IpcPeerCheck({peerProgram}),
        [&](const std::string&, const nlohmann::json&, IpcListener::Respond respond) {
          ++calls;
          respond({});
        });
    ::chmod(listener.socketPath().c_str(), 0777); // let the other user reach the socket
    // The same admitted program as our own user is answered...
    EXPECT_EQ(runAndWait({peerProgram, "--call", listener.socketPath()}), 0);
    // ...and as another user it is closed without a reply.
    EXPECT_EQ(runAndWait({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                          peerProgram, "--call", listener.socketPath()}),
              3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(listener.refusedPeers(), 1u);
  }
  // The listener ended with the block above, so its socket is closed before the folder goes.
  fs::remove_all(folder);
}

TEST(Base64, RoundTripAndRefusals) {
  // Lengths 0 to 3 cover each form of padding, and the last string holds a zero byte that has to
  // survive.
  for (std::string s : std::vector<std::string>{"", "a", "ab", "abc", std::string("\0\xff\x10", 3)})
    EXPECT_EQ(Crypto::fromBase64(Crypto::base64(s)), s);
  // The last six bits of "ab?" are all ones, the value 63, which the standard alphabet writes as /
  // and the URL one as an underscore.
  EXPECT_EQ(Crypto::base64("ab?"), "YWI/");
  // Refused are a length that is no multiple of four, padding before the end, a character outside
  // the alphabet, and the hyphen of the URL alphabet.
  for (const char* bad : {"YWI", "YW=I", "Y@I/", "=AAA", "YWI-"})
    EXPECT_FALSE(Crypto::fromBase64(bad)) << bad;
}

} // namespace
