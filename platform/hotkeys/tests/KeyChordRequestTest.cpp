#include "platform/hotkeys/KeyChordCommand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

using Action = KeyChordRequest::Action;

TEST(KeyChordRequest, LinesAndArgumentsRoundTripAndAnythingElseIsRefused) {
  const KeyChordRequest press{Action::release, KeyChord::meeting, 123456789};
  EXPECT_EQ(press.line(), "key release meeting 123456789\n");
  auto back = KeyChordRequest::fromLine(press.line());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->action, Action::release);
  EXPECT_EQ(back->chord, KeyChord::meeting);
  EXPECT_EQ(back->monotonicNs, 123456789);
  for (const char* line : {"key press dictation", "key press dictation -5\n", "key press fn 1\n",
                           "key hold dictation 1\n", "key press dictation 1 2\n",
                           "key press dictation 1x\n", "show\n", "", "key  press dictation 1\n"})
    EXPECT_FALSE(KeyChordRequest::fromLine(line)) << line;
  EXPECT_TRUE(KeyChordRequest::fromLine("key press dictation 1\n"));

  auto words = [](std::vector<std::string> w) { return KeyChordRequest::fromArguments(w, 7); };
  ASSERT_TRUE(words({"press", "style"}));
  EXPECT_EQ(words({"press", "style"})->chord, KeyChord::style);
  EXPECT_EQ(words({"hands-free"})->action, Action::handsFree);
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {}, {"press"}, {"press", "Style"}, {"hands-free", "meeting"}, {"tap", "dictation"}})
    EXPECT_FALSE(words(bad));
}

// A running instance that answers every line with `answer`.
class AnsweringInstance {
public:
  explicit AnsweringInstance(std::string answer) : answer_(std::move(answer)) {
    path_ = (std::filesystem::temp_directory_path() / "instance.sock").string();
    ::unlink(path_.c_str());
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 4);
    thread_ = std::thread([this] {
      const int peer = ::accept(fd_, nullptr, nullptr);
      char buffer[64];
      const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
      line = n > 0 ? std::string(buffer, size_t(n)) : "";
      ::send(peer, answer_.data(), answer_.size(), MSG_NOSIGNAL);
      ::close(peer);
    });
  }
  ~AnsweringInstance() {
    received();
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }
  // The line the command sent, once the instance has answered it.
  const std::string& received() {
    if (thread_.joinable())
      thread_.join();
    return line;
  }

private:
  std::string answer_, path_, line;
  int fd_ = -1;
  std::thread thread_;
};

TEST(KeyChordCommand, SaysWhatTheRunningInstanceAnsweredAndFailsWithoutOne) {
  struct AnswerCase {
    const char* answer;
    int status;
    const char* says;
  };
  for (const AnswerCase& c :
       {AnswerCase{"ok\n", 0, ""}, AnswerCase{"x11\n", 1, "reads its keys from X11"},
        AnswerCase{"off\n", 1, "hot keys are not on yet"}, AnswerCase{"", 1, "did not answer"}}) {
    std::ostringstream err;
    AnsweringInstance instance(c.answer);
    const int status =
        KeyChordCommand::run({"orvindle", "--key", "press", "review"}, instance.path(), 42, err);
    EXPECT_EQ(instance.received(), "key press review 42\n");
    EXPECT_EQ(status, c.status) << c.answer;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
  std::ostringstream err;
  EXPECT_EQ(KeyChordCommand::run({"orvindle", "--key", "press", "dictation"},
                                 std::filesystem::temp_directory_path() / "nobody.sock", 1, err),
            1);
  EXPECT_NE(err.str().find("Orvindle is not running"), std::string::npos) << err.str();
  std::ostringstream usage;
  EXPECT_EQ(KeyChordCommand::run({"orvindle", "--key", "push"}, "/nonexistent", 1, usage), 2);
  EXPECT_NE(usage.str().find("Usage: orvindle-key press|release"), std::string::npos);
  EXPECT_EQ(usage.str().rfind("orvindle: ", 0), 0u) << usage.str();
  std::ostringstream ownUsage; // the binding's own program says its own name
  EXPECT_EQ(KeyChordCommand::run({"/usr/local/bin/orvindle-key", "--key", "push"}, "/nonexistent",
                                 1, ownUsage),
            2);
  EXPECT_EQ(ownUsage.str().rfind("orvindle-key: Usage: orvindle-key ", 0), 0u) << ownUsage.str();
  EXPECT_TRUE(KeyChordCommand::isCommand({"orvindle", "--key"}));
  EXPECT_FALSE(KeyChordCommand::isCommand({"orvindle", "--trace-log", "--key"}));
}

TEST(KeyChordCommand, TheHandsFreeToggleIsTheDictationKeys) {
  AnsweringInstance instance("ok\n");
  std::ostringstream err;
  EXPECT_EQ(KeyChordCommand::run({"orvindle", "--key", "hands-free"}, instance.path(), 99, err), 0)
      << err.str();
  EXPECT_EQ(instance.received(), "key hands-free dictation 99\n");
}

// A command process that stamps its request once the test lets it go on: a start slow for as
// long as the test says.
class StampingCommand {
public:
  explicit StampingCommand(std::vector<std::string> arguments) {
    if (::pipe(go_) != 0 || ::pipe(stamps_) != 0)
      return;
    pid_ = ::fork();
    if (pid_ != 0)
      return;
    char go;
    (void)!::read(go_[0], &go, 1);
    const int64_t now = KeyChordCommand::monotonicNow();
    const int64_t stamps[] = {KeyChordCommand::stampOf(arguments, now), now};
    (void)!::write(stamps_[1], stamps, sizeof stamps);
    ::_exit(0);
  }
  ~StampingCommand() {
    if (pid_ > 0)
      ::waitpid(pid_, nullptr, 0);
    for (int fd : {go_[0], go_[1], stamps_[0], stamps_[1]})
      ::close(fd);
  }
  // Its stamp and the time it got going.
  std::pair<int64_t, int64_t> stamp() {
    int64_t stamps[2] = {};
    if (pid_ <= 0 || ::write(go_[1], "x", 1) != 1 ||
        ::read(stamps_[0], stamps, sizeof stamps) != ssize_t(sizeof stamps))
      ADD_FAILURE() << "the command gave no stamp";
    return {stamps[0], stamps[1]};
  }

private:
  int go_[2] = {-1, -1}, stamps_[2] = {-1, -1};
  pid_t pid_ = -1;
};

const int64_t tickNs = 1000000000 / ::sysconf(_SC_CLK_TCK);

// The desktop runs the toggle again for each repeat of held keys, and a release's command may
// get going after the next press's on a busy machine: a process that takes long to get going is
// still stamped when it was started, a press or release within the kernel's tick of its start.
TEST(KeyChordCommand, CommandsAreStampedWhenTheirProcessStarted) {
  for (const char* action : {"hands-free", "press", "release"}) {
    SCOPED_TRACE(action);
    const int64_t before = KeyChordCommand::monotonicNow();
    StampingCommand command({"orvindle-key", "--key", action, "dictation"});
    ::poll(nullptr, 0, 80); // 80 ms of the kernel's clock before it goes on
    const auto [stamp, now] = command.stamp();
    EXPECT_GE(stamp, before - 2 * tickNs);
    EXPECT_LT(stamp, before + 2 * tickNs + 30000000) << "stamped when it went on, not at its start";
    EXPECT_GE(now - before, 80000000);
  }
}

// The release of one take and the next press, started in that order by the desktop, keep it
// when the release's process gets going last.
TEST(KeyChordCommand, TwoCommandsKeepTheOrderTheirProcessesStartedIn) {
  StampingCommand release({"orvindle-key", "--key", "release", "dictation"});
  ::poll(nullptr, 0, int(3 * tickNs / 1000000)); // the next press, a few ticks later
  StampingCommand press({"orvindle-key", "--key", "press", "dictation"});
  const auto [pressStamp, pressNow] = press.stamp();
  ::poll(nullptr, 0, 50);
  const auto [releaseStamp, releaseNow] = release.stamp();
  ASSERT_GT(releaseNow, pressNow);
  EXPECT_LT(releaseStamp, pressStamp);
}

} // namespace
} // namespace orv
