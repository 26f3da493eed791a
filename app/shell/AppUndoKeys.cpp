/*
 * Keeps global and local key watches under tokens from one shared counter, and switches the global
 * keys on with the first global watch and off with the last.
 */
#include "app/shell/AppUndoKeys.h"

namespace orv {

int AppUndoKeys::addGlobalMonitor(std::function<void(const KeyEvent&)> handler) {
  globals_[next_] = std::move(handler);
  if (globals_.size() == 1 && setGlobalKeysEnabled)
    setGlobalKeysEnabled(true);
  return next_++;
}

int AppUndoKeys::addLocalMonitor(std::function<bool(const KeyEvent&)> handler) {
  locals_[next_] = std::move(handler);
  return next_++;
}

void AppUndoKeys::removeMonitor(int token) {
  locals_.erase(token);
  // A local watch's token erases nothing from the globals, so removing it does not switch the
  // global keys off.
  if (globals_.erase(token) && globals_.empty() && setGlobalKeysEnabled)
    setGlobalKeysEnabled(false);
}

void AppUndoKeys::globalKeyDown(const KeyEvent& event) {
  auto handlers = globals_; // a handler may remove watches
  for (auto& [token, handler] : handlers)
    handler(event);
}

bool AppUndoKeys::localKeyDown(const KeyEvent& event) {
  auto handlers = locals_;
  bool consumed = false;
  // The handler is called left of the or, so each one runs even after another has consumed the
  // key.
  for (auto& [token, handler] : handlers)
    consumed = handler(event) || consumed;
  return consumed;
}

} // namespace orv
