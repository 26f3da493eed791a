#include "app/design/views/ShellButtonBody.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>

namespace orv {

// Drawn above the label, so the ring is in front of it; it takes no clicks.
class ShellButtonBody::FocusRing : public QWidget {
public:
  explicit FocusRing(ShellButtonBody& button) : QWidget(&button), button_(button) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    button_.style().paintFocusRing(painter, rect(), button_.showsFocusRing());
  }

private:
  ShellButtonBody& button_;
};

namespace {
// A shell button as assistive technologies see it: a push button that also reports the
// selected state of its look (the current page's row).
class ShellButtonAccessible final : public QAccessibleWidget {
public:
  explicit ShellButtonAccessible(ShellButtonBody* button)
      : QAccessibleWidget(button, QAccessible::Button) {}
  QAccessible::State state() const override {
    auto s = QAccessibleWidget::state();
    auto* button = static_cast<ShellButtonBody*>(widget());
    s.selectable = true;
    s.selected = button->style().selected;
    s.pressed = button->isDown();
    return s;
  }
  QString text(QAccessible::Text t) const override {
    auto* button = static_cast<ShellButtonBody*>(widget());
    if (t == QAccessible::Name && !button->accessibleName().isEmpty())
      return button->accessibleName();
    if (t == QAccessible::Description && !button->toolTip().isEmpty())
      return button->toolTip();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction())
      static_cast<ShellButtonBody*>(widget())->click();
  }
};

QAccessibleInterface* shellButtonAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("orv::ShellButtonBody") && object && object->isWidgetType())
    return new ShellButtonAccessible(static_cast<ShellButtonBody*>(object));
  return nullptr;
}

// Whether the user's latest input was a key rather than the pointer: the focus a program or
// the window moves (a page closing, a panel going) draws the ring only after keyboard use.
class InputKindWatch final : public QObject {
public:
  static bool keyboardLast;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
    case QEvent::KeyPress:
      keyboardLast = true;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
      keyboardLast = false;
      break;
    default:
      break;
    }
    return false;
  }
};
bool InputKindWatch::keyboardLast = false;
} // namespace

ShellButtonBody::ShellButtonBody(DesktopShellButtonStyle style, QWidget* parent)
    : QAbstractButton(parent), style_(style), content_(new QHBoxLayout(this)),
      ring_(new FocusRing(*this)) {
  content_->setContentsMargins(0, 0, 0, 0);
  content_->setSpacing(0);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  updateOpacity();
  static const bool installed = [] {
    QAccessible::installFactory(shellButtonAccessible);
    if (QCoreApplication::instance())
      QCoreApplication::instance()->installEventFilter(new InputKindWatch);
    return true;
  }();
  (void)installed;
}

void ShellButtonBody::setSelected(bool selected) {
  if (style_.selected == selected)
    return;
  style_.selected = selected;
  update();
  if (QAccessible::isActive()) {
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }
}

void ShellButtonBody::setLabelFill(std::function<QColor()> fill, double cornerRadius) {
  labelFill_ = std::move(fill);
  labelFillRadius_ = cornerRadius;
  update();
}

QSize ShellButtonBody::sizeHint() const {
  return layout()->sizeHint();
}

QSize ShellButtonBody::minimumSizeHint() const {
  return layout()->minimumSize();
}

void ShellButtonBody::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  style_.paintBackground(painter, rect(), isDown());
  if (labelFill_) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(labelFill_());
    painter.drawRoundedRect(rect(), labelFillRadius_, labelFillRadius_);
  }
}

void ShellButtonBody::keyPressEvent(QKeyEvent* event) {
  const bool activates = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                         event->key() == Qt::Key_Enter;
  if (activates && event->modifiers() == Qt::NoModifier) {
    if (!event->isAutoRepeat())
      click();
    event->accept();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void ShellButtonBody::keyReleaseEvent(QKeyEvent* event) {
  // The press already ran the action; the button's own Space release would run it again.
  if (event->key() == Qt::Key_Space) {
    event->accept();
    return;
  }
  QAbstractButton::keyReleaseEvent(event);
}

void ShellButtonBody::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange)
    updateOpacity();
  QAbstractButton::changeEvent(event);
}

void ShellButtonBody::resizeEvent(QResizeEvent* event) {
  ring_->setGeometry(rect());
  ring_->raise();
  QAbstractButton::resizeEvent(event);
}

void ShellButtonBody::focusInEvent(QFocusEvent* event) {
  // The ring marks where the keyboard is: not the focus a click or the window's first focus
  // gives, which would leave it on a row while another page is shown.
  switch (event->reason()) {
  case Qt::TabFocusReason:
  case Qt::BacktabFocusReason:
  case Qt::ShortcutFocusReason:
  case Qt::OtherFocusReason:
    keyboardFocus_ = InputKindWatch::keyboardLast;
    break;
  case Qt::MouseFocusReason:
    keyboardFocus_ = false;
    break;
  default:
    break; // the window coming back keeps what it had
  }
  ring_->raise();
  ring_->update();
  QAbstractButton::focusInEvent(event);
}

void ShellButtonBody::focusOutEvent(QFocusEvent* event) {
  ring_->update();
  QAbstractButton::focusOutEvent(event);
}

void ShellButtonBody::updateOpacity() {
  const double opacity = style_.opacity(isEnabled());
  if (opacity >= 1.0) {
    setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = new QGraphicsOpacityEffect(this);
  effect->setOpacity(opacity);
  setGraphicsEffect(effect);
}

} // namespace orv
