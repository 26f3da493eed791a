#pragma once

#include "app/dictation/panel/UndoKeyMonitors.h"

#include <functional>
#include <map>

namespace orv {

// The application's undo-key watches: global ones fed by the hot-key monitor (which reports the
// undo keys only while a global watch exists), local ones fed by the windows' key filter. Main
// thread only.
class AppUndoKeys final : public UndoKeyMonitors {
public:
  // Turns the hot-key monitor's reporting of the undo keys on and off.
  std::function<void(bool)> setGlobalKeysEnabled;

  int addGlobalMonitor(std::function<void(const KeyEvent&)> handler) override;
  int addLocalMonitor(std::function<bool(const KeyEvent&)> handler) override;
  void removeMonitor(int token) override;

  // A key-down of another application (as the hot-key monitor saw it).
  void globalKeyDown(const KeyEvent& event);
  // A key-down of this application's windows; true: consumed.
  bool localKeyDown(const KeyEvent& event);
  bool hasLocalMonitors() const { return !locals_.empty(); }

private:
  std::map<int, std::function<void(const KeyEvent&)>> globals_;
  std::map<int, std::function<bool(const KeyEvent&)>> locals_;
  int next_ = 1;
};

} // namespace orv
