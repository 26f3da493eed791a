/*
 * Adapts a row-wrapping engine to Qt's layout interface. The size hints of non-empty items go in
 * as plain sizes, and the engine's totals and frames come back as Qt sizes and child geometries.
 * Measuring and placing read the same filtered list, so hidden children count in neither.
 */
#include "app/dictation/take/views/FlowBoxLayout.h"

#include <cmath>

namespace orv {

FlowBoxLayout::FlowBoxLayout(double spacing, FlowLayoutEngine::Policy policy, QWidget* parent)
    : QLayout(parent), engine_{spacing, policy} {
  setContentsMargins(0, 0, 0, 0);
}

FlowBoxLayout::~FlowBoxLayout() {
  // takeAt returns null once the list is empty, which ends the loop. The layout owns its items,
  // but deleting a widget's item leaves the widget alive.
  while (QLayoutItem* item = takeAt(0))
    delete item;
}

void FlowBoxLayout::addItem(QLayoutItem* item) {
  items_.append(item);
}

int FlowBoxLayout::count() const {
  return int(items_.size());
}

QLayoutItem* FlowBoxLayout::itemAt(int index) const {
  return items_.value(index);
}

QLayoutItem* FlowBoxLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

std::vector<FlowLayoutEngine::Size> FlowBoxLayout::childSizes() const {
  std::vector<FlowLayoutEngine::Size> sizes;
  for (QLayoutItem* item : items_) {
    // The sizes keep the order of items_ with gaps closed up, so setGeometry has to skip by the
    // same test.
    if (item->isEmpty())
      continue;
    const QSize hint = item->sizeHint();
    sizes.push_back({double(hint.width()), double(hint.height())});
  }
  return sizes;
}

FlowLayoutEngine::Size FlowBoxLayout::measure(std::optional<double> width) const {
  return engine_.measure(childSizes(), width);
}

QSize FlowBoxLayout::sizeHint() const {
  const auto size = measure(std::nullopt);
  // Rounded up so that a fractional size is not cut: 40.2 becomes 41.
  return QSize(int(std::ceil(size.width)), int(std::ceil(size.height)));
}

QSize FlowBoxLayout::minimumSize() const {
  return QSize(0, 0);
}

int FlowBoxLayout::heightForWidth(int width) const {
  return int(std::ceil(measure(double(width)).height));
}

void FlowBoxLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const auto frames = engine_.place(childSizes(), {double(rect.x()), double(rect.y()),
                                                   double(rect.width()), double(rect.height())});
  // Counts non-empty items only, because frames has no entry for the others: with A, a hidden B
  // and C, C takes frames[1].
  size_t i = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty())
      continue;
    const auto& f = frames[i++];
    item->setGeometry(
        QRect(int(std::lround(f.x)), int(std::lround(f.y)), int(f.width), int(f.height)));
  }
}

} // namespace orv
