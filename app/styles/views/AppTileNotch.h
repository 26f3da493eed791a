#pragma once

#include <QPainterPath>
#include <QWidget>

namespace orv {

// The small triangle pointing up from the detail panel to the selected tile: filled with the
// panel's fill, its two slanted sides outlined, its base open where it meets the panel.
class AppTileNotch : public QWidget {
  Q_OBJECT
public:
  explicit AppTileNotch(QWidget* parent = nullptr);

  // The outline in `rect`: bottom-left, top centre, bottom-right, closed along the base when
  // `closed`.
  static QPainterPath triangle(const QRectF& rect, bool closed);

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
