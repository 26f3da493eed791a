#pragma once

#include "platform/hotkeys/KeyEvent.h"

#include <functional>

namespace orv {

// Key-down watches for the undo keys (Z, T and Escape) while a take offers undo. The global
// watch sees keys typed into other applications and only observes; the local one sees keys of
// this application and may consume them (the handler returns true).
class UndoKeyMonitors {
public:
  virtual ~UndoKeyMonitors() = default;
  // Each returns a token for removeMonitor.
  virtual int addGlobalMonitor(std::function<void(const KeyEvent&)> handler) = 0;
  virtual int addLocalMonitor(std::function<bool(const KeyEvent&)> handler) = 0;
  virtual void removeMonitor(int token) = 0;
};

} // namespace orv
