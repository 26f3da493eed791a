#pragma once

#include "app/account/AuthShellMetrics.h"

#include <QPointer>
#include <QWidget>

namespace orv {

// The frame of the account screens: on a black window, a rounded two-panel card with the wave
// bars on the left and the caller's form, centred in a column of at most 600 points, on the
// right. Always drawn in the dark values, whatever the theme.
class SplitAuthShellView : public QWidget {
  Q_OBJECT
public:
  // Takes ownership of `content`.
  explicit SplitAuthShellView(QWidget* content, QWidget* parent = nullptr);

  QWidget* content() const { return content_; }
  AuthShellMetrics::Layout metrics() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

private:
  void placeContent();

  QPointer<QWidget> content_;
};

} // namespace orv
