#pragma once

#include <QMenu>

#include <functional>
#include <string>

namespace orv {

class SettingsStore;

// The "Recording" menu. Its entries post notifications or call into the notch and the meeting
// recording; the placement picker and the auto-record toggle are bound to their settings.
class RecordingMenu final : public QMenu {
  Q_OBJECT
public:
  struct Actions {
    std::function<void(const std::string& name)> post;
    // The focused window's project review action; nothing disables the entry.
    std::function<std::function<void()>()> reviewMeetingProjects;
    std::function<void()> teachMyVoice;
    std::function<void()> googleMeetSetup;
    std::function<void()> previewMeetingPrompt;
    // Whether any connected screen has a notch (the primary screen's virtual one on Linux).
    std::function<bool()> anyScreenHasNotch;
  };

  RecordingMenu(SettingsStore& settings, Actions actions, QWidget* parent = nullptr);

  // Rebuilds the entries; also runs each time the menu is about to show.
  void rebuild();

private:
  SettingsStore& settings_;
  Actions actions_;
};

} // namespace orv
