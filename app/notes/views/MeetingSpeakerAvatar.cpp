/*
 * Draws a speaker's disc from four stored values: the side, the name, the named flag and an
 * animated scale. `show` stores the first three and asks for a repaint. Enter and leave events go
 * through `hover`, which runs `grow_`; its callback writes `scale_` and repaints. `paintEvent`
 * computes colour and initials afresh from that state.
 */
#include "app/notes/views/MeetingSpeakerAvatar.h"

#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/meetings/MeetingSpeakerColor.h"
#include "app/notes/MeetingSpeakerContext.h"
#include "app/notes/views/MeetingDocumentStyle.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace orv {

MeetingSpeakerAvatar::MeetingSpeakerAvatar(int size, QWidget* parent)
    : QWidget(parent), size_(size), grow_(new QVariantAnimation(this)) {
  // Room for the disc grown under the pointer.
  const int box = int(std::ceil(size * 1.06));
  // Fixed at the grown size, so the hover changes no layout: a size of 30 gives 31.8, hence a 32
  // box.
  setFixedSize(box, box);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName({});
  grow_->setDuration(150);
  grow_->setEasingCurve(QEasingCurve::OutCubic);
  connect(grow_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    scale_ = v.toDouble();
    update();
  });
}

void MeetingSpeakerAvatar::show(MeetingParagraph::Side side, const std::string& name,
                                bool isNamed) {
  if (side == side_ && name == name_ && isNamed == isNamed_)
    return;
  side_ = side;
  name_ = name;
  isNamed_ = isNamed;
  update();
}

QString MeetingSpeakerAvatar::drawnInitials() const {
  return isNamed_ ? QString::fromStdString(meetingSpeakerInitials(name_)) : QString();
}

QColor MeetingSpeakerAvatar::fill() const {
  // The owner's colour for the user's side, the first guest's for the other.
  return meetingSpeakerColor(side_ == MeetingParagraph::Side::you, 1);
}

void MeetingSpeakerAvatar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QPointF centre(width() / 2.0, height() / 2.0);
  // Scales about the centre; without the two translations the disc would grow away from the
  // top-left corner.
  p.translate(centre);
  p.scale(scale_, scale_);
  p.translate(-centre);
  const double side = size_;
  const QRectF disc(centre.x() - side / 2, centre.y() - side / 2, side, side);
  p.setPen(Qt::NoPen);
  p.setBrush(fill());
  p.drawEllipse(disc);
  const auto initials = drawnInitials();
  // A named side whose initials come out empty falls back to the symbol too.
  if (isNamed_ && !initials.isEmpty()) {
    p.setPen(Qt::black);
    // Sized in pixels: the letters are a share of the disc, whatever the screen's resolution.
    QFont letters = MeetingDocumentStyle::font(13, QFont::Bold);
    // A disc of 30 gives 11.7, so 12 px; at least 1, because Qt rejects a pixel size of zero.
    letters.setPixelSize(std::max(1, int(std::lround(side * 0.39))));
    p.setFont(letters);
    p.drawText(disc, Qt::AlignCenter, initials);
  } else {
    SymbolGlyph::draw(p, "person.fill", disc, side * 0.42, QFont::DemiBold, Qt::black);
  }
}

void MeetingSpeakerAvatar::hover(bool on) {
  if (on == hovered_)
    return;
  hovered_ = on;
  grow_->stop();
  // Starting from the current scale keeps a reversal halfway from jumping.
  grow_->setStartValue(scale_);
  grow_->setEndValue(on ? 1.06 : 1.0);
  grow_->start();
}

void MeetingSpeakerAvatar::enterEvent(QEnterEvent*) {
  hover(true);
}

void MeetingSpeakerAvatar::leaveEvent(QEvent*) {
  hover(false);
}

void MeetingSpeakerAvatar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
    onTap();
}

} // namespace orv
