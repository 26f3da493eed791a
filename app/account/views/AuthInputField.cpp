#include "app/account/views/AuthInputField.h"

#include "app/account/views/AuthPainting.h"
#include "app/dictation/take/views/Palette.h"
#include "app/design/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace orv {
namespace {
constexpr double sidePadding = 14;
constexpr double fieldRadius = 12;
QFont fieldTitleFont() {
  return Palette::font(13, QFont::Medium);
}
QFont entryFont() {
  return Palette::font(14, QFont::Normal);
}
} // namespace

AuthInputField::AuthInputField(QString title, QString placeholder, bool isSecure, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), placeholder_(std::move(placeholder)),
      edit_(new QLineEdit(this)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  edit_->setFrame(false);
  edit_->setFont(entryFont());
  edit_->setEchoMode(isSecure ? QLineEdit::Password : QLineEdit::Normal);
  edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
  edit_->setAccessibleName(title_);
  QPalette p = edit_->palette();
  p.setColor(QPalette::Base, Qt::transparent);
  p.setColor(QPalette::Text, Qt::white);
  p.setColor(QPalette::Highlight, AuthPainting::dark(Theme::accent, 0.45));
  p.setColor(QPalette::HighlightedText, Qt::white);
  edit_->setPalette(p);
  edit_->setStyleSheet("QLineEdit { background: transparent; border: none; color: white; }");
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    update();
    emit textChanged(text);
  });
  setFocusProxy(edit_);
}

void AuthInputField::setText(const QString& text) {
  if (edit_->text() != text)
    edit_->setText(text);
}

double AuthInputField::titleHeight() const {
  return std::ceil(QFontMetricsF(fieldTitleFont()).height());
}

QRectF AuthInputField::boxRect() const {
  return QRectF(0, titleHeight() + titleGap, width(), boxHeight);
}

QSize AuthInputField::sizeHint() const {
  return {320, int(titleHeight() + titleGap + boxHeight)};
}

QSize AuthInputField::minimumSizeHint() const {
  return {80, sizeHint().height()};
}

void AuthInputField::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  QRectF box = boxRect();
  edit_->setGeometry(
      QRectF(box.left() + sidePadding, box.top(), box.width() - 2 * sidePadding, box.height())
          .toRect());
}

bool AuthInputField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    isFocused_ = event->type() == QEvent::FocusIn;
    update();
  }
  return QWidget::eventFilter(watched, event);
}

void AuthInputField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(fieldTitleFont());
  painter.setPen(AuthPainting::white(0.8));
  painter.drawText(QRectF(0, 0, width(), titleHeight()), Qt::AlignLeft | Qt::AlignVCenter, title_);
  QRectF box = boxRect();
  painter.fillPath(AuthPainting::rounded(box, fieldRadius), AuthPainting::dark(Theme::fieldFill));
  if (edit_->text().isEmpty() && !placeholder_.isEmpty()) {
    painter.setFont(entryFont());
    painter.setPen(AuthPainting::white(0.35));
    painter.drawText(box.adjusted(sidePadding + 2, 0, -sidePadding, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, placeholder_);
  }
  if (isFocused_)
    AuthPainting::outline(painter, box, fieldRadius, AuthPainting::dark(Theme::accent), 1.5);
  else
    AuthPainting::outline(painter, box, fieldRadius, AuthPainting::white(0.12), 1);
}

} // namespace orv
