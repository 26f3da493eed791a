#pragma once

#include "AppProcess.h"

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>

typedef struct _XDisplay Display;

namespace orv::testing {

// The top-level windows of the private X server, as a window manager sees them.
class TopLevelWindows {
public:
  using Window = unsigned long;

  TopLevelWindows();
  ~TopLevelWindows();
  TopLevelWindows(const TopLevelWindows&) = delete;
  TopLevelWindows& operator=(const TopLevelWindows&) = delete;

  bool connected() const { return display_ != nullptr; }
  // The top-level window named `name` that process `pid` made, or 0.
  Window find(pid_t pid, const std::string& name);
  bool isViewable(Window w);
  // What a window manager sends when the user clicks the window's close button.
  void askToClose(Window w);

private:
  long pidOf(Window w);
  std::string nameOf(Window w);

  Display* display_;
};

// Keeps reading the application's output (so that it never blocks on a full pipe) and runs this
// process's events until `done` holds or `limit` passes; whether it holds.
bool waitFor(AppProcess& app, const std::function<bool()>& done, std::chrono::seconds limit);
bool stillRuns(pid_t pid);

} // namespace orv::testing
