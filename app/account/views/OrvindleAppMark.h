#pragma once

#include <QWidget>

namespace orv {

// The application's icon at `size`, or, without one, the bars on a black rounded square.
// Hidden from screen readers.
class OrvindleAppMark : public QWidget {
  Q_OBJECT
public:
  explicit OrvindleAppMark(double size, QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  double size_;
};

} // namespace orv
