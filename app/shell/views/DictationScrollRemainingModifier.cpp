#include "app/shell/views/DictationScrollRemainingModifier.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace orv {

DictationScrollRemainingModifier::DictationScrollRemainingModifier(QScrollArea& area,
                                                                   Binding<double> remaining)
    : QObject(&area), area_(area), remaining_(std::move(remaining)) {
  // The scroll bar's maximum is the content height less the visible height, its value the
  // content's offset: what is left below is their difference.
  QScrollBar* bar = area.verticalScrollBar();
  connect(bar, &QScrollBar::rangeChanged, this, [this] { measure(); });
  connect(bar, &QScrollBar::valueChanged, this, [this] { measure(); });
  measure();
}

void DictationScrollRemainingModifier::measure() {
  const QScrollBar* bar = area_.verticalScrollBar();
  const double remaining = std::max(0, bar->maximum() - bar->value());
  if (remaining_.get() != remaining)
    remaining_.set(remaining);
}

} // namespace orv
