// The one child handle of the headless desktops: its exit status is kept once it is reaped, so
// that no later stop signals a process id that may belong to another process by then.
#include "app/testkit/SessionChild.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A shell command line as a child of the test, its output on the pipe.
class ShellChild : public orv::testing::SessionChild {
public:
  static std::unique_ptr<ShellChild> run(const char* line) {
    std::unique_ptr<ShellChild> child(new ShellChild);
    int fds[2];
    if (::pipe(fds) != 0)
      return child;
    child->pid = ::fork();
    if (child->pid == 0) {
      ::dup2(fds[1], 1);
      ::close(fds[0]);
      ::close(fds[1]);
      ::execl("/bin/sh", "sh", "-c", line, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    child->out_ = fds[0];
    return child;
  }
};

TEST(SessionChild, FinishReadsTheOutputAndKeepsTheStatusOnceReaped) {
  auto child = ShellChild::run("echo ready; exit 3");
  EXPECT_EQ(child->finish(30s), 3);
  EXPECT_EQ(child->output, "ready\n");
  EXPECT_FALSE(child->running());
  EXPECT_EQ(child->pid, -1);
  EXPECT_EQ(child->finish(1s), 3); // asked again: the kept status

  // Reaped by `running` while the test waits: `finish` still gives its status.
  auto quick = ShellChild::run("exit 5");
  while (quick->running())
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(quick->finish(1s), 5);
}

TEST(SessionChild, StopEndsALingeringChildAndFinishGivesUpAtItsLimit) {
  auto child = ShellChild::run("echo up; exec sleep 600");
  ASSERT_TRUE(child->readUntil("up", 30s));
  EXPECT_TRUE(child->running());
  EXPECT_EQ(child->finish(50ms), -1); // still running at the limit: ended
  EXPECT_FALSE(child->running());

  auto dropped = ShellChild::run("exec sleep 600");
  pid_t pid = dropped->pid;
  dropped.reset();                                 // ended when dropped
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1); // reaped already
}

} // namespace
