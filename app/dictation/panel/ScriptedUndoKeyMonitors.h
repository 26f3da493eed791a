#pragma once

#include "app/dictation/panel/UndoKeyMonitors.h"

#include <map>

namespace orv {

// Undo-key watches a test types into: `global` plays a key typed in another application,
// `local` one typed in this application (true: a watch consumed it).
class ScriptedUndoKeyMonitors final : public UndoKeyMonitors {
public:
  int addGlobalMonitor(std::function<void(const KeyEvent&)> handler) override {
    globals_[next_] = std::move(handler);
    return next_++;
  }
  int addLocalMonitor(std::function<bool(const KeyEvent&)> handler) override {
    locals_[next_] = std::move(handler);
    return next_++;
  }
  void removeMonitor(int token) override {
    globals_.erase(token);
    locals_.erase(token);
  }

  void global(const KeyEvent& e) {
    auto copy = globals_;
    for (auto& [token, handler] : copy)
      handler(e);
  }
  bool local(const KeyEvent& e) {
    bool consumed = false;
    auto copy = locals_;
    for (auto& [token, handler] : copy)
      consumed = handler(e) || consumed;
    return consumed;
  }
  size_t count() const { return globals_.size() + locals_.size(); }

private:
  std::map<int, std::function<void(const KeyEvent&)>> globals_;
  std::map<int, std::function<bool(const KeyEvent&)>> locals_;
  int next_ = 1;
};

} // namespace orv
