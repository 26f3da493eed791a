#include "AppProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using orv::testing::AppProcess;
using namespace std::chrono_literals;

TEST(QuitSignal, TerminationSignalsRunTheTerminationHook) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    fs::path home = fs::temp_directory_path() /
                    ("orv-quit-" + std::to_string(::getpid()) + "-" + std::to_string(sig));
    fs::remove_all(home);
    fs::create_directories(home);
    AppProcess app(home);
    ASSERT_GT(app.pid, 0);
    // The launch routine has run once it reports on the hot keys (no X display here).
    ASSERT_TRUE(app.readUntil("[Hotkey] global hot keys are unavailable", 60s)) << app.output;
    ::kill(app.pid, sig);
    EXPECT_TRUE(app.readUntil("[App] Terminating", 30s)) << app.output;
    int status = 0;
    ASSERT_EQ(::waitpid(app.pid, &status, 0), app.pid);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WIFEXITED(status))
      EXPECT_EQ(WEXITSTATUS(status), 0);
    app.pid = -1;
    fs::remove_all(home);
  }
}

} // namespace
