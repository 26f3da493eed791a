#pragma once

#include "platform/paste/Pasteboard.h"

#include <memory>
#include <string>

namespace orv {

// The Wayland clipboard through the wlr data-control protocol (KWin, wlroots compositors): a
// client without the keyboard focus may set the selection that way, which QClipboard cannot on
// those compositors. A connection of its own, served on a thread of its own: the text is
// offered as UTF-8 plain text under the usual type names and handed to each application that
// asks for it while the selection is ours. setString returns once the compositor has taken the
// new selection, so a paste chord sent afterwards finds it.
class WlrDataControlPasteboard final : public Pasteboard {
public:
  // Empty: $WAYLAND_DISPLAY. Connects at once; isAvailable says whether that worked.
  explicit WlrDataControlPasteboard(std::string displayName = {});
  ~WlrDataControlPasteboard() override;
  void setString(const std::string& text) override;
  std::optional<std::string> string() const override;
  bool isAvailable() override;
  // On the connection's thread, once the text has been handed to an application that asked.
  void whenRead(std::function<void()> then) override;

  struct Loop;

private:
  std::unique_ptr<Loop> loop_;
};

} // namespace orv
