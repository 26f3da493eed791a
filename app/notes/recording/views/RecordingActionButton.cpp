/*
 * Paints an action button by hand on top of QAbstractButton, which still supplies the click,
 * pressed and enabled handling. The setters change the state and schedule a repaint, and
 * `paintEvent` derives the whole picture from that state: background, then symbol or busy arc,
 * then caption. Colours are resolved against the widget at each paint.
 */
#include "app/notes/recording/views/RecordingActionButton.h"

#include "app/notes/recording/views/RecordingPalette.h"
#include "app/notes/recording/views/RecordingSymbol.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

RecordingActionButton::RecordingActionButton(std::string symbol, QString caption, bool prominent,
                                             QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), prominent_(prominent) {
  setText(caption);
  setAccessibleName(caption);
  setFixedHeight(44);
  setMinimumWidth(60);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

void RecordingActionButton::setSymbol(std::string symbol) {
  if (symbol == symbol_)
    return;
  symbol_ = std::move(symbol);
  update();
}

void RecordingActionButton::setCaption(const QString& caption) {
  if (caption == text())
    return;
  // The base class's setText schedules the repaint itself, so unlike the other setters this one
  // needs no update().
  setText(caption);
  setAccessibleName(caption);
}

void RecordingActionButton::setBusy(bool busy) {
  if (busy == busy_)
    return;
  busy_ = busy;
  update();
}

void RecordingActionButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor ink = RecordingPalette::resolve(RecordingPalette::textPrimary, *this);
  if (prominent_) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(shape, RecordingPalette::resolve(RecordingPalette::accent, *this));
    ink = Qt::black;
  }
  // The half-strength ink reaches the symbol and the caption, but not the accent background or the
  // busy arc, which take their own colour.
  if (!isEnabled() || isDown())
    ink.setAlphaF(0.5f);
  const QRectF iconBox(0, 2, width(), 20);
  if (busy_) {
    QPen pen(RecordingPalette::resolve(RecordingPalette::accent, *this), 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock: this starts
    // at the top and runs 270 degrees clockwise, leaving the upper left quarter open.
    p.drawArc(QRectF(width() / 2.0 - 7, 5, 14, 14), 90 * 16, -270 * 16);
  } else {
    RecordingSymbol::draw(p, symbol_, iconBox, 18, QFont::Medium, ink);
  }
  p.setPen(ink);
  p.setFont(RecordingPalette::font(11, QFont::DemiBold));
  p.drawText(QRectF(0, 24, width(), 16), Qt::AlignCenter, text());
}

} // namespace orv
