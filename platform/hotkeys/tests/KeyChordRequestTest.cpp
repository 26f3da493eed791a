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

// The desktop runs the toggle again for each repeat of held keys; a process that takes long to
// get going is still stamped when it was started, and presses and releases when they are read.
TEST(KeyChordCommand, AHandsFreeToggleIsStampedWhenItsProcessStarted) {
  int toChild[2], fromChild[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(fromChild), 0);
  const int64_t before = KeyChordCommand::monotonicNow();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char go;
    (void)!::read(toChild[0], &go, 1); // a slow start, for as long as the parent says
    const int64_t now = KeyChordCommand::monotonicNow();
    const int64_t stamps[] = {KeyChordCommand::stampOf({"orvindle", "--key", "hands-free"}, now),
                              KeyChordCommand::stampOf({"orvindle", "--key", "press"}, now), now};
    (void)!::write(fromChild[1], stamps, sizeof stamps);
    ::_exit(0);
  }
  // Time goes by before the child reads on: 80 ms of the kernel's clock.
  ::poll(nullptr, 0, 80);
  ASSERT_EQ(::write(toChild[1], "x", 1), 1);
  int64_t stamps[3] = {};
  ASSERT_EQ(::read(fromChild[0], stamps, sizeof stamps), ssize_t(sizeof stamps));
  ::waitpid(child, nullptr, 0);
  for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
    ::close(fd);
  const int64_t tick = 1000000000 / ::sysconf(_SC_CLK_TCK);
  EXPECT_GE(stamps[0], before - 2 * tick);
  EXPECT_LT(stamps[0], before + 40000000) << "stamped when it read on, not when it started";
  EXPECT_GE(stamps[2] - before, 80000000);
  EXPECT_EQ(stamps[1], stamps[2]);
}

} // namespace
} // namespace orv
