/*
 * Wraps a line edit and keeps its keyboard focus and the painted outline in step with the owner's
 * choice. A click or a focus-in only emits focusRequested; the owner answers with setFocused,
 * which moves the real focus. eventFilter watches the line edit for focus changes that did not
 * come from setFocused, and focused_ tells the two apart.
 */
#include "app/account/views/SignupInputBox.h"

#include "app/account/views/AuthPainting.h"
#include "app/dictation/take/views/Palette.h"
#include "app/design/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace orv {

SignupInputBox::SignupInputBox(const QString& placeholder, bool isSecure, QWidget* parent)
    : QWidget(parent), placeholder_(placeholder), edit_(new QLineEdit(this)) {
  setFixedHeight(int(boxHeight));
  setCursor(Qt::IBeamCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(13, 0, 13, 0);
  row->addWidget(edit_);
  edit_->setFrame(false);
  edit_->setFont(Palette::font(14, QFont::Normal));
  edit_->setEchoMode(isSecure ? QLineEdit::Password : QLineEdit::Normal);
  edit_->setAccessibleName(placeholder);
  edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
  edit_->setStyleSheet("QLineEdit { background: transparent; color: white; border: none; "
                       "selection-background-color: rgba(255,255,255,60); }");
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::returnPressed, this, &SignupInputBox::returnPressed);
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    update();
    emit textEdited(text);
  });
  // textEdited fires only for the user's edits; textChanged also covers setText, so the
  // placeholder comes and goes then too.
  connect(edit_, &QLineEdit::textChanged, this, [this] { update(); });
}

void SignupInputBox::setFocused(bool on) {
  // Must be set before the focus moves: eventFilter then finds the flag already in line and emits
  // neither focusRequested nor focusLost for this change.
  focused_ = on;
  if (on && !edit_->hasFocus())
    edit_->setFocus(Qt::OtherFocusReason);
  else if (!on && edit_->hasFocus())
    edit_->clearFocus();
  update();
}

bool SignupInputBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::FocusIn && !focused_)
    emit focusRequested();
  if (watched == edit_ && event->type() == QEvent::FocusOut && focused_) {
    // Switching windows or opening a popup or menu leaves focused_ set, so the outline stays and
    // the returning focus raises no new request.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // The outline follows the real focus, so a box never looks focused while keys go elsewhere.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::MenuBarFocusReason) {
      focused_ = false;
      update();
      emit focusLost();
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Presses on the margins around the line edit land here; those that focus the line edit itself
// arrive through eventFilter.
void SignupInputBox::mousePressEvent(QMouseEvent* event) {
  if (isEnabled())
    emit focusRequested();
  QWidget::mousePressEvent(event);
}

void SignupInputBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF box(rect());
  painter.fillPath(AuthPainting::rounded(box, boxRadius), AuthPainting::white(0.06));
  if (focused_)
    AuthPainting::innerOutline(painter, box, boxRadius, AuthPainting::dark(Theme::accent), 1.5);
  else
    AuthPainting::innerOutline(painter, box, boxRadius, AuthPainting::white(0.12), 1);
  // The line edit's transparent background lets this text show through.
  if (edit_->text().isEmpty()) {
    painter.setFont(Palette::font(14, QFont::Normal));
    painter.setPen(AuthPainting::white(0.35));
    QRect text = edit_->geometry();
    // The line edit draws its text two pixels in from its own left edge.
    painter.drawText(text.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, placeholder_);
  }
}

} // namespace orv
