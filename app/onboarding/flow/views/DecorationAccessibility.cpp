/*
 * Marks objects with a dynamic property and answers Qt's accessibility queries for marked widgets
 * with an interface that is invisible, unfocusable, textless and childless. For anything else the
 * factory returns null, which lets Qt go on to its other factories.
 */
#include "app/onboarding/flow/views/DecorationAccessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace orv {
namespace {

constexpr const char* decorationProperty = "orvDecoration";

class DecorationAccessible : public QAccessibleWidget {
public:
  explicit DecorationAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.invisible = true;
    s.focusable = false;
    return s;
  }
  QString text(QAccessible::Text) const override { return {}; }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
};

} // namespace

QAccessibleInterface* DecorationAccessibility::factory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType() || !object->property(decorationProperty).toBool())
    return nullptr;
  return new DecorationAccessible(static_cast<QWidget*>(object));
}

void DecorationAccessibility::hide(QObject* object) {
  // The static's initialiser runs on the first call only, so later calls just mark their object
  // and don't install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(&DecorationAccessibility::factory);
    return true;
  }();
  (void)installed;
  object->setProperty(decorationProperty, true);
}

} // namespace orv
