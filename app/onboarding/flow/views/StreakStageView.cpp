/*
 * Paints the streak stage as a function of progress and fade: header, day grid and caption are
 * laid out afresh for each frame from font metrics and the values StreakStage computes. The driver
 * turns the clock into progress and fade, and paintStage passes them on with the flame's pose. The
 * static paintFrame keeps no state, so a caller can paint a chosen moment directly. When the
 * driver reports stillness, a fixed frame with a resting flame is painted and isMoving is false,
 * so no further frames are asked for.
 */
#include "app/onboarding/flow/views/StreakStageView.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/views/StageCaptionView.h"
#include "app/onboarding/flow/views/StickerIcon.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

QColor streakWhite(double alpha) {
  return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QColor streakAccent(double alpha = 1) {
  QColor c = Palette::accent.dark;
  c.setAlphaF(float(alpha));
  return c;
}

double streakLineHeight(const QFont& font) {
  return QFontMetricsF(font).height();
}

// The centre maps to itself, so the shape grows or shrinks in place. The change stays on the
// painter; callers wrap it in save and restore.
void paintScaledAbout(QPainter& p, QPointF centre, double scale) {
  p.translate(centre);
  p.scale(scale, scale);
  p.translate(-centre);
}

void paintDayCell(QPainter& p, const QRectF& box, const StreakStage::Cell& cell, int notes) {
  p.save();
  // Multiplied, not set, so that the stage's fade still applies to the cell.
  p.setOpacity(p.opacity() * cell.opacity);
  paintScaledAbout(p, box.center(), cell.scale);
  QPainterPath shape;
  shape.addRoundedRect(box, 10, 10);
  p.fillPath(shape, streakWhite(0.05));
  if (cell.dayFill > 0) {
    p.fillPath(shape, streakAccent(0.16 * cell.dayFill));
    // A 1-wide pen is centred on its path, so the outline is moved in by half a unit to stay
    // inside the box; the radius drops from 10 to 9.5 to match.
    const QRectF edge = box.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(streakAccent(0.55 * cell.dayFill), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(edge, 9.5, 9.5);
  }
  // The day's dots in rows of three, centred.
  const std::vector<int> rows = StreakStage::dotRows(notes);
  const double dot = 5, gap = 3;
  // Two rows take 2 * 5 + 1 * 3 = 13. The row count becomes a double before 1 is taken off, since
  // the unsigned size of an empty list would wrap around; a day without notes gets height 0.
  const double height = rows.size() * dot + std::max<double>(0, double(rows.size()) - 1) * gap;
  double y = box.center().y() - height / 2;
  int j = 0;
  p.setPen(Qt::NoPen);
  for (int inRow : rows) {
    // A full row of three takes 3 * 5 + 2 * 3 = 21, and a shorter row is centred by its own width.
    const double width = inRow * dot + (inRow - 1) * gap;
    double x = box.center().x() - width / 2;
    // j runs on across the rows, so each dot has its own place in the day's sequence; x moves on
    // even when a dot is skipped, which keeps the others in their slots.
    for (int k = 0; k < inRow; ++k, ++j, x += dot + gap) {
      const double d = StreakStage::dotProgress(j, notes, cell.dayFill);
      if (d <= 0)
        continue;
      // The dot's scale starts from 0.4 and follows the eased progress, while its opacity follows
      // the plain progress.
      const double s = 0.4 + 0.6 * StreakStage::backOut(d);
      const QRectF r(x, y, dot, dot);
      p.save();
      p.setOpacity(p.opacity() * d);
      paintScaledAbout(p, r.center(), s);
      p.setBrush(streakAccent());
      p.drawEllipse(r);
      p.restore();
    }
    y += dot + gap;
  }
  p.restore();
}

} // namespace

// stage_ is declared before driver_ and so is ready when the driver reads its duration and dwell;
// swapping the members would hand over unset values.
StreakStageView::StreakStageView(Clock& clock, StreakStage stage, QWidget* parent)
    : StageView(naturalSize, clock, parent), stage_(stage.made()),
      driver_(stage_.duration, stage_.dwell, clock.now()) {
  setAccessibleName(QString::fromStdString(stage_.accessibilityLabel()));
}

void StreakStageView::paintFrame(QPainter& p, const QRectF& frame, const StreakStage& stage,
                                 double pr, double fade, const StickerPose& flamePose) {
  p.save();
  p.setOpacity(fade);
  const QFont dayFont = Palette::font(30, QFont::Bold);
  const QFont labelFont = Palette::font(12, QFont::Normal);
  const QFont noteFont = Palette::font(20, QFont::Bold);
  const QFont chipFont = Palette::font(11, QFont::Normal);
  const double dayColumn = streakLineHeight(dayFont) + 2 + streakLineHeight(labelFont);
  // The header is at least as tall as the 38-point flame, and taller when the fonts need it.
  const double headerH = std::max(38.0, dayColumn);
  const double midY = frame.top() + headerH / 2;

  // Header: the flame, the day counter, and at the trailing edge the notes and the chip.
  StickerPose pose = flamePose;
  // The stage's own growth multiplies the sticker's pose, so popping in and growing can overlap.
  pose.scale *= stage.flameScale(pr);
  StickerIcon::paint(p, Sticker::flame, "flame.fill", QRectF(frame.left(), midY - 19, 38, 38),
                     pose);
  const double textX = frame.left() + 38 + 12;
  const double dayTop = midY - dayColumn / 2;
  p.setFont(dayFont);
  p.setPen(streakAccent());
  p.drawText(QPointF(textX, dayTop + QFontMetricsF(dayFont).ascent()),
             QString::fromStdString(stage.dayCounterText(pr)));
  p.setFont(labelFont);
  p.setPen(streakWhite(0.45));
  const double labelBase =
      dayTop + streakLineHeight(dayFont) + 2 + QFontMetricsF(labelFont).ascent();
  p.drawText(QPointF(textX, labelBase), "Current streak");

  const QString chipText = "0 missed";
  // Left padding 9, symbol 12, gap 5, the text, right padding 9; the drawing below uses the same
  // numbers.
  const double chipW = 9 + 12 + 5 + QFontMetricsF(chipFont).horizontalAdvance(chipText) + 9;
  const double chipH = 5 + std::max(12.0, streakLineHeight(chipFont)) + 5;
  const QRectF chip(frame.right() - chipW, midY - chipH / 2, chipW, chipH);
  const double confirm = stage.confirm(pr);
  if (confirm > 0) {
    p.save();
    p.setOpacity(p.opacity() * confirm);
    QPainterPath capsule;
    capsule.addRoundedRect(chip, chipH / 2, chipH / 2);
    p.fillPath(capsule, streakAccent(0.12));
    SymbolGlyph::draw(p, "checkmark.circle.fill",
                      QRectF(chip.left() + 9, chip.center().y() - 6, 12, 12), 12, QFont::Normal,
                      streakAccent());
    p.setFont(chipFont);
    p.setPen(streakAccent());
    p.drawText(QRectF(chip.left() + 9 + 12 + 5, chip.top(), chipW, chip.height()),
               Qt::AlignLeft | Qt::AlignVCenter, chipText);
    p.restore();
  }
  const double noteColumn = streakLineHeight(noteFont) + 2 + streakLineHeight(labelFont);
  // Placed from the chip's edge even while the chip is hidden, so the counter does not jump when
  // it appears.
  const double noteRight = chip.left() - 12;
  const double noteTop = midY - noteColumn / 2;
  p.setFont(noteFont);
  p.setPen(streakWhite(1));
  p.drawText(QRectF(noteRight - 200, noteTop, 200, streakLineHeight(noteFont)),
             Qt::AlignRight | Qt::AlignVCenter, QString::number(stage.notes(pr)));
  p.setFont(labelFont);
  p.setPen(streakWhite(0.45));
  p.drawText(QRectF(noteRight - 200, noteTop + streakLineHeight(noteFont) + 2, 200,
                    streakLineHeight(labelFont)),
             Qt::AlignRight | Qt::AlignVCenter, "Notes captured");

  // The grid; slots past the last day stay empty.
  const double gridTop = frame.top() + headerH + 16;
  // At least one column, because the count divides below. With seven columns, day index 9 lands in
  // row 1, column 2.
  const int columns = std::max(stage.columns, 1);
  for (int i = 0; i < stage.dayCount(); ++i) {
    const int row = i / columns, column = i % columns;
    const QRectF box(frame.left() + column * (stage.cell + stage.cellGap),
                     gridTop + row * (stage.cell + stage.cellGap), stage.cell, stage.cell);
    // Indexed by day, so dailyNotes must hold an entry for each day that dayCount reports.
    paintDayCell(p, box, stage.cellAt(i, pr), stage.dailyNotes[size_t(i)]);
  }
  p.restore();

  // The caption under the drawing area, also at the seam fade.
  const QRectF captionFrame(frame.left(), frame.top() + stage.stageHeight + 16, frame.width(),
                            std::max(0.0, frame.height() - stage.stageHeight - 16));
  // Drawn after the restore with the fade passed in: the caption multiplies the painter's opacity,
  // so inside the saved state the fade would count twice.
  StageCaptionView::paint(p, captionFrame, {stage.beats, stage.beatBounds, pr}, fade);
}

void StreakStageView::paintStage(QPainter& p, const QRectF& frame) {
  const bool still = StageDriver::isStill();
  const StageFrame f = still ? StageFrame{1, 1, 0} : driver_.frame(clock().now());
  paintFrame(p, frame, stage_, f.p, f.fade, still ? StickerPose{} : flame_.pose(clock().now()));
}

bool StreakStageView::isMoving() const {
  return !StageDriver::isStill();
}

void StreakStageView::showEvent(QShowEvent* event) {
  // The flame's entrance starts before the base class wakes the ticker, so the first tick already
  // finds it under way.
  if (!StageDriver::isStill())
    flame_.appear(clock().now(), ReduceMotion::isOn());
  StageView::showEvent(event);
}

} // namespace orv
