/*
 * Makes a marked widget appear to assistive technology as one static text. combine sets a property
 * on the widget, and the factory, called by Qt when an interface is needed, looks for that
 * property.
 */
#include "app/design/views/CombinedAccessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace orv {
namespace {

constexpr const char* combinedProperty = "orvCombinedAccessible";

class CombinedAccessible final : public QAccessibleWidget {
public:
  explicit CombinedAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      return widget()->accessibleName();
    return QAccessibleWidget::text(t);
  }
  // These three agree that nothing is inside, so a reader cannot step into the child widgets.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

} // namespace

QAccessibleInterface* CombinedAccessibility::factory(const QString&, QObject* object) {
  // Null leaves an unmarked object to Qt's other factories.
  if (!object || !object->isWidgetType() || !object->property(combinedProperty).toBool())
    return nullptr;
  return new CombinedAccessible(static_cast<QWidget*>(object));
}

void CombinedAccessibility::combine(QWidget* widget) {
  static const bool installed = [] {
    QAccessible::installFactory(&CombinedAccessibility::factory);
    return true;
  }();
  (void)installed;
  widget->setProperty(combinedProperty, true);
}

} // namespace orv
