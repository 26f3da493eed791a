#include "app/notices/views/OwnControlAreas.h"

#include "app/dictation/take/views/TransparentPanel.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>

namespace orv {
namespace {

bool isControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTabBar*>(w);
}

// A rectangle of `w` (its own top-down coordinates) on the screens, bottom-up.
ScreenRect onScreens(const QWidget* w, const QRect& local, double primaryBottom) {
  const QPoint at = w->mapToGlobal(local.topLeft());
  return flippedRect(
      {double(at.x()), double(at.y()), double(local.width()), double(local.height())},
      primaryBottom);
}

} // namespace

std::vector<ScreenRect> OwnControlAreas::collect(const QWidget* except) {
  std::vector<ScreenRect> areas;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary)
    return areas;
  const double bottom = primary->geometry().y() + primary->geometry().height();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == except || !window->isVisible() || window->isMinimized())
      continue;
    if (auto* panel = qobject_cast<TransparentPanel*>(window)) {
      const QRect card = panel->interactiveRect().toAlignedRect();
      // Also while it fades in: it is on its way to the front.
      if (!card.isEmpty())
        areas.push_back(onScreens(panel, card, bottom));
      continue;
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!isControl(w) || !w->isVisible() || !w->isEnabled())
        continue;
      // Only the part in view: a control scrolled away or under another widget is not there.
      const QRect shown = w->visibleRegion().boundingRect();
      if (!shown.isEmpty())
        areas.push_back(onScreens(w, shown, bottom));
    }
  }
  return areas;
}

} // namespace orv
