/*
 * Lays out the rename form and turns typing, clicks and keys into the owner's callbacks.
 * MeetingRenameForm judges the text both for enabling Save and for the name handed on. Neither
 * commit() nor cancel() closes the popup, while hideEvent() gives back the focus that popUp()
 * remembered.
 */
#include "app/meetings/panel/views/MeetingSpeakerRenamePopover.h"

#include "app/meetings/panel/views/MeetingPanelStyle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

MeetingSpeakerRenamePopover::MeetingSpeakerRenamePopover(const std::string& initialName,
                                                         const std::string& placeholder,
                                                         QWidget* parent)
    : QWidget(parent, Qt::Popup) {
  // The popup frees itself once closed, so its owner must not use it afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedWidth(220);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  column->addWidget(MeetingPanelStyle::heading("Rename Speaker"));
  field_ = new QLineEdit(QString::fromStdString(initialName));
  field_->setPlaceholderText(QString::fromStdString(placeholder));
  field_->setFont(MeetingPanelStyle::font(13));
  column->addWidget(field_);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  cancel_ = new QPushButton("Cancel");
  cancel_->setFlat(true);
  cancel_->setFont(MeetingPanelStyle::font(12));
  save_ = new QPushButton("Save");
  save_->setFont(MeetingPanelStyle::font(12, QFont::Medium));
  save_->setDefault(true);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);
  buttons->addWidget(save_);
  column->addLayout(buttons);

  auto refresh = [this] {
    save_->setEnabled(MeetingRenameForm{field_->text().toStdString()}.canSave());
  };
  connect(field_, &QLineEdit::textChanged, this, refresh);
  // Return reaches commit() even while Save is disabled; commit() then finds no name and does
  // nothing.
  connect(field_, &QLineEdit::returnPressed, this, [this] { commit(); });
  connect(save_, &QPushButton::clicked, this, [this] { commit(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
  // The initial text was set before the signal was connected, so the button's first state has to
  // be worked out by hand.
  refresh();
}

void MeetingSpeakerRenamePopover::popUp(QWidget* anchor) {
  // Must be read before the popup takes the focus for its field.
  focusBefore_ = QApplication::focusWidget();
  // Settles the size first, since the centring below uses width().
  adjustSize();
  if (anchor) {
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    // An anchor 100 wide and 20 high at (300, 200) gives a point at (350, 220), so the 220 wide
    // popup opens at (240, 224).
    move(below.x() - width() / 2, below.y() + 4);
  }
  show();
  activateWindow();
  field_->setFocus(Qt::PopupFocusReason);
}

void MeetingSpeakerRenamePopover::commit() {
  const auto name = MeetingRenameForm{field_->text().toStdString()}.committedName();
  if (name && onSave)
    onSave(*name);
}

void MeetingSpeakerRenamePopover::cancel() {
  if (onCancel)
    onCancel();
}

void MeetingSpeakerRenamePopover::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Handled here because QWidget would close a popup on Escape by itself, without calling
    // onCancel.
    cancel();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MeetingSpeakerRenamePopover::hideEvent(QHideEvent*) {
  // Runs however the popup closes. The QPointer is null if the earlier widget has been deleted
  // meanwhile.
  if (focusBefore_)
    focusBefore_->setFocus(Qt::PopupFocusReason);
  if (onClosed)
    onClosed();
}

void MeetingSpeakerRenamePopover::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(MeetingPanelStyle::borderStrong(), 1));
  p.setBrush(MeetingPanelStyle::surface());
  // The half-pixel inset puts the 1 px border on whole pixels.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace orv
