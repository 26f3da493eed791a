/*
 * Builds a window-modal alert of fixed width whose buttons paint themselves. Buttons are added
 * after construction and before showing, since showEvent picks the one to focus; from then on
 * Return goes to whichever button has the focus. A click stores its button in clicked_ and ends
 * the dialog, while Escape goes through reject, which stores the first cancel button. Primary and
 * destructive buttons both end in accept, so callers tell them apart by clickedButton.
 */
#include "app/design/views/DesignAlert.h"

#include "app/design/AppColor.h"
#include "app/design/AppFont.h"
#include "app/design/views/QtTokens.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orv {
namespace {

constexpr int alertWidth = 400;
constexpr int alertPadding = 24;

// The token's size in pixels, as the pages around the alert draw their text.
QFont alertFont(const FontToken& token) {
  QFont font = toQFont(token);
  // A pixel size replaces any point size in the font; a fraction is cut off.
  font.setPixelSize(int(token.size));
  return font;
}

// One of the alert's buttons: a rounded pill, filled by its role, with a ring while it has the
// keyboard focus.
class AlertPillButton final : public QAbstractButton {
public:
  AlertPillButton(const QString& text, DesignAlert::Role role, QWidget* parent)
      : QAbstractButton(parent), role_(role) {
    setText(text);
    setAccessibleName(text);
    setFont(alertFont(AppFont::callout));
    QFont medium = font();
    medium.setWeight(QFont::Medium);
    setFont(medium);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
  QSize sizeHint() const override {
    // A label 30 pixels wide gets the minimum of 80; one of 90 gets 122, with 16 of padding on
    // each side.
    return {std::max(80, fontMetrics().horizontalAdvance(text()) + 32), 32};
  }

protected:
  // The ring shows only where the keyboard moved the focus, not on the button focused at open.
  void focusInEvent(QFocusEvent* event) override {
    keyboardFocus_ =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Return and Enter click the focused button here and do not reach the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      click();
      return;
    }
    QAbstractButton::keyPressEvent(event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill, label;
    switch (role_) {
    case DesignAlert::Role::cancel:
      fill = toQColor(AppColor::surfaceTertiary);
      label = toQColor(AppColor::textPrimary);
      break;
    case DesignAlert::Role::destructive:
      fill = toQColor(AppColor::danger);
      label = Qt::white;
      break;
    case DesignAlert::Role::primary:
      fill = toQColor(AppColor::accent);
      label = toQColor(AppColor::textPrimary.light); // dark text on the accent in both themes
      break;
    }
    if (isDown())
      fill = fill.darker(112);
    // The 2-pixel inset leaves room for the focus ring, whose line covers the outermost 1.5 pixels
    // of the widget.
    const QRectF shape = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, 8, 8);
    if (hasFocus() && keyboardFocus_) {
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(toQColor(AppColor::textPrimary), 1.5));
      painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 9, 9);
    }
    painter.setPen(label);
    painter.setFont(font());
    painter.drawText(shape, Qt::AlignCenter, text());
  }

private:
  DesignAlert::Role role_;
  bool keyboardFocus_ = false;
};

} // namespace

DesignAlert::DesignAlert(const QString& title, const QString& message, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(title);
  setWindowModality(Qt::WindowModal);
  setAccessibleName(title);
  // The side padding leaves 400 - 48 = 352 pixels for a wrapped line.
  setFixedWidth(alertWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(alertPadding, alertPadding, alertPadding, 20);
  column->setSpacing(8);
  title_ = wrappedTokenLabel(title, AppFont::headline, AppColor::textPrimary, this);
  title_->setFont(alertFont(AppFont::headline));
  title_->setObjectName("alertTitle");
  title_->setAccessibleDescription("heading");
  column->addWidget(title_);
  message_ = wrappedTokenLabel(message, AppFont::callout, AppColor::textSecondary, this);
  message_->setFont(alertFont(AppFont::callout));
  message_->setObjectName("alertMessage");
  // A hidden label takes no place in the layout, so an empty message leaves no gap.
  message_->setVisible(!message.isEmpty());
  column->addWidget(message_);
  column->addSpacing(12);
  buttonRow_ = new QHBoxLayout();
  buttonRow_->setSpacing(8);
  buttonRow_->addStretch(1);
  column->addLayout(buttonRow_);
}

QAbstractButton* DesignAlert::addButton(const QString& text, Role role, bool isDefault) {
  auto* button = new AlertPillButton(text, role, this);
  buttonRow_->addWidget(button);
  buttons_.push_back(button);
  if (role == Role::cancel && !cancel_)
    cancel_ = button;
  // An earlier cancel button gives way to a later button marked isDefault, while an unmarked
  // cancel button added once a default exists changes nothing. With several marked, the last one
  // wins.
  if (isDefault || (role == Role::cancel && !default_))
    default_ = button;
  connect(button, &QAbstractButton::clicked, this, [this, button, role] {
    clicked_ = button;
    if (role == Role::cancel)
      QDialog::reject();
    else
      accept();
  });
  return button;
}

QString DesignAlert::title() const {
  return title_->text();
}

QString DesignAlert::message() const {
  return message_->text();
}

void DesignAlert::setMessage(const QString& message) {
  message_->setText(message);
  message_->setVisible(!message.isEmpty());
  adjustSize();
}

void DesignAlert::reject() {
  // A button already stored is kept; with no cancel button this stays null.
  if (!clicked_)
    clicked_ = cancel_;
  QDialog::reject();
}

void DesignAlert::showEvent(QShowEvent* event) {
  // A window's layout sizes it without the wrapped lines' height for its width: a long message
  // would be cut.
  const int needed = heightForWidth(width());
  if (needed > height())
    resize(width(), needed);
  QDialog::showEvent(event);
  // value(0) gives null for an alert without buttons, where indexing would be out of range. The
  // focus reason below is neither Tab nor Backtab, so the ring stays hidden at open.
  QAbstractButton* first = default_ ? default_.data() : buttons_.value(0);
  if (first)
    first->setFocus(Qt::OtherFocusReason);
}

void DesignAlert::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), toQColor(AppColor::surface));
  painter.setPen(QPen(toQColor(AppColor::borderStrong), 1));
  // Half a pixel inwards puts the 1-pixel line exactly on the edge pixels; without it half the
  // line would fall outside the window.
  painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace orv
