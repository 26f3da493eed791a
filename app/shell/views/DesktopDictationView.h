#pragma once

#include "base/Clock.h"

#include <QWidget>
#include <functional>
#include <vector>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QTimer;

namespace orv {

class DictationScrollRemainingModifier;
class SettingsStore;
class ShellButtonBody;

// The main window's dictation page: how dictating works, whether the Fn shortcut is on with a
// button to the keyboard settings, and the card of Fn gestures, naming the configured keys. When
// the window is shorter than the page it switches to a tighter layout, and while more lies below
// the visible part its bottom edge fades out.
class DesktopDictationView : public QWidget {
  Q_OBJECT
public:
  static constexpr double animationSeconds = 0.22;

  DesktopDictationView(std::function<void()> openKeyboardSettings, SettingsStore& settings,
                       Clock& clock, QWidget* parent = nullptr);
  ~DesktopDictationView() override;

  bool keyboardEnabled() const { return keyboardEnabled_; }
  double naturalHeight() const { return naturalHeight_; }
  double viewportHeight() const { return viewportHeight_; }
  bool isCompact() const { return isCompact_; }
  double scrollRemaining() const { return scrollRemaining_; }

  // As drawn now: the fade band's opacity and the way from the full (0) to the compact (1)
  // layout.
  double fadeOpacity() const;
  double compactProgress() const;
  // One frame of the running animations, read from the clock; the frame timer calls it.
  void advanceAnimations();

  // A card shown under the page's header (the speech model's state); the page owns it.
  void addNoticeCard(QWidget* card);

  QScrollArea* scrollArea() const { return scroll_; }
  ShellButtonBody* keyboardSettingsButton() const { return keyboardButton_; }
  QString keyboardStatusText() const;
  // The shortcut card's keycaps as shown now, naming the configured keys.
  QStringList gestureKeyCaps() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  struct Tween {
    double from = 0, to = 0;
    TimePoint start{};
    bool running = false;
  };
  class FadeBand;

  QWidget* buildHeader();
  QWidget* buildKeyboardCard();
  QWidget* buildShortcutsCard();
  void columnHeightChanged(double height);
  void viewportHeightChanged(double height);
  void updateCompact();
  void setScrollRemaining(double remaining);
  void animate(Tween& tween, double target);
  double valueOf(const Tween& tween) const;
  void applyLayoutMetrics();
  void relayout();
  void readKeyboardSetting();
  void showGestureKeys();

  std::function<void()> openKeyboardSettings_;
  SettingsStore& settings_;
  Clock& clock_;
  int settingsObserver_ = 0;
  struct GestureRow {
    QWidget* cap;
    QLabel* capText;
    QLabel* detail;
  };
  std::vector<GestureRow> gestureRows_;

  bool keyboardEnabled_ = false;
  double naturalHeight_ = 0;
  double viewportHeight_ = 0;
  bool isCompact_ = false;
  double scrollRemaining_ = 0;

  Tween compact_;
  Tween fade_;
  bool relayingOut_ = false;
  bool relayoutAgain_ = false;

  QScrollArea* scroll_;
  QWidget* canvas_;
  QWidget* column_;
  QBoxLayout* columnLayout_;
  QBoxLayout* keyboardCardLayout_ = nullptr;
  QBoxLayout* shortcutsCardLayout_ = nullptr;
  QLabel* keyboardStatus_ = nullptr;
  ShellButtonBody* keyboardButton_ = nullptr;
  FadeBand* fadeBand_;
  DictationScrollRemainingModifier* remainingModifier_;
  QTimer* frameTimer_;
};

} // namespace orv
