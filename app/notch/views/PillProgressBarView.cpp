/*
 * Paints a capsule track and a second capsule over its left part, as wide as the progress for the
 * given seconds.
 */
#include "app/notch/views/PillProgressBarView.h"

#include "app/dictation/take/PillProgressBar.h"
#include "app/dictation/take/views/Palette.h"

#include <QPainter>

namespace orv {

void PillProgressBarView::paint(QPainter& p, const QRectF& frame, double activeSeconds,
                                double height, const QColor& track) {
  // The frame's height only sets the centre line: a frame 20 high with a height of 4 puts the bar
  // at 8 to 12.
  const QRectF bar(frame.left(), frame.center().y() - height / 2, frame.width(), height);
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(track);
  p.drawRoundedRect(bar, height / 2, height / 2);
  const double fill = PillProgressBar::progress(activeSeconds);
  p.setBrush(Palette::accent.dark);
  p.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * fill, height), height / 2,
                    height / 2);
  p.restore();
}

} // namespace orv
