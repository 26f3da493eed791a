#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QTimer;
class QWidget;

namespace orv {

// The one frame timer of the animated views: every 1/60 s it repaints the registered views
// that are visible and say they are moving, and it stops when none is. A view calls wake()
// when it starts to move; hidden and resting views cost nothing.
class FrameTicker : public QObject {
public:
  static FrameTicker& shared();

  FrameTicker();
  // `onFrame` runs before each repaint (for state that advances per frame); may be empty.
  void add(QWidget* view, std::function<bool()> moving, std::function<void()> onFrame = {});
  void remove(QWidget* view);
  void wake();
  // One frame now: what the timer does; how many views it repainted.
  int tick();
  bool isRunning() const;

private:
  struct Entry {
    QWidget* view;
    std::function<bool()> moving;
    std::function<void()> onFrame;
  };
  std::vector<Entry> entries_;
  QTimer* timer_;
};

} // namespace orv
