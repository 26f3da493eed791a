#pragma once

#include <QObject>
#include <QTimer>

namespace orv {

// Stops the text caret's blinking after a while without input, as GNOME does
// ("cursor-blink-timeout", ten seconds by default): a focused field left alone otherwise wakes
// the application twice a second for good. The next key press, click or focus change starts the
// blinking again. One per process; it sets the application-wide flash time.
class CaretBlinkTimeout final : public QObject {
public:
  static constexpr int defaultTimeoutMs = 10'000;
  explicit CaretBlinkTimeout(int timeoutMs = defaultTimeoutMs, QObject* parent = nullptr);
  ~CaretBlinkTimeout() override;

  bool isBlinking() const { return !stopped_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void stopBlinking();

  QTimer idle_;
  int flashTime_; // the desktop's own, restored on input
  bool stopped_ = false;
};

} // namespace orv
