#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;

namespace orv {

// Keeps a top-level window's frame on its screen once the window manager has framed it. A
// window is sized before it is framed: its title bar and borders come after, from the window
// manager, and where the screen is shorter than the window (a 2x screen of 1440 pixels is 720
// high) they reach past its edge. Once armed, the first time the frame is known (its
// _NET_FRAME_EXTENTS) a frame that reaches past the screen's work area is made to fit; one that
// fits is left as it is. X11 only; elsewhere it does nothing.
class WindowFrameFit final : public QAbstractNativeEventFilter {
public:
  explicit WindowFrameFit(QWidget& window);
  ~WindowFrameFit() override;
  WindowFrameFit(const WindowFrameFit&) = delete;
  WindowFrameFit& operator=(const WindowFrameFit&) = delete;

  void arm();
  bool isArmed() const { return armed_; }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
  void fit();

  QWidget& window_;
  bool armed_ = false;
};

} // namespace orv
