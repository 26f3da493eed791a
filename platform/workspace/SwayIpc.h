#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orv {

// sway's IPC socket (SWAYSOCK): the focused window of its tree, commands, window and binding
// events.
// Every request is bounded by a time-out, every message by its size and the memory its parse
// would take, like any other peer's.
class SwayIpc {
public:
  // The largest event and reply taken: a binding or window event is a few KiB, a tree of many
  // windows a few MiB.
  static constexpr size_t maxEventBytes = size_t(1) << 20;
  static constexpr size_t maxReplyBytes = size_t(16) << 20;
  // The most memory the parse of one event or reply may take (jsonTreeCost).
  static constexpr size_t maxEventTreeCost = size_t(8) << 20;
  static constexpr size_t maxReplyTreeCost = size_t(64) << 20;

  // Why watchBindings returned.
  enum class WatchEnd {
    stopped,        // `stop` held
    unreachable,    // no socket to connect to
    noSubscription, // sway took none
    closed,         // the connection ended
    badFrame,       // a message that is no i3-ipc frame, over the size, or cut short
  };

  // The focused window as sway names it: its process and, for a native Wayland window, app_id
  // (absent for an XWayland window, which has a WM_CLASS instead).
  struct Window {
    int processIdentifier = 0;
    std::optional<std::string> appId;
    std::optional<std::string> windowClass;
    std::string title;
  };

  // An output in sway's layout, in the layout's own (logical) pixels, which XWayland's screen
  // follows.
  struct Output {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
  };

  // Empty `socket`: none (every call fails).
  explicit SwayIpc(std::string socket,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(500));

  std::optional<Window> focusedWindow() const;
  // The output that holds the focus (the one a new window opens on).
  std::optional<Output> focusedOutput() const;
  // Runs a sway command ("[pid=42] focus"); whether sway carried it out.
  bool command(const std::string& text) const;
  // Calls `changed` for each window event until `stop` holds or the connection ends; `stop` is
  // asked at least every `timeout`. For a thread of its own.
  void watchWindows(const std::function<void()>& changed, const std::function<bool()>& stop) const;
  // Calls `ran` with the command of each binding sway runs, as it runs it, until `stop` holds
  // or the connection ends (`subscribed` once sway took the subscription). An event that is no
  // JSON, or too costly to parse, is skipped; a frame that cannot be read ends the connection.
  // For a thread of its own.
  WatchEnd watchBindings(const std::function<void(const std::string& command)>& ran,
                         const std::function<bool()>& stop,
                         const std::function<void()>& subscribed = {}) const;

  // The focused window in a reply to GET_TREE.
  static std::optional<Window> focusedIn(const std::string& treeJson);
  // The focused output in a reply to GET_OUTPUTS.
  static std::optional<Output> focusedOutputIn(const std::string& outputsJson);

private:
  std::optional<std::string> request(uint32_t type, const std::string& payload) const;
  std::string socket_;
  std::chrono::milliseconds timeout_;
};

} // namespace orv
