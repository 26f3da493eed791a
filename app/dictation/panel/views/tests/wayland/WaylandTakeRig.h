#pragma once

// A take's delivery on a Wayland compositor, and programs started in a KWin session: shared by
// the Wayland delivery tests and the delivery benchmark.
#include "app/dictation/panel/AutoPasteService.h"
#include "app/dictation/panel/PasteDelivery.h"
#include "app/dictation/panel/RecordingTakeNudges.h"
#include "app/dictation/panel/ScriptedTakeAlerts.h"
#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace orv::test {

using namespace std::chrono_literals;

// The delivery of the application, over a given clipboard and chord, with the front
// application named by the test (its terminal flag picks the chord).
struct WaylandTake {
  // `wayland` false: the X11 path, where the desktop's accessibility decides the paste.
  WaylandTake(Pasteboard& board, PasteKeys& keys, bool wayland = true)
      : board(board), keys(keys), wayland(wayland) {
    accessibility.setTrusted(!wayland); // AT-SPI does not decide a Wayland paste
  }
  std::optional<DeliveryOutcome> deliver(const std::string& text, const std::string& app,
                                         bool terminal) {
    workspace.setFrontmost(Workspace::Application{app, "org.test." + app, ++pid, terminal});
    std::optional<DeliveryOutcome> outcome;
    delivery.deliver(text, [&](DeliveryOutcome o) { outcome = o; });
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!outcome && std::chrono::steady_clock::now() < end) {
      clock.runPending(); // a chord answered on the portal's thread comes back through it
      std::this_thread::sleep_for(2ms);
    }
    return outcome;
  }

  Pasteboard& board;
  PasteKeys& keys;
  bool wayland;
  int pid = 100;
  testing::TempFolder folder;
  SettingsStore settings{folder.path() / "settings.json"};
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  RecordingTakeNudges nudges;
  ScriptedTakeAlerts alerts;
  ManualClock clock;
  AutoPasteService autoPaste{{settings, accessibility, keys, workspace, nudges, alerts, clock,
                              clock, wayland ? &board : nullptr}};
  PasteDelivery delivery{board, autoPaste, accessibility};
};

// A program started in the KWin session, its output read until a line comes.
struct KWinChild {
  KWinChild(const std::vector<std::string>& argv, std::vector<std::string> env) {
    int out[2];
    if (::pipe(out) != 0)
      return;
    pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(out[1], STDERR_FILENO);
      ::close(out[0]);
      std::vector<char*> args, envp;
      for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      for (auto& e : env)
        envp.push_back(e.data());
      envp.push_back(nullptr);
      ::execvpe(args[0], args.data(), envp.data());
      ::_exit(127);
    }
    ::close(out[1]);
    fd = out[0];
  }
  ~KWinChild() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    if (fd >= 0)
      ::close(fd);
  }
  bool readUntil(const std::string& text, std::chrono::milliseconds limit, size_t from = 0) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (output.find(text, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return false;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, int(left.count())) <= 0)
        return false;
      char buffer[4096];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0)
        return false;
      output.append(buffer, size_t(n));
    }
    return true;
  }
  pid_t pid = -1;
  int fd = -1;
  std::string output;
};

} // namespace orv::test
