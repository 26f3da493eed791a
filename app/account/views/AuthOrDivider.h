#pragma once

#include <QWidget>

namespace orv {

// Two faint lines with "or" between them; not read by screen readers.
class AuthOrDivider : public QWidget {
  Q_OBJECT
public:
  explicit AuthOrDivider(QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
