/*
 * Gives a widget that carries the selected property an accessible button interface. factory()
 * declines every other object, state() reads the property afresh at each query, and doAction()
 * clicks a real button or sends Return to a widget that is not one. install() has to run before
 * the first such widget is asked for its interface.
 */
#include "app/shell/views/LibraryAccessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QVariant>

namespace orv {
namespace {

class LibraryControlAccessible : public QAccessibleWidget {
public:
  explicit LibraryControlAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {
    addControllingSignal(QStringLiteral("clicked(bool)"));
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.selectable = true;
    s.selected = widget()->property(LibraryAccessibility::selectedProperty).toBool();
    return s;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name != pressAction())
      return;
    if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
      button->click();
      return;
    }
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(widget(), &down);
  }
};

} // namespace

QAccessibleInterface* LibraryAccessibility::factory(const QString&, QObject* object) {
  // The property's presence is tested, not its value, so an unselected control still qualifies.
  if (!object || !object->isWidgetType() || !object->property(selectedProperty).isValid())
    return nullptr;
  return new LibraryControlAccessible(static_cast<QWidget*>(object));
}

void LibraryAccessibility::install() {
  static const bool installed = [] {
    QAccessible::installFactory(&LibraryAccessibility::factory);
    return true;
  }();
  (void)installed;
}

} // namespace orv
