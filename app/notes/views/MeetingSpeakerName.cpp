#include "app/notes/views/MeetingSpeakerName.h"

#include "app/notes/views/MeetingDocumentStyle.h"
#include "app/notes/views/MeetingRenameTip.h"
#include "base/TextTrim.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace orv {
namespace {

// The field: 150 wide, 8 pt and 3 pt inside, and 2 pt around it for the focus ring.
constexpr int fieldWidth = 150;
constexpr int ringRoom = 2;
// The shown label's box reaches 3 pt left and right and 1 pt above and below the text.
constexpr int labelPadX = 3;
constexpr int labelPadY = 1;

} // namespace

MeetingSpeakerName::MeetingSpeakerName(const MeetingSpeakerContext& context, QWidget* tipLayer,
                                       QWidget* parent)
    : QWidget(parent), context_(context), tipLayer_(tipLayer) {
  setCursor(Qt::PointingHandCursor);
  setAccessibleDescription("Renames every line by this person");
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

MeetingSpeakerName::~MeetingSpeakerName() {
  if (tip_)
    tip_->deleteLater();
}

void MeetingSpeakerName::show(Side side, std::string key, QFont font, QColor color,
                              std::optional<std::string> fallback) {
  side_ = side;
  key_ = std::move(key);
  font_ = std::move(font);
  color_ = std::move(color);
  fallback_ = std::move(fallback);
  refresh();
}

MeetingResolvedSpeaker MeetingSpeakerName::resolved() const {
  return context_.resolve(side_, fallback_);
}

QString MeetingSpeakerName::shownText() const {
  return QString::fromStdString(resolved().name);
}

bool MeetingSpeakerName::isItalic() const {
  return !resolved().isNamed;
}

void MeetingSpeakerName::refresh() {
  const bool editingNow = context_.editing.get && context_.editing.get() == key_;
  if (editingNow && !editing_)
    enterRename();
  else if (!editingNow && editing_)
    leaveRename();
  const auto speaker = resolved();
  setToolTip("Rename " + QString::fromStdString(speaker.name));
  setAccessibleName(QString::fromStdString(speaker.name));
  if (editing_ && tip_)
    tip_->show(speaker.lines, speaker.name);
  updateGeometry();
  update();
}

void MeetingSpeakerName::enterRename() {
  editing_ = true;
  if (!field_) {
    field_ = new QLineEdit(this);
    field_->setFrame(false);
    field_->installEventFilter(this);
  }
  field_->setFont(font_);
  field_->setFixedWidth(fieldWidth);
  field_->setStyleSheet(QString("QLineEdit { background: %1; color: %2; border: 1.5px solid %3;"
                                " border-radius: 7px; padding: 3px 8px; }")
                            .arg(MeetingDocumentStyle::fieldFill().name(QColor::HexArgb),
                                 MeetingDocumentStyle::textPrimary().name(QColor::HexArgb),
                                 MeetingDocumentStyle::accent().name(QColor::HexArgb)));
  field_->adjustSize();
  field_->move(ringRoom, ringRoom);
  if (tipLayer_ && !tip_)
    tip_ = new MeetingRenameTip(tipLayer_);
  beginEditing();
  field_->show();
  if (tip_) {
    const auto speaker = resolved();
    tip_->show(speaker.lines, speaker.name);
    placeTip();
    tip_->setVisible(true);
    tip_->raise();
  }
  field_->setFocus(Qt::MouseFocusReason);
}

void MeetingSpeakerName::beginEditing() {
  const auto speaker = resolved();
  field_->setPlaceholderText(QString::fromStdString(speaker.name));
  // A side without a name of its own (or the user's side still called "You") starts blank,
  // its default as the placeholder; a name can be corrected in place.
  const bool blank =
      (!speaker.isNamed && !speaker.isYou) || (speaker.isYou && speaker.name == "You");
  field_->setText(blank ? QString() : QString::fromStdString(speaker.name));
  field_->selectAll();
}

void MeetingSpeakerName::leaveRename() {
  editing_ = false;
  closing_ = true; // hiding the focused field moves the focus: that is no commit
  if (tip_)
    tip_->hide();
  if (field_)
    field_->hide();
  closing_ = false;
}

void MeetingSpeakerName::placeTip() {
  if (!tip_ || !field_ || !tipLayer_)
    return;
  const QPoint fieldTopLeft = field_->mapTo(tipLayer_, QPoint(0, 0));
  tip_->move(fieldTopLeft +
             QPoint(-MeetingRenameTip::shadowRoom, 32 - MeetingRenameTip::shadowRoom));
  tip_->raise();
}

void MeetingSpeakerName::commit() {
  if (!editing_)
    return;
  const std::string draft(TextTrim::whitespace(field_->text().toStdString()));
  const Side side = side_;
  // Copies: clearing `editing` redraws the page, and the rename may rebuild it.
  const auto onRename = context_.onRename;
  if (context_.editing.set)
    context_.editing.set(std::nullopt);
  if (!draft.empty() && onRename)
    onRename(side, draft);
}

void MeetingSpeakerName::cancel() {
  if (editing_ && context_.editing.set)
    context_.editing.set(std::nullopt);
}

bool MeetingSpeakerName::eventFilter(QObject* watched, QEvent* event) {
  if (watched != field_)
    return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::ShortcutOverride) {
    // Return and Escape belong to the field while it is open, not to the window's shortcuts.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
      event->accept();
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      cancel();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      commit();
      return true;
    }
  } else if (event->type() == QEvent::FocusOut && !closing_ && editing_) {
    // Clicking elsewhere commits, the field's own context menu does not. Qt moves the focus
    // before the click reaches what was clicked, so the decision waits for the click: a click
    // that starts another rename takes the key first, and this draft is dropped.
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
      QTimer::singleShot(0, this, [this] {
        if (editing_ && field_ && !field_->hasFocus() && context_.editing.get &&
            context_.editing.get() == key_)
          commit();
      });
  }
  return QWidget::eventFilter(watched, event);
}

QSize MeetingSpeakerName::sizeHint() const {
  if (editing_ && field_)
    return QSize(fieldWidth + 2 * ringRoom, field_->sizeHint().height() + 2 * ringRoom);
  QFont f = font_;
  f.setItalic(isItalic());
  const QFontMetrics metrics(f);
  return QSize(metrics.horizontalAdvance(shownText()) + 2 * labelPadX + 1,
               metrics.height() + 2 * labelPadY);
}

void MeetingSpeakerName::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (editing_ && field_) {
    // The focus ring: 9 pt corners, 4 pt wide, reaching 2 pt outside the field.
    QPainterPath ring;
    ring.addRoundedRect(QRectF(field_->geometry()), 9, 9);
    p.setPen(QPen(MeetingDocumentStyle::withAlpha(MeetingDocumentStyle::accent(), 0.15), 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ring);
    return;
  }
  if (hovered_) {
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 5, 5);
    p.fillPath(box, QColor(255, 255, 255, int(255 * 0.08)));
  }
  QFont f = font_;
  f.setItalic(isItalic());
  p.setFont(f);
  p.setPen(color_);
  p.drawText(rect().adjusted(labelPadX, labelPadY, -labelPadX, -labelPadY),
             Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

void MeetingSpeakerName::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void MeetingSpeakerName::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void MeetingSpeakerName::mousePressEvent(QMouseEvent* event) {
  if (editing_ || event->button() != Qt::LeftButton ||
      !rect().contains(event->position().toPoint()))
    return;
  if (context_.editing.set)
    context_.editing.set(key_);
}

} // namespace orv
