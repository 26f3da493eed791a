/*
 * Places tiles in rows of equal columns and, when a tile is selected, opens a full-width panel
 * beneath the row that holds it. The size queries and setGeometry all run the same frames
 * computation, so the height reported for a width is the height the placement uses. Child heights
 * arrive through a callback, which keeps the arithmetic free of widgets. Nothing is cached between
 * calls.
 */
#include "app/styles/views/AppTileGridLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace orv {

AppTileGridLayout::AppTileGridLayout(QWidget* parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items until takeAt hands one out; QLayout's own destructor does not delete
// them.
AppTileGridLayout::~AppTileGridLayout() {
  for (auto* item : items_)
    delete item;
}

AppTileGridLayout::Frames AppTileGridLayout::frames(int n, double width,
                                                    const HeightOf& heightOf) const {
  const double W = std::isfinite(width) ? width : fallbackWidth();
  // Three children is the least that leaves one tile beside the panel and notch; with fewer, all
  // children are laid out as tiles.
  const bool hasPanel = selectedIndex.has_value() && n >= 3;
  const int T = hasPanel ? n - 2 : n;
  // C columns have C - 1 gaps, so one spacing is added before dividing. With the defaults, 480
  // gives floor(484 / 96) = 5 columns, each (480 - 16) / 5 = 92.8 wide.
  const int C = std::max(1, int(std::floor((W + spacing) / (minimumTileWidth + spacing))));
  Frames out;
  out.frames.assign(size_t(std::max(n, 0)), QRectF());
  if (T <= 0)
    return out;
  const double w = (W - (C - 1) * spacing) / C;
  double y = 0;
  for (int s = 0; s < T; s += C) {
    const int e = std::min(s + C, T);
    double H = 0;
    for (int i = s; i < e; ++i)
      H = std::max(H, heightOf(i, w));
    for (int i = s; i < e; ++i)
      out.frames[size_t(i)] = QRectF((i - s) * (w + spacing), y, w, H);
    y += H;
    // A selected index outside the tiles matches no row, so the panel and notch keep empty frames
    // and setGeometry collapses them to nothing.
    if (hasPanel && s <= *selectedIndex && *selectedIndex < e) {
      const double top = y + panelGap;
      const QRectF& tile = out.frames[size_t(*selectedIndex)];
      out.frames[size_t(T + 1)] = QRectF(tile.center().x() - 9, top, 18, 9);
      const double panelHeight = heightOf(T, W);
      out.frames[size_t(T)] = QRectF(0, top + 9 - 0.5, W, panelHeight);
      y = top + 8.5 + panelHeight;
    }
    if (e < T)
      y += spacing;
  }
  out.height = y;
  return out;
}

AppTileGridLayout::Frames AppTileGridLayout::frames(double width) const {
  return frames(count(), width, [this](int index, double w) -> double {
    QLayoutItem* item = items_[size_t(index)];
    if (item->hasHeightForWidth())
      return item->heightForWidth(int(std::lround(w)));
    return item->sizeHint().height();
  });
}

void AppTileGridLayout::addItem(QLayoutItem* item) {
  items_.push_back(item);
}

int AppTileGridLayout::count() const {
  return int(items_.size());
}

QLayoutItem* AppTileGridLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[size_t(index)] : nullptr;
}

QLayoutItem* AppTileGridLayout::takeAt(int index) {
  if (index < 0 || index >= count())
    return nullptr;
  QLayoutItem* item = items_[size_t(index)];
  items_.erase(items_.begin() + index);
  return item;
}

QSize AppTileGridLayout::sizeHint() const {
  const double W = fallbackWidth();
  return QSize(int(W), int(std::ceil(frames(W).height)));
}

QSize AppTileGridLayout::minimumSize() const {
  // Never squeezed below the height its current width needs.
  const double width = geometry().width() > 0 ? geometry().width() : fallbackWidth();
  return QSize(int(minimumTileWidth), int(std::ceil(frames(width).height)));
}

int AppTileGridLayout::heightForWidth(int width) const {
  return int(std::ceil(frames(double(width)).height));
}

void AppTileGridLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const Frames f = frames(double(rect.width()));
  for (size_t i = 0; i < items_.size(); ++i) {
    const QRectF& frame = f.frames[i];
    // Frames are relative to the layout, so the rect's origin is added. An empty frame gets zero
    // size, or the child would stay at its earlier place.
    const QRect placed =
        frame.isEmpty()
            ? QRect(rect.topLeft(), QSize(0, 0))
            : QRect(QPoint(rect.x() + int(std::lround(frame.x())),
                           rect.y() + int(std::lround(frame.y()))),
                    QSize(int(std::lround(frame.width())), int(std::lround(frame.height()))));
    items_[i]->setGeometry(placed);
  }
}

} // namespace orv
