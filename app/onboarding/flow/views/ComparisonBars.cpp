/*
 * Draws labelled bars that grow from zero to their share of a track, with an optional headline and
 * sticker above and an optional caption below. The first show starts the growth, and painting
 * samples growth and sticker pose from the clock, so a frame depends only on the time. The drawing
 * routine uses just what it is handed and keeps no animation state.
 */
#include "app/onboarding/flow/views/ComparisonBars.h"

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/flow/StageDriver.h"
#include "app/onboarding/flow/views/StickerIcon.h"
#include "platform/screens/ReduceMotion.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QUuid>

#include <algorithm>

namespace orv {
namespace {

QColor barsWhite(double alpha) {
  return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QFont barsValueFont() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPixelSize(13);
  f.setWeight(QFont::DemiBold);
  return f;
}

} // namespace

// The random id keeps two rows with the same label and value distinct.
ComparisonBars::Row::Row(std::string label, std::string value, double fraction, bool isOurs)
    : id(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()), label(std::move(label)),
      value(std::move(value)), fraction(fraction), isOurs(isOurs) {}

// growth_ is initialised from grown_, so grown_ must be declared before it. Built in still mode,
// the bars start full and never animate.
ComparisonBars::ComparisonBars(Content content, Clock& clock, QWidget* parent)
    : StageView(naturalSize, clock, parent), content_(std::move(content)),
      grown_(StageDriver::isStill()), growth_(grown_ ? 1 : 0) {}

// A track of 400 with fraction 0.25 at growth 0.5 gives 50. A negative fraction counts as 0.
double ComparisonBars::fillWidth(const Content& content, const Row& row, double growth) {
  return std::max(0.0, content.trackW * row.fraction) * growth;
}

double ComparisonBars::growth() const {
  return growth_.value(clock().now());
}

void ComparisonBars::paintFrame(QPainter& p, const QRectF& frame, const Content& c, double growth,
                                const StickerPose& stickerPose) {
  p.save();
  double y = frame.top();
  if (c.headline) {
    const QFont headlineFont = Palette::font(30, QFont::Bold);
    const QFont noteFont = Palette::font(12, QFont::Normal);
    const double hH = QFontMetricsF(headlineFont).height();
    const double nH = c.headlineNote ? 3 + QFontMetricsF(noteFont).height() : 0;
    // The taller of sticker and text sets the row height, and both are centred in it. With text 44
    // high, the 38 high sticker starts 3 below the top.
    const double rowH = std::max(c.sticker ? 38.0 : 0.0, hH + nH);
    double x = frame.left();
    if (c.sticker) {
      StickerIcon::paint(p, *c.sticker, c.stickerFallback, QRectF(x, y + rowH / 2 - 19, 38, 38),
                         stickerPose);
      x += 38 + 12;
    }
    const double top = y + rowH / 2 - (hH + nH) / 2;
    p.setFont(headlineFont);
    p.setPen(Palette::accent.dark);
    // Drawing at a point places the baseline, so the ascent is added to the top edge.
    p.drawText(QPointF(x, top + QFontMetricsF(headlineFont).ascent()),
               QString::fromStdString(*c.headline));
    if (c.headlineNote) {
      p.setFont(noteFont);
      p.setPen(barsWhite(0.45));
      p.drawText(QPointF(x, top + hH + 3 + QFontMetricsF(noteFont).ascent()),
                 QString::fromStdString(*c.headlineNote));
    }
    y += rowH + 16;
  }
  const QFont labelFont = Palette::font(12, QFont::Normal);
  const QFont valueFont = barsValueFont();
  // Label and value use different fonts, so both are centred in the taller line height.
  const double lineH =
      std::max(QFontMetricsF(labelFont).height(), QFontMetricsF(valueFont).height());
  for (size_t i = 0; i < c.rows.size(); ++i) {
    const Row& row = c.rows[i];
    if (i > 0)
      y += c.laneGap;
    const QRectF line(frame.left(), y, c.trackW, lineH);
    p.setFont(labelFont);
    p.setPen(barsWhite(0.65));
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(row.label));
    p.setFont(valueFont);
    p.setPen(row.isOurs ? Palette::accent.dark : barsWhite(1));
    p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(row.value));
    y += lineH + 8;
    QPainterPath track;
    track.addRoundedRect(QRectF(frame.left(), y, c.trackW, c.trackH), 9, 9);
    p.fillPath(track, barsWhite(0.05));
    const double w = fillWidth(c, row, growth);
    if (w > 0) {
      QColor fill = row.isOurs ? Palette::accent.dark : barsWhite(0.3);
      // Scales the colour's own alpha: for the other rows 0.3 * 0.75 = 0.225.
      fill.setAlphaF(fill.alphaF() * (row.isOurs ? 0.9f : 0.75f));
      QPainterPath bar;
      // Limits the horizontal radius to half the width while a bar is short, so a width of 6 gets
      // 3.
      bar.addRoundedRect(QRectF(frame.left(), y, w, c.trackH), std::min(9.0, w / 2), 9);
      p.fillPath(bar, fill);
    }
    y += c.trackH;
  }
  if (c.caption) {
    y += 16;
    p.setFont(Palette::font(13, QFont::Normal));
    p.setPen(barsWhite(0.7));
    p.drawText(QRectF(frame.left(), y, frame.width(), std::max(0.0, frame.bottom() - y)),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(*c.caption));
  }
  p.restore();
}

void ComparisonBars::paintStage(QPainter& p, const QRectF& frame) {
  const bool still = StageDriver::isStill();
  paintFrame(p, frame, content_, growth(), still ? StickerPose{} : sticker_.pose(clock().now()));
}

bool ComparisonBars::isMoving() const {
  const TimePoint now = clock().now();
  // Growth counts in still mode too, but the sticker does not, since its pose is then fixed.
  return !growth_.isSettled(now) || (!StageDriver::isStill() && sticker_.isMoving(now));
}

void ComparisonBars::showEvent(QShowEvent* event) {
  // Growth runs only on the first show. Outside still mode the sticker appears anew each time.
  if (!grown_) {
    grown_ = true;
    growth_.animate(1, TimingCurve::easeOut(0.55), clock().now());
  }
  if (!StageDriver::isStill())
    sticker_.appear(clock().now(), ReduceMotion::isOn());
  StageView::showEvent(event);
}

} // namespace orv
