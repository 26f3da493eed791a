/*
 * Implements a button that paints a style's background, an optional fill and, through a child
 * widget above its labels, a focus ring. Space, Return and Enter act on the press, not the
 * release, so the two key handlers must change together. Enabled changes feed the style's opacity,
 * applied as a graphics effect to the button and its children.
 */
#include "app/shell/views/ShellButtonBody.h"

#include <QBoxLayout>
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
    button_.style().paintFocusRing(painter, rect(), button_.hasFocus());
  }

private:
  ShellButtonBody& button_;
};

ShellButtonBody::ShellButtonBody(DesktopShellButtonStyle style, QWidget* parent)
    : QAbstractButton(parent), style_(style), content_(new QHBoxLayout(this)),
      ring_(new FocusRing(*this)) {
  content_->setContentsMargins(0, 0, 0, 0);
  content_->setSpacing(0);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  updateOpacity();
}

void ShellButtonBody::setSelected(bool selected) {
  style_.selected = selected;
  update();
}

// The colour function is kept and called at each paint, so a repaint picks up a changed colour; an
// empty function turns the fill off.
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
    // A held key sends repeated presses; they are accepted without a click, so one hold runs the
    // action once.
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
  // The ring is not in the layout, so its geometry has to follow the button's here.
  ring_->setGeometry(rect());
  // Labels added after the constructor stack above the ring, so it is raised again here and on
  // focus.
  ring_->raise();
  QAbstractButton::resizeEvent(event);
}

void ShellButtonBody::focusInEvent(QFocusEvent* event) {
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
  // At full opacity the effect is removed, which spares the button an offscreen render; below it,
  // a new effect replaces the old one, which Qt deletes.
  if (opacity >= 1.0) {
    setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = new QGraphicsOpacityEffect(this);
  effect->setOpacity(opacity);
  setGraphicsEffect(effect);
}

} // namespace orv
