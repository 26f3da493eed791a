#pragma once

#include "app/onboarding/scenes/OnboardingMeetingMode.h"
#include "base/Clock.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <QWidget>

namespace orv {

class OnbMtgStage;

// The meeting step's stage: how a recording starts in the chosen mode, on a 9-s loop (the 6-s
// picture under reduce motion), the menu bar naming the browser for a call and the file manager
// in the room. The stage is keyed by the mode: a new mode replaces it, so the other story
// starts from 0 s. One element for assistive technology, read out by its label.
class OnboardingMeetingScene : public QWidget {
  Q_OBJECT
public:
  static constexpr double loop = 9;
  static constexpr double staticT = 6;

  OnboardingMeetingScene(OnboardingMeetingMode mode, Clock& clock, QWidget* parent = nullptr);

  OnboardingMeetingMode mode() const { return mode_; }
  // A different mode replaces the stage; the same mode leaves it running.
  void setMode(OnboardingMeetingMode mode);
  OnbMtgStage* stage() const { return stage_; }

  // The settings the room story's keycap and the label name the Fn key from (the application's
  // own unless given).
  void setKeySettings(const SettingsStore& settings);

  static QString appName(OnboardingMeetingMode mode);
  static QString accessibilityLabel(OnboardingMeetingMode mode, const HotkeyNames& keys);

  QSize sizeHint() const override { return {560, 400}; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void makeStage();

  OnboardingMeetingMode mode_;
  Clock& clock_;
  const SettingsStore* keySettings_;
  OnbMtgStage* stage_ = nullptr;
};

} // namespace orv
