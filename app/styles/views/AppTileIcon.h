#pragma once

#include "app/styles/views/AppTile.h"

#include <QWidget>

namespace orv {

// A tile's square icon: its own picture, else the application's icon on the panel fill (the
// "app.dashed" symbol when there is none), clipped to a rounded square with a hairline edge.
class AppTileIcon : public QWidget {
  Q_OBJECT
public:
  AppTileIcon(AppTile tile, double size, QWidget* parent = nullptr);
  // Draws the icon of `tile` in `square`.
  static void paintIcon(QPainter& painter, const AppTile& tile, const QRectF& square, bool dark);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  AppTile tile_;
  double size_;
};

} // namespace orv
