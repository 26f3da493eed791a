#pragma once

#include "app/styles/views/AppTile.h"

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace orv {

// A clickable tile: the tile's icon (with a green badge when one of its accounts is signed in)
// above its name, on a rounded background that shows hover and selection. The icon grows by 5 %
// under the pointer unless selected or reduce motion is on.
class AppTileButton : public QAbstractButton {
  Q_OBJECT
public:
  AppTileButton(AppTile tile, bool isSelected, bool isConnected, std::function<void()> action,
                bool reduceMotion, QWidget* parent = nullptr);

  const AppTile& tile() const { return tile_; }
  bool isSelected() const { return isChecked(); }
  bool isConnected() const { return connected_; }
  bool isHovered() const { return hovered_; }
  // The icon's current scale (1.0 to 1.05).
  double iconScale() const;
  // The pointer entering or leaving (what hover events do).
  void setHovered(bool hovered);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void nextCheckState() override {} // the page decides the selection
  bool hitButton(const QPoint& pos) const override;

private:
  AppTile tile_;
  bool connected_;
  bool reduceMotion_;
  bool hovered_ = false;
  double hoverProgress_ = 0; // 0 idle, 1 hovered
  QVariantAnimation* hoverAnimation_;
};

} // namespace orv
