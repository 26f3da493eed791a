#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "platform/overlay/KeyboardGrab.h"
#include "platform/overlay/OverlayRegion.h"
#include "platform/screens/ScreenRect.h"

#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace orv {

// The take's floating panel: a frameless tool window on top of every other, on every
// workspace, out of the task bar and pager, that never takes the input focus and is shown
// without activating. Only its interactive rectangle takes the pointer (an X input shape);
// without a compositing manager its drawn area is also its bounding shape. While
// acceptsKeyboard is set it holds a keyboard grab, so it reads keys while the destination
// keeps the focus. It can be dragged by its background.
class TransparentPanel : public QWidget {
  Q_OBJECT
public:
  // Gets a key code (Return 36, Escape 53...) and says whether it handled it.
  using KeyDown = std::function<bool(uint16_t keyCode)>;

  explicit TransparentPanel(QWidget* parent = nullptr);
  ~TransparentPanel() override;

  // Places the window at a global bottom-up frame (converted to Qt's coordinates here).
  void setScreenFrame(const ScreenRect& frame);
  ScreenRect screenFrame() const;

  // The clickable area in the panel's own top-down coordinates; empty: all click-through.
  void setInteractiveRect(const QRectF& rect);
  QRectF interactiveRect() const { return interactiveRect_; }
  void setIgnoresMouse(bool ignores);
  // What the content draws, top-down; without a compositing manager the window is clipped to
  // it. Empty: the whole window.
  void setDrawnRegion(const QRegion& region);

  // 0 to 1. At 0 the window stays mapped (a grab needs a viewable window) but draws nothing.
  void setAlpha(double alpha);
  double alpha() const { return alpha_; }
  // 0.15 s fades: in with an ease-out to 1, out with an ease-in to 0 and then `done`. A new
  // fade replaces a running one (whose `done` is dropped). Timed by `clock`.
  void fadeIn(Clock& clock);
  void fadeOut(Clock& clock, std::function<void()> done);
  // A fade to `target` along `curve`, then `done`.
  void fade(Clock& clock, double target, const TimingCurve& curve, std::function<void()> done);

  // Takes (true) or releases the keyboard; false when the grab could not be made.
  bool setAcceptsKeyboard(bool accepts);
  bool acceptsKeyboard() const { return acceptsKeyboard_; }
  KeyDown onKeyDown;

  // Shows without activating and marks the window sticky.
  void showWithoutActivating();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  void applyShapes();
  void keyFromGrab(uint16_t code);

  QRectF interactiveRect_;
  QRegion drawnRegion_;
  bool ignoresMouse_ = false;
  double alpha_ = 1;
  bool acceptsKeyboard_ = false;
  std::unique_ptr<OverlayRegion> region_;
  std::unique_ptr<KeyboardGrab> grab_;
  QSocketNotifier* grabNotifier_ = nullptr;
  QTimer* fadeTimer_ = nullptr;
  AnimatedValue fadeValue_{1};
  std::function<void()> fadeDone_;
};

} // namespace orv
